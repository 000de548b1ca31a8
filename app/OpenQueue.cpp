#include "OpenQueue.h"

OpenQueue::OpenQueue (std::function<bool()> isFree, std::function<void (const juce::File&)> open)
    : editorIsFree (std::move (isFree)), openFile (std::move (open))
{
}

OpenQueue::~OpenQueue() { stopTimer(); }

void OpenQueue::add (const juce::File& file)
{
    files.push_back (file);
    // Soon, and then as often as a person would notice: after the start-up, as if chosen with Load.
    startTimer (50);
}

void OpenQueue::timerCallback()
{
    if (files.empty())
        return stopTimer();
    if (! editorIsFree())
        return;
    // One at a time: what it opens (a failure's box) makes the next one wait.
    const auto file = files.front();
    files.pop_front();
    openFile (file);
}
