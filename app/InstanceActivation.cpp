#include "InstanceActivation.h"
#include "base/BoundedFile.h"
#include "base/UserFolders.h"
#include "base/Utf8.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A folder only this user can write: nobody else can hold the lock or leave notes there.
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info = {};
    return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode)
           && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

juce::File InstanceActivation::privateFolder()
{
    const auto runtime = UserFolders::fromVariable ("XDG_RUNTIME_DIR", {});
    if (runtime != juce::File() && isPrivateFolder (runtime))
        return runtime;

    const auto cache = UserFolders::cache();
    const auto own = cache.getChildFile ("tevrak-x-veltro");
    ::mkdir (cache.getFullPathName().toRawUTF8(), 0700);
    ::mkdir (own.getFullPathName().toRawUTF8(), 0700);
    return isPrivateFolder (own) ? own : juce::File();
}

// Each later copy leaves a note of its own, named by when it was left: many copies started at
// once (a file manager opening forty files) all hand over together, none waiting for another's turn.
namespace
{
const char* const notePattern = "tevrak-x-veltro-*.activate";

juce::String noteName()
{
    const auto now = (juce::int64) (juce::Time::getMillisecondCounterHiRes() * 1000.0);
    return "tevrak-x-veltro-" + juce::String (now).paddedLeft ('0', 16) + "-" + juce::String ((int) ::getpid())
           + ".activate";
}
} // namespace

InstanceActivation::InstanceActivation (const juce::File& fileToOpen, bool mayHandOver) : folder (privateFolder())
{
    // Without a private folder there is no lock anyone could be trusted to hold: run alone.
    first = true;
    if (folder == juce::File())
        return;

    const auto lockPath = folder.getChildFile ("tevrak-x-veltro.lock").getFullPathName();
    lockFd = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd >= 0 && ::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
        first = errno != EWOULDBLOCK;

    if (first)
    {
        // Notes left for a copy that is gone: their writers withdrew them or are gone too.
        for (const auto& stale : folder.findChildFiles (juce::File::findFiles, false, notePattern))
            stale.deleteFile();
        startTimer (200);
    }
    else if (mayHandOver)
    {
        handedOver = handOver (fileToOpen);
    }
}

bool InstanceActivation::handOver (const juce::File& fileToOpen) const
{
    // A running copy that is stopped or stuck holds its lock but never takes a note: each
    // later copy waits a few seconds at most, for its own note alone.
    constexpr int waitMs = 5000, stepMs = 20;

    // The note names the file, written whole before it appears under its name.
    // The path's bytes alone, so that a name ending in a space or holding a line break arrives whole.
    const auto note = folder.getChildFile (noteName());
    const auto draft = folder.getChildFile (".note-" + juce::String ((int) ::getpid()));
    const auto path = fileToOpen.getFullPathName();
    bool taken = draft.deleteFile() && draft.create().wasOk()
                 && (path.isEmpty() || draft.appendData (path.toRawUTF8(), path.getNumBytesAsUTF8()))
                 && ::rename (draft.getFullPathName().toRawUTF8(), note.getFullPathName().toRawUTF8()) == 0;
    draft.deleteFile();
    for (int waited = 0; taken && note.exists() && waited < waitMs; waited += stepMs)
        juce::Thread::sleep (stepMs);
    // Withdrawn when still there, unless the running copy takes it at this last moment.
    if (taken && note.exists())
        taken = ::unlink (note.getFullPathName().toRawUTF8()) != 0 && errno == ENOENT;
    return taken;
}

InstanceActivation::~InstanceActivation()
{
    stopTimer();
    if (lockFd >= 0)
        ::close (lockFd); // lets the lock go
}

void InstanceActivation::timerCallback()
{
    // Oldest first, as the copies were started; each taken by a rename, so that a note is
    // either taken here or withdrawn by its writer.
    auto notes = folder.findChildFiles (juce::File::findFiles, false, notePattern);
    notes.sort();
    for (const auto& note : notes)
    {
        const auto taken = folder.getChildFile (note.getFileName() + ".taken");
        if (::rename (note.getFullPathName().toRawUTF8(), taken.getFullPathName().toRawUTF8()) != 0)
            continue;
        const auto file = fileOfNote (taken);
        taken.deleteFile();
        if (onAnotherInstanceStarted)
            onAnotherInstanceStarted (file);
    }
}

juce::File InstanceActivation::fileOfNote (const juce::File& note)
{
    // Only this user can write here; still, a path is short UTF-8 and must be a full one.
    juce::MemoryBlock text;
    const bool read =
        BoundedFile::read (note, 4096, text) && isValidUtf8 (static_cast<const char*> (text.getData()), text.getSize());
    const auto path = read ? text.toString() : juce::String();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
