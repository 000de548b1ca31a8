#include "InstanceActivation.h"

juce::File InstanceActivation::noteFile() { return juce::File ("~").getChildFile (".tevrak-x-veltro-activate"); }

InstanceActivation::InstanceActivation()
{
    const auto home = juce::File ("~").getFullPathName();
    lock =
        std::make_unique<juce::InterProcessLock> ("tevrak-x-veltro-" + juce::String::toHexString (home.hashCode64()));
    first = lock->enter (0);

    if (first)
    {
        noteFile().deleteFile();
        startTimer (200);
    }
    else
    {
        noteFile().create();
    }
}

InstanceActivation::~InstanceActivation()
{
    stopTimer();
    if (first)
        lock->exit();
}

void InstanceActivation::timerCallback()
{
    if (noteFile().exists())
    {
        noteFile().deleteFile();
        if (onAnotherInstanceStarted)
            onAnotherInstanceStarted();
    }
}
