/*
 * Runs a 1 ms JUCE timer from begin() to end(); while the message loop is blocked no callback
 * arrives, so the stall shows as a long gap, and the count of gaps stays readable after end().
 */
#pragma once

#include <juce_events/juce_events.h>

// Measures the longest pause between two timer callbacks on the message thread.
class LoopWatch final : private juce::Timer
{
public:
    void begin()
    {
        last = juce::Time::getMillisecondCounterHiRes();
        gapsOver5ms = 0;
        longest = 0;
        startTimer (1);
    }

    double end()
    {
        stopTimer();
        return longest;
    }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = std::max (longest, now - last);
        gapsOver5ms += now - last > 5 ? 1 : 0;
        last = now;
    }

    double last = 0, longest = 0;

public:
    int gapsOver5ms = 0;
};
