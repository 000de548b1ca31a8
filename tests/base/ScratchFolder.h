#pragma once

#include <juce_core/juce_core.h>
#include <sys/stat.h>

// A temporary folder for one test, removed with everything in it afterwards.
struct ScratchFolder
{
    explicit ScratchFolder (const char* name) : folder (juce::File::createTempFile (name)) { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File at (const char* name) const { return folder.getChildFile (name); }
    const juce::File folder;
};

// A file's mode bits as the system has them.
inline int modeOf (const juce::File& file)
{
    struct stat info = {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return (int) info.st_mode;
}
