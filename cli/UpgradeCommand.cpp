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
#include "upgrader/FirmwarePackets.h"
#include "base/BoundedFile.h"
#include <iostream>

namespace
{
using namespace zelvor;

// The terminal's bar line: whatever is printed next starts on a line of its own.
struct BarLine
{
    std::ostream& out;
    bool open = false;

    void end()
    {
        if (open)
            out << "\n" << std::flush;
        open = false;
    }
};

// Answers the wizard's dialogs from the command line's options.
class ConsoleDialogs final : public WizardDialogs
{
public:
    ConsoleDialogs (const UpgradeRequest& r, std::ostream& o, std::ostream& e, std::istream& i, BarLine& b)
        : request (r), out (o), err (e), in (i), bar (b)
    {
    }

    void showMessage (juce::MessageBoxIconType, const juce::String& title, const juce::String& message) override
    {
        bar.end();
        // The chooser's own warning is replaced by a clearer refusal below; the outcome of
        // the transfer is printed once, by the command.
        if (message == "Warning: Cannot find target unit!")
            targetNotFound = true;
        else if (title != "Firmware Upgrade Success" && title != "Firmware Upgrade Error")
            err << (title.isEmpty() ? juce::String() : title + ": ") << message.replace ("\n", " ") << "\n";
    }

    bool askOkCancel (const juce::String&, const juce::String& message, const juce::String&,
                      const juce::String&) override
    {
        bar.end();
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
        bar.end();
        auto& box = chooser.getComboBox();
        const bool lookingForUpgradePort = chooser.targetName.isNotEmpty();

        if (! lookingForUpgradePort && request.portName.isNotEmpty())
        {
            // The names "veltro-cli ports" prints, or the names the chooser shows.
            const auto names = listMidiPorts (true, true, true);
            int index = names.indexOf (request.portName);
            if (index < 0)
                index = listMidiPortDisplayNames (true, true, true).indexOf (request.portName);
            if (index < 0)
            {
                err << "No MIDI port named \"" << request.portName << "\". The ports are:\n";
                for (const auto& name : names)
                    err << "  " << name << "\n";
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

    juce::File chooseFirmwareFile (const juce::File&) override { return firmwareFile; }

    void setFirmwareFile (const juce::File& file) { firmwareFile = file; }

private:
    const UpgradeRequest& request;
    std::ostream &out, &err;
    std::istream& in;
    BarLine& bar;
    bool targetNotFound = false;
    juce::File firmwareFile;
};

// Shows the phase and progress of the running step.
class ProgressPrinter final : private juce::Timer
{
public:
    ProgressPrinter (FirmwareUpgradeComponent& w, BarLine& b, bool drawing)
        : wizard (w), out (b.out), bar (b), drawBar (drawing), lastStatus (w.getStatusText())
    {
        startTimer (200);
    }

    ~ProgressPrinter() override
    {
        stopTimer();
        bar.end();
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

        // Connect counts the seconds of its wait for a unit in the title: "(1)" to "(15)".
        const auto title = wizard.getWindowTitle();
        if (title.endsWithChar (')') && title.containsChar ('(') && wizard.getCompletedStep() < 0)
        {
            const int waited = title.fromLastOccurrenceOf ("(", false, false).getIntValue();
            const int limit = UpgraderFlags::autoMode ? 20 : 15;
            out << "\rWaiting for a unit: " << juce::jmax (0, limit - waited) << " s left   " << std::flush;
            bar.open = true;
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
        bar.open = true;
    }

    FirmwareUpgradeComponent& wizard;
    std::ostream& out;
    BarLine& bar;
    const bool drawBar;
    juce::String lastStatus;
    double transferStart = 0, transferStartProgress = 0;
};
} // namespace

namespace
{
const char* const waitingAdvice =
    "A unit is waiting in firmware upgrade mode. Write the firmware into it with \"veltro-cli upgrade --recover "
    "--model N --file FILE.bin\" (or --server instead of --file), or let it leave upgrade mode with \"veltro-cli "
    "upgrade --leave-upgrade-mode\".\n";

bool unitWaitingInUpgradeMode() { return countPortsContaining (upgradePortText, true) > 0; }

// The image is checked before any unit is touched: the file name for the model, then its
// size as the transfer takes it.
juce::Result checkFirmwareFile (const juce::File& file, int productId)
{
    if (! firmwareFileMatchesProduct (file.getFileName().toLowerCase().trim(), productId))
        return juce::Result::fail ("Not the matching firmware!");

    juce::MemoryBlock image;
    if (! BoundedFile::read (file, maxFirmwareBytes, image))
        return juce::Result::fail ("Firmware exception! (" + file.getFullPathName()
                                   + ": missing, unreadable, not a plain file or over 2097151 bytes)");
    if (! FirmwarePackets::isImageSizeAcceptable ((juce::int64) image.getSize()))
        return juce::Result::fail ("Firmware exception! (" + file.getFullPathName() + ": under 512 bytes)");
    return juce::Result::ok();
}

// The catalogue's version (the first offered when none is named), downloaded whole into the
// folder under its own file name.
juce::Result downloadFirmware (const UpgradeRequest& request, const juce::File& folder, juce::File& downloaded,
                               std::ostream& out)
{
    juce::ValueTree firmwares ("firmwares");
    if (auto listed = fetchFirmwareList (request.productId, firmwares); listed.failed())
        return listed;

    auto entry = firmwares.getChild (0);
    if (request.version.isNotEmpty())
        entry = firmwares.getChildWithProperty ("version", request.version);
    if (! entry.isValid())
        return juce::Result::fail ("The firmware server has no version " + request.version + " for this model.");

    const auto url = firmwareDownloadUrl (entry);
    out << "Downloading " << entry["name"].toString() << " V" << entry["version"].toString() << "...\n" << std::flush;
    const auto response = fetchHttps (url, 10000, firmwareDeadlineMs, true, maxFirmwareBytes);
    if (! (response.connected && response.status >= 200 && response.status <= 299 && response.complete)
        || response.body.isEmpty())
        return juce::Result::fail ("Could not download firmware file");

    downloaded = folder.getChildFile (juce::File::createLegalFileName (url.getFileName()));
    if (! downloaded.replaceWithData (response.body.getData(), response.body.getSize()))
        return juce::Result::fail ("Could not download firmware file");
    return juce::Result::ok();
}

int leaveUpgradeMode (std::ostream& out, std::ostream& err)
{
    if (! unitWaitingInUpgradeMode())
    {
        err << "No unit is waiting in firmware upgrade mode.\n";
        return upgradeFailed;
    }
    FirmwareUpgradeComponent wizard (unknownProductId, false);
    if (! wizard.leaveUpgradeMode())
    {
        err << "It looks like your device is still in firmware upgrade mode. Please turn off and turn on the device "
               "and try again.\n";
        return unitInUpgradeMode;
    }
    out << "The unit left firmware upgrade mode.\n";
    return upgradeDone;
}

bool runSteps (FirmwareUpgradeComponent& wizard, const UpgradeRequest& request, BarLine& bar)
{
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
        { "Loading the firmware file", &FirmwareUpgradeComponent::onLoadClicked, 3 },
    };
    auto& out = bar.out;
    for (const auto& step : steps)
    {
        bar.end();
        out << step.phase << "...\n" << std::flush;
        (wizard.*step.run)();
        if (wizard.getCompletedStep() < step.reached)
            return false;
        bar.end();
        if (step.reached == 0)
            out << "Found " << wizard.unitPortName << " (" << getProductName (wizard.productId) << ")\n";
        // A recovery takes the waiting unit as the model named; nothing else may be chosen.
        if (step.reached == 0 && request.recover)
            UpgraderFlags::testMode = false;
    }
    return true;
}
} // namespace

int runUpgrade (const UpgradeRequest& request, std::ostream& out, std::ostream& err, std::istream& in)
{
    BarLine bar { out };
    ConsoleDialogs dialogs (request, out, err, in, bar);
    WizardDialogs::setCurrent (&dialogs);
    const juce::ScopeGuard restoreDialogs { [] { WizardDialogs::setCurrent (nullptr); } };

    UpgraderFlags::autoMode = false;
    UpgraderFlags::windowsVersionIndex =
        (int) juce::SystemStats::getOperatingSystemType() - (int) juce::SystemStats::Windows;

    if (request.leaveUpgradeMode)
        return leaveUpgradeMode (out, err);

    // The firmware first: nothing goes to a unit for a file or a download that would be refused.
    juce::TemporaryFile downloadFolder;
    auto firmware = request.firmwareFile;
    if (request.fromServer)
    {
        downloadFolder.getFile().createDirectory();
        if (auto fetched = downloadFirmware (request, downloadFolder.getFile(), firmware, out); fetched.failed())
        {
            err << fetched.getErrorMessage() << "\n";
            return upgradeFailed;
        }
    }
    if (auto checked = checkFirmwareFile (firmware, request.productId); checked.failed())
    {
        err << checked.getErrorMessage() << "\n";
        downloadFolder.getFile().deleteRecursively();
        return upgradeFailed;
    }
    const juce::ScopeGuard removeDownload { [&downloadFolder] { downloadFolder.getFile().deleteRecursively(); } };

    if (! dialogs.askOkCancel ({},
                               "* IMPORTANT WARNING! * Connect ONLY the device you want to update, make sure its "
                               "power supply is connected, connect it directly to the computer (no hub), and do "
                               "not touch it during the firmware update.",
                               {}, {}))
        return upgradeFailed;

    if (request.recover && countPortsContaining (upgradePortText, true) != 1)
    {
        err << (unitWaitingInUpgradeMode() ? "More than one unit is waiting in firmware upgrade mode: connect only "
                                             "the one to recover.\n"
                                           : "No unit is waiting in firmware upgrade mode.\n");
        return unitWaitingInUpgradeMode() ? unitInUpgradeMode : upgradeFailed;
    }
    if (! request.recover && unitWaitingInUpgradeMode())
    {
        err << waitingAdvice;
        return unitInUpgradeMode;
    }

    dialogs.setFirmwareFile (firmware);
    bool succeeded = false;
    {
        FirmwareUpgradeComponent wizard (request.productId, false);
        // The wizard's test mode is its way to take a unit already waiting in upgrade mode.
        UpgraderFlags::testMode = request.recover;
        ProgressPrinter progress (wizard, bar, request.interactive);

        if (runSteps (wizard, request, bar))
        {
            out << "Writing the firmware...\n" << std::flush;
            wizard.onUpgradeClicked();
            bar.end();
            succeeded = wizard.lastUpgradeResult.wasOk();
            if (! succeeded)
                err << "Upgrade failed: " << wizard.lastUpgradeResult.getErrorMessage() << "\n";
        }
        UpgraderFlags::testMode = false;

        // Closing the wizard would send every waiting unit the reset packet; a unit the
        // transfer left in upgrade mode must stay there, to be written again.
        if (! succeeded && unitWaitingInUpgradeMode())
        {
            err << waitingAdvice;
            wizard.keepUnitsInUpgradeModeOnClose();
        }
    }

    if (succeeded)
    {
        out << "Your firmware has been upgraded!\n";
        return upgradeDone;
    }
    return unitWaitingInUpgradeMode() ? unitInUpgradeMode : upgradeFailed;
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
