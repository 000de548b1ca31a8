#include "InstanceActivation.h"
#include "base/BoundedFile.h"
#include "base/UserFolders.h"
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

juce::File InstanceActivation::noteFile() const { return folder.getChildFile ("tevrak-x-veltro.activate"); }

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
        noteFile().deleteFile();
        startTimer (200);
    }
    else if (mayHandOver)
    {
        handedOver = handOver (fileToOpen);
    }
}

bool InstanceActivation::handOver (const juce::File& fileToOpen) const
{
    // A running copy that is stopped or stuck holds its lock but never takes a note: the
    // whole hand-over waits a few seconds at most.
    constexpr int waitMs = 5000, stepMs = 20;
    int waited = 0;

    // One later copy at a time (a file manager starts one for each file opened), so that no
    // note is written over another that still waits.
    const auto turnPath = folder.getChildFile ("tevrak-x-veltro.handover").getFullPathName();
    const int turn = ::open (turnPath.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (turn < 0)
        return false;
    const auto tryTurn = [turn] { return ::flock (turn, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; };
    int busy = tryTurn();
    for (; busy == EWOULDBLOCK && waited < waitMs; waited += stepMs)
    {
        juce::Thread::sleep (stepMs);
        busy = tryTurn();
    }

    // The note names the file, written whole before it appears.
    // The path's bytes alone, so that a name ending in a space or holding a line break arrives whole.
    juce::TemporaryFile note (noteFile());
    const auto path = fileToOpen.getFullPathName();
    bool taken = busy == 0 && note.getFile().create().wasOk()
                 && (path.isEmpty() || note.getFile().appendData (path.toRawUTF8(), path.getNumBytesAsUTF8()))
                 && note.overwriteTargetFileWithTemporary();
    for (; taken && noteFile().exists() && waited < waitMs; waited += stepMs)
        juce::Thread::sleep (stepMs);
    // Withdrawn when still there, unless the running copy takes it at this last moment.
    if (taken && noteFile().exists())
        taken = ::unlink (noteFile().getFullPathName().toRawUTF8()) != 0 && errno == ENOENT;
    ::close (turn); // the next later copy's turn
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
    // Taken by a rename, so that the note is either taken here or withdrawn by its writer.
    const auto taken = folder.getChildFile ("tevrak-x-veltro.activate.taken");
    if (::rename (noteFile().getFullPathName().toRawUTF8(), taken.getFullPathName().toRawUTF8()) != 0)
        return;
    // Only this user can write here; still, a path is short and must be a full one.
    juce::MemoryBlock text;
    const bool read = BoundedFile::read (taken, 4096, text);
    taken.deleteFile();
    const auto path = read ? text.toString() : juce::String();
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (onAnotherInstanceStarted)
        onAnotherInstanceStarted (file);
}
