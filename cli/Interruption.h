#pragma once

#include "upgrader/UpgradeEngine.h"

namespace Platform
{
class EndingSignals;
}

// SIGINT, SIGTERM and SIGHUP while veltro-cli upgrade runs. Before a unit has been sent
// anything, a signal only marks the run as stopped, and the command ends at once with
// exit code 130. Afterwards the first signal asks the engine to stop at the next packet
// boundary (the final reset, once begun, is let finish) and the command then prints how to
// finish; a second one ends the program at once, printing the same advice.
// How a command stopped by SIGINT, SIGTERM or SIGHUP before it was done exits, as shells
// report a program ended by SIGINT.
inline constexpr int signalExitCode = 130;

class Interruption final
{
public:
    Interruption();  // installs the handlers
    ~Interruption(); // puts the previous ones back

    bool wasSignalled() const noexcept;
    bool mayHaveTouchedUnit() const noexcept;

    // While it lives, a signal asks the engine to end its waits; it must go before the engine.
    class RunningEngine final
    {
    public:
        explicit RunningEngine (zelvor::UpgradeEngine& engine);
        ~RunningEngine();

        JUCE_DECLARE_NON_COPYABLE (RunningEngine)
    };

    // From now on a unit may have been sent something: the engine to stop, and the advice a
    // second signal prints (at most 2 KB) before it exits with exitCode.
    void unitMayBeTouched (zelvor::UpgradeEngine& engine, const juce::String& advice, int exitCode);

private:
    std::unique_ptr<Platform::EndingSignals> handlers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Interruption)
};

// A path or word as one argument of the shell the user pastes it into: for a POSIX shell
// single-quoted when it holds anything but plain characters; for cmd double-quoted when it
// holds more than those and a path's backslashes.
juce::String shellQuoted (const juce::String& text);
