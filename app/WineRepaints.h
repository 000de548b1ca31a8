#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE 7 on Windows holds a window's repaints until a vertical blank, which Wine never reports:
// under Wine the windows would stay blank. While this lives, and only under Wine, every window
// (the dialogs' too) draws what waits for it 60 times a second.
class WineRepaints final : private juce::Timer
{
public:
    WineRepaints();
    ~WineRepaints() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WineRepaints)
};
