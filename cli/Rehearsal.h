#pragma once

#include "Arguments.h"
#include "emulator/EmulatedTevrakUnit.h"
#include <iosfwd>

// A rehearsal: the command runs exactly as on hardware, pacing included, against one
// emulated unit of the model, and then says what the unit holds.
struct Rehearsal final
{
    explicit Rehearsal (const Options& options)
        : unit (ports, keyboardModels[(size_t) keyboardModelIndexOfProduct (options.productId())].portName,
                options.productId())
    {
        if (options.emulate() == "upgrade")
            unit.switchToUpgradeMode();
    }

    // The line that says what the unit now holds, after a command that writes into it.
    void report (UnitWrite written, int exitCode, std::ostream& out);

    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit;
    ScopedMidiPortSystem useEmulatedPorts { ports };

    JUCE_DECLARE_NON_COPYABLE (Rehearsal)
};
