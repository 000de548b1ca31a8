#include "FirmwareDump.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/UpgradeEngine.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/FirmwareImage.h"
#include "upgrader/FirmwarePackets.h"
#include "base/PrintableText.h"

juce::Result dumpFirmwareTransfer (const juce::File& image, int productId, bool takeText, juce::StringArray& messages)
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
    juce::MemoryBlock contents;
    if (auto read = zelvor::readFirmwareImage (image, contents); read.failed())
        return read;
    // The transfer refuses such an image without a reason; the upgrade command gives it.
    if (const auto size = image.getSize(); ! zelvor::FirmwarePackets::isImageSizeAcceptable (size))
        return juce::Result::fail ("Firmware exception! (" + printableText (image.getFullPathName())
                                   + (size < zelvor::FirmwarePackets::minImageBytes
                                          ? ": under " + juce::String (zelvor::FirmwarePackets::minImageBytes)
                                          : ": over " + juce::String (zelvor::FirmwarePackets::maxImageBytes))
                                   + " bytes)");
    if (! takeText)
        if (auto checked = zelvor::FirmwareImage::checkNotText (printableText (image.getFullPathName()), contents);
            checked.failed())
            return checked;
    handler.setImage (contents);
    const auto result = handler.upgradeFirmware();
    handler.closeDevices();

    for (const auto& message : unit.getReceived())
        messages.add (Wire::toHex (message.bytes));
    return result;
}
