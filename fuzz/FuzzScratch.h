#pragma once

// A scratch folder of the fuzzer's own, for harnesses that read and write files, with JUCE
// started for them.

#include <juce_events/juce_events.h>
#include <unistd.h>

namespace FuzzScratch
{
// The scratch folder (in memory where there is /dev/shm), made once.
inline juce::File scratch()
{
    static const juce::File folder = [] {
        // Kept to the end: JUCE's own statics go first at exit, and it would end them twice.
        new juce::ScopedJuceInitialiser_GUI();
        auto base = juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                          : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto made = base.getChildFile ("veltro-fuzz-" + juce::String (getpid()));
        made.createDirectory();
        made.setAsCurrentWorkingDirectory(); // a script saves beside itself, not in the source tree
        return made;
    }();
    return folder;
}
} // namespace FuzzScratch
