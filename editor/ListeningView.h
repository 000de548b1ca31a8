#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The line under the surface: the last message heard from the unit as a person reads it, or
// what the listening is doing, and a light that blinks on every message.
class HeardLine final : public juce::Component,
                        private juce::Timer
{
public:
    HeardLine();

    void show (const juce::String& text, bool blink);
    juce::String getText() const { return text; }
    bool isLit() const noexcept { return lit; }

    // At the line's end, whatever it says: the unit has not received the edits since the
    // last Send Data.
    void setUnsent (bool editsNotSent);
    bool showsUnsent() const noexcept { return unsent; }
    static inline const juce::String unsentText { "not sent yet" };

    void paint (juce::Graphics&) override;

    // Called after each paint (benchmarks and the window tests wait for it).
    std::function<void()> onPainted;

private:
    void timerCallback() override;

    juce::String text;
    bool lit = false, unsent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeardLine)
};

// Lies over the surface and rings the controls a message named for a moment; clicks go
// through to the controls below.
class FlashOverlay final : public juce::Component,
                           private juce::Timer
{
public:
    FlashOverlay();

    void flash (const juce::Array<juce::Rectangle<int>>& areas);
    const juce::Array<juce::Rectangle<int>>& getFlashing() const noexcept { return flashing; }

    void paint (juce::Graphics&) override;

    static constexpr int flashMs = 300;

private:
    void timerCallback() override;
    void ringOnly (const juce::Array<juce::Rectangle<int>>& areas);

    juce::Array<juce::Rectangle<int>> flashing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlashOverlay)
};
