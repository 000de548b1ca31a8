#include "UpgradeCommand.h"
#include "upgrader/DeviceSelectComponent.h"
#include "upgrader/FirmwareSelectComponent.h"
#include "upgrader/FirmwareServer.h"
#include "upgrader/FirmwareUpgradeComponent.h"
#include "upgrader/PortFunctions.h"
#include "upgrader/UpgraderFlags.h"
#include "upgrader/WizardDialogs.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/WaitMs.h"
#include <iostream>

namespace
{
using namespace zelvor;

// Answers the wizard's dialogs from the command line's options.
class ConsoleDialogs final : public WizardDialogs
{
public:
    ConsoleDialogs (const UpgradeRequest& r, std::ostream& o, std::ostream& e, std::istream& i)
        : request (r), out (o), err (e), in (i)
    {
    }

    void showMessage (juce::MessageBoxIconType, const juce::String& title, const juce::String& message) override
    {
        // The chooser's own warning is replaced by a clearer refusal below.
        if (message != "Warning: Cannot find target unit!")
            err << (title.isEmpty() ? juce::String() : title + ": ") << message.replace ("\n", " ") << "\n";
        else
            targetNotFound = true;
    }

    bool askOkCancel (const juce::String&, const juce::String& message, const juce::String&,
                      const juce::String&) override
    {
        out << message.trim().replace ("\n", " ") << "\n";
        if (request.assumeYes)
            return true;
        if (! request.interactive)
        {
            err << "Not confirmed: run again with --yes.\n";
            return false;
        }
        out << "Continue? [y/N] " << std::flush;
        std::string answer;
        std::getline (in, answer);
        return answer == "y" || answer == "Y" || answer == "yes";
    }

    int runUnitChooser (DeviceSelectComponent& chooser, juce::Component*, const juce::String&) override
    {
        auto& box = chooser.getComboBox();
        const bool lookingForUpgradePort = chooser.targetName.isNotEmpty();

        if (! lookingForUpgradePort && request.portName.isNotEmpty())
        {
            const auto names = listMidiPortDisplayNames (true, true, true);
            const int index = names.indexOf (request.portName);
            if (index < 0)
            {
                err << "No MIDI port named \"" << request.portName << "\".\n";
                return 0;
            }
            box.setSelectedItemIndex (index, juce::sendNotificationSync);
        }
        else if (targetNotFound || box.getNumItems() == 0)
        {
            err << (lookingForUpgradePort ? "The unit did not show up in upgrade mode, or more than one did.\n"
                                          : "No unit, or more than one unit, of this model is connected: connect only "
                                            "the one to upgrade, or name its port with --port.\n");
            targetNotFound = false;
            return 0;
        }
        targetNotFound = false;
        chooser.getOkButton().triggerClick();
        for (int i = 0; i < 50 && chooser.getResult() < 0; ++i)
            waitMs (2);
        return juce::jmax (0, chooser.getResult());
    }

    int runVersionChooser (FirmwareSelectComponent& chooser, juce::Component*) override
    {
        out << "Firmware: " << chooser.getComboBox().getText() << "\n";
        return 1;
    }

    juce::File chooseFirmwareFile (const juce::File&) override
    {
        if (request.fromServer)
            err << "The firmware server has no firmware for this model.\n";
        return request.fromServer ? juce::File() : request.firmwareFile;
    }

private:
    const UpgradeRequest& request;
    std::ostream &out, &err;
    std::istream& in;
    bool targetNotFound = false;
};

// Shows the phase and progress of the running step.
class ProgressPrinter final : private juce::Timer
{
public:
    ProgressPrinter (FirmwareUpgradeComponent& w, std::ostream& o, bool bar)
        : wizard (w), out (o), drawBar (bar), lastStatus (w.getStatusText())
    {
        startTimer (200);
    }

    ~ProgressPrinter() override
    {
        stopTimer();
        if (drawBar && lastBarLength > 0)
            out << "\n";
    }

private:
    void timerCallback() override
    {
        const auto status = wizard.getStatusText();
        const auto progress = wizard.getProgress();
        if (! drawBar)
        {
            if (status != lastStatus)
                out << status << "\n" << std::flush;
            lastStatus = status;
            return;
        }

        // The transfer moves the bar from 80 % to 100 %; the time left is judged from that part.
        if (status == "Installing..." && transferStart == 0)
            transferStart = juce::Time::getMillisecondCounterHiRes(), transferStartProgress = progress;
        juce::String eta;
        if (transferStart > 0 && progress > transferStartProgress + 0.001 && progress < 1.0)
        {
            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - transferStart;
            const auto left = elapsed * (1.0 - progress) / (progress - transferStartProgress) / 1000.0;
            eta = juce::String::formatted (" %d:%02d left", (int) left / 60, (int) left % 60);
        }
        const int filled = (int) (progress * 30);
        const auto line = "\r" + status.paddedRight (' ', 14) + " [" + juce::String::repeatedString ("#", filled)
                          + juce::String::repeatedString ("-", 30 - filled) + "] "
                          + juce::String ((int) (progress * 100)).paddedLeft (' ', 3) + "%" + eta + "   ";
        out << line << std::flush;
        lastBarLength = line.length();
    }

    FirmwareUpgradeComponent& wizard;
    std::ostream& out;
    const bool drawBar;
    juce::String lastStatus;
    double transferStart = 0, transferStartProgress = 0;
    int lastBarLength = 0;
};
} // namespace

int runUpgrade (const UpgradeRequest& request, std::ostream& out, std::ostream& err, std::istream& in)
{
    ConsoleDialogs dialogs (request, out, err, in);
    WizardDialogs::setCurrent (&dialogs);
    const juce::ScopeGuard restoreDialogs { [] { WizardDialogs::setCurrent (nullptr); } };

    UpgraderFlags::autoMode = false;
    UpgraderFlags::windowsVersionIndex =
        (int) juce::SystemStats::getOperatingSystemType() - (int) juce::SystemStats::Windows;

    if (! dialogs.askOkCancel ({},
                               "* IMPORTANT WARNING! * Connect ONLY the device you want to update, make sure its "
                               "power supply is connected, connect it directly to the computer (no hub), and do "
                               "not touch it during the firmware update.",
                               {}, {}))
        return 1;

    bool succeeded = false;
    {
        FirmwareUpgradeComponent wizard (request.productId, request.fromServer);
        ProgressPrinter progress (wizard, out, request.interactive);

        struct Step
        {
            const char* phase;
            void (FirmwareUpgradeComponent::*run)();
            int reached;
        };
        const Step steps[] = {
            { "Looking for the unit", &FirmwareUpgradeComponent::onConnectClicked, 0 },
            { "Asking it into upgrade mode", &FirmwareUpgradeComponent::onEnterClicked, 1 },
            { "Opening its upgrade port", &FirmwareUpgradeComponent::onActivateClicked, 2 },
            { request.fromServer ? "Downloading the firmware" : "Loading the firmware file",
              &FirmwareUpgradeComponent::onLoadClicked, 3 },
        };
        for (const auto& step : steps)
        {
            out << step.phase << "...\n" << std::flush;
            (wizard.*step.run)();
            if (wizard.getCompletedStep() < step.reached)
                return 1;
            if (step.reached == 0)
                out << "Found " << wizard.unitPortName << " (" << getProductName (wizard.productId) << ")\n";
        }

        out << "Writing the firmware...\n" << std::flush;
        wizard.onUpgradeClicked();
        succeeded = wizard.lastUpgradeResult.wasOk();
        if (! succeeded)
            err << "Upgrade failed: " << wizard.lastUpgradeResult.getErrorMessage() << "\n";
    }

    if (succeeded)
    {
        out << "Your firmware has been upgraded!\n";
        return 0;
    }

    if (countPortsContaining (upgradePortText, true) > 0)
        err << "A unit is still in firmware upgrade mode. Run the same command again to write the firmware again, "
               "or switch the unit off and on.\n";
    return 1;
}

int runCatalogue (int productId, std::ostream& out, std::ostream& err)
{
    juce::ValueTree firmwares ("firmwares");
    const auto result = fetchFirmwareList (productId, firmwares);
    if (result.failed())
    {
        err << result.getErrorMessage() << "\n";
        return 1;
    }

    FirmwareSelectComponent chooser (firmwares);
    for (int i = 0; i < chooser.getComboBox().getNumItems(); ++i)
    {
        chooser.getComboBox().setSelectedItemIndex (i, juce::dontSendNotification);
        out << chooser.getComboBox().getText() << "\t" << chooser.getDownloadUrl().toString (false) << "\n";
    }
    return 0;
}
