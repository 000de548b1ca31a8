// Sends the mapping to an emulated unit many times and prints how long a transfer takes
// against the floor set by its own pauses, and how the unit saw the pacing.

#include "model/Corvex.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "device/MappingTransmission.h"
#include <algorithm>
#include <cstdio>

namespace
{
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// The pauses of one transfer, alone: the opening pause and one after every second message.
double timeSleepsAlone()
{
    const int messages = MappingMessages::numDataBytes + 2;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (MappingTransmission::openingPauseMs);
    for (int i = 0; i < messages / MappingTransmission::messagesPerPause; ++i)
        juce::Thread::sleep (MappingTransmission::pacingPauseMs);
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int runs = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 200;

    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, "Tevrak X 3 MIDI");
    // An engine of its own, which keeps no session, sending to the emulated unit's ports.
    Corvex engine;
    MappingTransmission::installInEngine (engine, ports);
    engine.setDeviceName (unit.getPortName());

    std::vector<double> transfers, floors;
    double largestGap = 0;
    std::vector<double> pauseOvershoots; // how much longer than asked each pause took
    int unpacedRuns = 0, violations = 0, failures = 0;

    for (int i = 0; i < runs; ++i)
    {
        // Interleaved, so both see the same machine load.
        unit.clearLog();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        failures += engine.sendMapping().failed() ? 1 : 0;
        transfers.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        floors.push_back (timeSleepsAlone());

        const auto log = unit.getReceived();
        unpacedRuns += findUnpacedRuns (log, 0.9 * MappingTransmission::pacingPauseMs).size();
        violations += unit.getViolations().size();
        for (size_t m = 1; m < log.size(); ++m)
        {
            const double gap = log[m].timeMs - log[m - 1].timeMs;
            largestGap = std::max (largestGap, gap);

            // Pauses come before the data and then before every second message.
            if (m == 2)
                pauseOvershoots.push_back (gap - MappingTransmission::openingPauseMs);
            else if (m > 2 && m % 2 == 0)
                pauseOvershoots.push_back (gap - MappingTransmission::pacingPauseMs);
        }
    }

    const double transfer = median (transfers), floor = median (floors);
    std::printf ("mapping transfers:                   %d (failed: %d)\n", runs, failures);
    std::printf ("median transfer time:                %.3f ms\n", transfer);
    std::printf ("median floor (same sleeps alone):    %.3f ms\n", floor);
    std::printf ("ratio transfer / floor:              %.3f (target <= 1.10)\n", transfer / floor);
    std::sort (pauseOvershoots.begin(), pauseOvershoots.end());
    std::printf ("largest gap between two messages:    %.3f ms\n", largestGap);
    std::printf ("pause longer than asked, median:     %.3f ms\n", pauseOvershoots[pauseOvershoots.size() / 2]);
    std::printf ("pause longer than asked, 99th pct:   %.3f ms\n", pauseOvershoots[pauseOvershoots.size() * 99 / 100]);
    std::printf ("runs of more than two unpaced msgs:  %d\n", unpacedRuns);
    std::printf ("protocol violations seen by unit:    %d\n", violations);

    return failures == 0 && violations == 0 && unpacedRuns == 0 ? 0 : 1;
}
