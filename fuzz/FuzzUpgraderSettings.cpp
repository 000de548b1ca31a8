// An upgrader.settings file from anywhere in the user's settings folder, read as the upgrader
// reads it for its firmware server: the address it gives is the maker's or an https one, and
// a file that cannot be read is set aside.

#include "upgrader/FirmwareServer.h"
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto folder = juce::File ("/dev/shm").isDirectory()
                            ? juce::File ("/dev/shm")
                            : juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto config = folder.getChildFile ("veltro-fuzz-config-" + juce::String (getpid()));
    config.createDirectory();
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = zelvor::upgraderSettingsFile();
    file.getParentDirectory().deleteRecursively();
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        return 0;
    const auto base = zelvor::configuredFirmwareServerBaseUrl();
    if (! base.startsWithIgnoreCase ("https://") || ! base.endsWithChar ('/') || base.containsAnyOf (" \t\r\n\"<>\\"))
    {
        std::fprintf (stderr, "FuzzUpgraderSettings: the server address \"%s\"\n", base.toRawUTF8());
        std::abort();
    }
    return 0;
}
