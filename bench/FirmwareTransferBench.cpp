// Writes a 64 KiB firmware image to an emulated unit that answers at once, and prints the
// transfer time against the floor set by its own pauses, and how long the message loop
// ever went without dispatching meanwhile.

#include "LoopWatch.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/UpgradeEngine.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/WaitMs.h"
#include <cstdio>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts (ports);
    EmulatedTevrakUnit unit (ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId);
    unit.answerAtOnce();
    unit.switchToUpgradeMode();

    juce::TemporaryFile imageFile (".bin");
    juce::MemoryBlock image (64 * 1024);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) (i * 31 + 7);
    imageFile.getFile().replaceWithData (image.getData(), image.getSize());

    zelvor::QuietUpgradeView view;
    zelvor::UpgradeEngine engine (defaultKeyboardModel.productId, false, view);
    // Paced as the wizard paces on this platform: the options' own default.
    auto& handler = engine.getHandler();
    handler.openDevices (unit.getUpgradePortName());
    if (handler.loadFirmware (imageFile.getFile()).failed())
        return 1;

    LoopWatch watch;
    watch.begin();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto result = handler.upgradeFirmware();
    const auto transfer = juce::Time::getMillisecondCounterHiRes() - start;
    const auto longestLoopGap = watch.end();
    handler.closeDevices();

    // The floor: the transfer's own waits, alone. Every second message is followed by
    // waitMs (1); the phases are separated by four waitMs (0); replies come at once, so
    // no poll is ever waited for.
    const auto messages = (int) unit.getReceived().size();
    const auto floorStart = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < messages / 2; ++i)
        zelvor::waitMs (1);
    for (int i = 0; i < 4; ++i)
        zelvor::waitMs (0);
    const auto floor = juce::Time::getMillisecondCounterHiRes() - floorStart;

    const bool imageMatches = unit.getFirmwareImage()
                              == std::vector<juce::uint8> ((const juce::uint8*) image.getData(),
                                                           (const juce::uint8*) image.getData() + image.getSize());

    std::printf ("firmware image:                       %d bytes, %d messages (%s)\n", (int) image.getSize(), messages,
                 result.wasOk() ? "ok" : result.getErrorMessage().toRawUTF8());
    std::printf ("unit's image equals the file:         %s\n", imageMatches ? "yes" : "NO");
    std::printf ("total transfer time:                  %.1f ms\n", transfer);
    std::printf ("floor (same waitMs calls alone):      %.1f ms\n", floor);
    std::printf ("ratio transfer / floor:               %.3f (target <= 1.05)\n", transfer / floor);
    std::printf ("longest message-loop gap meanwhile:   %.2f ms (target <= 20)\n", longestLoopGap);
    std::printf ("message-loop gaps over 5 ms:          %d\n", watch.gapsOver5ms);
    std::printf ("protocol violations seen by unit:     %d\n", unit.getViolations().size());
    return result.wasOk() && imageMatches ? 0 : 1;
}
