#pragma once

#include <atomic>

// Module-wide state of the upgrader, shared by every wizard of a program run.
namespace zelvor::UpgraderFlags
{
inline bool autoMode = false;   // steps chain without confirmations
inline bool repeatMode = false; // start again after a successful automatic upgrade
// Escape: stop waiting loops and chaining. Atomic: a signal handler sets it too.
inline std::atomic<bool> abortRequested { false };
inline bool testMode = false;            // generic unit ports count as upgrade ports
inline bool followSelectedDevice = true; // take the product of the chosen port
inline bool busy = false;                // a step is running
inline int upgradeCount = 0;             // successful upgrades in autoMode
inline int windowsVersionIndex = 0;      // operating-system type less the Windows base value
inline bool loadGuard = false;           // the load step is running
} // namespace zelvor::UpgraderFlags
