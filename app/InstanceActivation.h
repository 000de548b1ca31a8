#pragma once

#include <juce_events/juce_events.h>

// Keeps the program to one running copy per user and home folder. JUCE stops a second
// copy on Linux but never tells the first; here the second copy leaves a note in the home
// folder that the first one picks up to come to the front.
class InstanceActivation final : private juce::Timer
{
public:
    InstanceActivation();
    ~InstanceActivation() override;

    // False when another copy runs; that copy has then been asked to come to the front.
    bool isFirstInstance() const noexcept { return first; }

    // Called on the message thread when a later copy was started.
    std::function<void()> onAnotherInstanceStarted;

private:
    void timerCallback() override;
    static juce::File noteFile();

    std::unique_ptr<juce::InterProcessLock> lock;
    bool first = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceActivation)
};
