#include "InstanceActivation.h"
#include "base/BoundedFile.h"
#include "base/Utf8.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include <cerrno>

// Each later copy leaves a note of its own, named by when it was left: many copies started at
// once (a file manager opening forty files) all hand over together, none waiting for another's turn.
namespace
{
const char* const notePattern = "tevrak-x-veltro-*.activate";

juce::String noteName()
{
    const auto now = (juce::int64) (juce::Time::getMillisecondCounterHiRes() * 1000.0);
    return "tevrak-x-veltro-" + juce::String (now).paddedLeft ('0', 16) + "-" + juce::String (Platform::processId())
           + ".activate";
}
} // namespace

InstanceActivation::InstanceActivation (const juce::File& fileToOpen, bool mayHandOver)
    : folder (Platform::privateFolder())
{
    // Without a private folder there is no lock anyone could be trusted to hold: run alone.
    first = true;
    if (folder == juce::File())
        return;

    const auto lockPath = folder.getChildFile ("tevrak-x-veltro.lock").getFullPathName();
    lockFd = Platform::openFile (lockPath.toRawUTF8(), Platform::readWrite | Platform::create | Platform::noFollow);
    if (lockFd >= 0)
        first = Platform::lockFile (lockFd) != Platform::Lock::heldByAnother;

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
    const auto draft = folder.getChildFile (".note-" + juce::String (Platform::processId()));
    const auto path = fileToOpen.getFullPathName();
    bool taken = draft.deleteFile() && draft.create().wasOk()
                 && (path.isEmpty() || draft.appendData (path.toRawUTF8(), path.getNumBytesAsUTF8()))
                 && Platform::replaceFile (draft.getFullPathName().toRawUTF8(), note.getFullPathName().toRawUTF8());
    draft.deleteFile();
    for (int waited = 0; taken && note.exists() && waited < waitMs; waited += stepMs)
        juce::Thread::sleep (stepMs);
    // Withdrawn when still there, unless the running copy takes it at this last moment.
    if (taken && note.exists())
        taken = ! Platform::removeFile (note.getFullPathName().toRawUTF8()) && errno == ENOENT;
    return taken;
}

InstanceActivation::~InstanceActivation()
{
    stopTimer();
    if (lockFd >= 0)
        Platform::closeFile (lockFd); // lets the lock go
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
        if (! Platform::replaceFile (note.getFullPathName().toRawUTF8(), taken.getFullPathName().toRawUTF8()))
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
