// The firmware wizard in a window of its own, on the in-process ports with one emulated
// Tevrak 3 plugged in, so that a real-window test can run a whole upgrade. The image given
// on the command line is where the file chooser starts, so Return in it takes that file.
// Prints a line once the unit holds a firmware and is back in normal mode.

#include "emulator/EmulatedTevrakUnit.h"
#include "wizard/FirmwareUpgradeComponent.h"
#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
        return 2;
    juce::ScopedJuceInitialiser_GUI juce;

    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts (ports);
    EmulatedTevrakUnit unit (ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId);
    unit.answerAtOnce();

    auto* wizard = new zelvor::FirmwareUpgradeComponent (defaultKeyboardModel.productId, false);
    wizard->getEngine().setFirmwareFile (juce::File (juce::String::fromUTF8 (argv[1])));

    juce::DialogWindow window ("FIRMWARE UPGRADE", juce::DialogWindow::LaunchOptions().dialogBackgroundColour, true,
                               true);
    window.setUsingNativeTitleBar (true);
    window.setContentOwned (wizard, true);
    window.centreWithSize (window.getWidth(), window.getHeight());
    window.setVisible (true);

    struct Watch final : juce::Timer
    {
        explicit Watch (EmulatedTevrakUnit& u) : unit (u) { startTimer (100); }
        void timerCallback() override
        {
            if (unit.getMode() == EmulatedTevrakUnit::Mode::normal && ! unit.getFirmwareImage().empty())
            {
                std::printf ("unit: normal mode, firmware %d bytes\n", (int) unit.getFirmwareImage().size());
                std::fflush (stdout);
                stopTimer();
            }
        }
        EmulatedTevrakUnit& unit;
    } watch (unit);

    window.runModalLoop();
    return 0;
}
