#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

namespace zelvor
{
// What one upgrade engine runs with: the wizard's hidden modes, its own abort request, the
// transfer's pacing and the firmware server. Each engine owns its own; no two share one.
struct UpgradeOptions final
{
    UpgradeOptions() = default;

    bool autoMode = false;   // steps chain without confirmations
    bool repeatMode = false; // start again after a successful automatic upgrade, up to repeatRounds times
    // Escape: stop waiting loops and chaining. Atomic: a signal handler sets it too.
    std::atomic<bool> abortRequested { false };
    bool testMode = false;            // the wizard's hidden key: generic unit ports count as upgrade ports
    bool followSelectedDevice = true; // take the product of the chosen port
    bool busy = false;                // a step is running
    int upgradeCount = 0;             // successful upgrades in autoMode
    int windowsVersionIndex = operatingSystemVersionIndex(); // operating-system type less the Windows base value
    bool loadGuard = false;                                  // the load step is running

    static constexpr int repeatRounds = 20;

    // The operating system this runs on, as windowsVersionIndex counts it.
    static int operatingSystemVersionIndex();

    // Every system but old Windows drops messages sent back to back: the transfer pauses
    // after every second one.
    bool pacesTransfer() const noexcept { return windowsVersionIndex >= 7; }

    // The firmware server's base address: the one set for this engine, else the configured one.
    juce::String firmwareServerBaseUrl() const;

    // False (and nothing changes) unless it is an https address.
    bool setFirmwareServerBaseUrl (const juce::String& url);

private:
    juce::String serverBaseUrl; // empty: the configured one

    JUCE_DECLARE_NON_COPYABLE (UpgradeOptions)
};
} // namespace zelvor
