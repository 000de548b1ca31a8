#pragma once

#include <juce_events/juce_events.h>
#include <deque>
#include <functional>

// The mapping files given to the running program (at its start, or by later starts), opened one
// at a time and only while the editor is free. A file handed over while a box, a chooser or the
// wizard is open waits until it closes: nothing changes behind a dialog, so a Save writes what
// the user saw when choosing it, and a failure's box never opens under another.
class OpenQueue final : private juce::Timer
{
public:
    // isFree: whether the editor can take a file now; open: loads one, as Load does.
    OpenQueue (std::function<bool()> isFree, std::function<void (const juce::File&)> open);
    ~OpenQueue() override;

    void add (const juce::File& file);

private:
    void timerCallback() override;

    std::function<bool()> editorIsFree;
    std::function<void (const juce::File&)> openFile;
    std::deque<juce::File> files;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenQueue)
};
