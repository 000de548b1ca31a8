/*
 * Finds the folders for settings, cache and private files from the XDG variables, with the usual
 * places under the home folder as defaults. privateFolder takes the runtime folder if it passes
 * isPrivateFolder, else one of its own in the cache, and an empty File tells the caller there is
 * none.
 */
#include "platform/Folders.h"
#include "platform/Files.h"
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

// A folder only this user can write: nobody else can hold the lock or leave notes there.
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info = {};
    // lstat, so a link to a folder is refused.
    return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
           && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

juce::File configFolder() { return folderFromVariable ("XDG_CONFIG_HOME", home().getChildFile (".config")); }

juce::File cacheFolder() { return folderFromVariable ("XDG_CACHE_HOME", home().getChildFile (".cache")); }

juce::File privateFolder()
{
    const auto runtime = folderFromVariable ("XDG_RUNTIME_DIR", {});
    if (runtime != juce::File() && isPrivateFolder (runtime))
        return runtime;

    const auto cache = cacheFolder();
    const auto own = cache.getChildFile ("tevrak-x-veltro");
    // mkdir makes one level only, so the parent comes first.
    makePrivateFolder (cache.getFullPathName().toRawUTF8());
    makePrivateFolder (own.getFullPathName().toRawUTF8());
    return isPrivateFolder (own) ? own : juce::File();
}
} // namespace Platform
