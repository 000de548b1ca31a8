#pragma once

#include <juce_core/juce_core.h>
#include <memory>

// The file a recording lives in (see RecordingMidiPorts): what makes a file one, how its
// lines are read within limits, and how it is opened for writing without harming a file
// that is not an earlier recording.
namespace RecordingFile
{
constexpr const char* formatName = "veltro-recording";
constexpr int formatVersion = 1;
constexpr int maxLineBytes = 64 * 1024;

// Whether two paths name one file: the same device and inode where the file exists, so that
// links and other spellings are caught; the same path otherwise.
bool sameFile (const juce::File& a, const juce::File& b);

// Writes whole lines, each in the file as it comes (a crash of the program keeps every line
// written) and on the disk at most syncIntervalMs later, at the next line, or at sync: a flood
// of messages does not wait for the disk at every one. The file is emptied at the first line,
// so a command that fails before it leaves an earlier recording as it was, and a file made for
// it and never written is removed.
class Writer final
{
public:
    static constexpr double syncIntervalMs = 100;

    Writer (int fileDescriptor, const juce::File& madeHere) : fd (fileDescriptor), made (madeHere) {}
    ~Writer();
    bool writeLine (const juce::String& line);
    // Everything written on the disk now: false when it could not be put there.
    bool sync();

private:
    const int fd;
    const juce::File made;
    bool started = false;
    double lastSync = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Writer)
};

// Opens the file to be written from its start. A missing file is created. An existing one is
// taken only when it is a regular file (or a link to one: the link stays and the file it
// names is written) that is not write-protected and starts with a recording's header; it is
// emptied by the first line written. Anything else is left untouched and the failure names
// the file and why.
juce::Result open (const juce::File& file, std::unique_ptr<Writer>& writer);
} // namespace RecordingFile
