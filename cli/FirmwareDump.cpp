#include "FirmwareDump.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/UpgradeEngine.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/FirmwarePackets.h"
#include "base/PrintableText.h"

juce::Result dumpFirmwareTransfer (const juce::File& image, int productId, juce::StringArray& messages)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts (ports);

    const int model = keyboardModelIndexOfProduct (productId);
    EmulatedTevrakUnit unit (ports, keyboardModels[(size_t) juce::jmax (0, model)].portName, productId);
    unit.answerAtOnce();
    unit.switchToUpgradeMode();

    zelvor::QuietUpgradeView view;
    zelvor::UpgradeEngine engine (productId, false, view);
    // The pauses between messages change no byte, so the dump skips them.
    engine.getOptions().windowsVersionIndex = 0;
    auto& handler = engine.getHandler();
    handler.openDevices (unit.getUpgradePortName());
    if (auto loaded = handler.loadFirmware (image); loaded.failed())
        return loaded;
    // The transfer refuses such an image without a reason; the upgrade command gives it.
    if (const auto size = image.getSize(); ! zelvor::FirmwarePackets::isImageSizeAcceptable (size))
        return juce::Result::fail ("Firmware exception! (" + printableText (image.getFullPathName())
                                   + (size < zelvor::FirmwarePackets::minImageBytes
                                          ? ": under " + juce::String (zelvor::FirmwarePackets::minImageBytes)
                                          : ": over " + juce::String (zelvor::FirmwarePackets::maxImageBytes))
                                   + " bytes)");
    const auto result = handler.upgradeFirmware();
    handler.closeDevices();

    for (const auto& message : unit.getReceived())
        messages.add (Wire::toHex (message.bytes));
    return result;
}
