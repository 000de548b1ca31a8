#pragma once

#include "Session.h"
#include <juce_events/juce_events.h>

// Writes the session a moment after the edits settle, on a thread of its own, so that a
// crash, a kill or a power cut loses at most the last second of work. The copy it writes is
// taken on the message thread; compressing and writing it never happens there.
class SessionKeeper final : private juce::ValueTree::Listener,
                            private juce::Timer,
                            private juce::Thread
{
public:
    // Watches the mode trees; the engine's image and its choices are looked at as often as the
    // trees.
    SessionKeeper (juce::ValueTree modes, const DeviceImage& image, std::function<Session::Choices()> choices,
                   juce::File file);
    ~SessionKeeper() override;

    // Stops watching and waits for a write under way: afterwards nothing writes the file
    // but the caller.
    void stop();

    // How long the edits must rest before they are written, and how often they are looked at.
    static constexpr int settleMs = 300;
    static constexpr int lookMs = 100;

private:
    void timerCallback() override;
    void run() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { edited = true; }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { edited = true; }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { edited = true; }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { edited = true; }

    juce::ValueTree modes;
    const DeviceImage& image;
    const std::function<Session::Choices()> choicesNow;
    const juce::File file;
    DeviceImage::Contents lastImage;
    Session::Choices lastChoices;
    bool edited = false, pending = false;
    juce::uint32 lastEditAt = 0;

    juce::CriticalSection lock;
    std::unique_ptr<Session::State> toWrite; // guarded by lock
    juce::WaitableEvent wake;
    juce::String lastFailure; // the writer thread's own

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SessionKeeper)
};
