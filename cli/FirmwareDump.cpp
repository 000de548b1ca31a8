#include "FirmwareDump.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/FirmwareUpgradeComponent.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/UpgraderFlags.h"

juce::Result dumpFirmwareTransfer (const juce::File& image, int productId, juce::StringArray& messages)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts (ports);

    EmulatedTevrakUnit unit (ports, zelvor::getProductName (productId) + "X MIDI", productId);
    EmulatedTevrakUnit::Faults faults;
    faults.replyAtOnce = true;
    unit.setFaults (faults);
    unit.switchToUpgradeMode();

    // The pauses between messages change no byte, so the dump skips them.
    zelvor::UpgraderFlags::windowsVersionIndex = 0;

    zelvor::FirmwareUpgradeComponent wizard (productId, false);
    auto& handler = wizard.getHandler();
    handler.openDevices (unit.getUpgradePortName());
    handler.loadFirmware (image);
    const auto result = handler.upgradeFirmware();
    handler.closeDevices();

    for (const auto& message : unit.getReceived())
        messages.add (Wire::toHex (message.bytes));
    return result;
}
