// The Connect, Load File / Select Version and Upgrade steps of the wizard.

#include "UpgradeEngine.h"
#include "base/KeyboardModels.h"
#include "base/PrintableText.h"
#include "FirmwareServer.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "ports/MidiPorts.h"
#include "ProductCatalogue.h"
#include "WaitMs.h"

namespace zelvor
{
namespace
{
const juce::String notUpgradable { "This device may be not able to be upgraded by this software." };
const juce::String onlyOneDevice { "Connect ONLY the device you want to update." };

// Downloads on a thread of its own, so the wizard can keep its message loop running. The
// image stays in memory: no temporary file can cut it.
class FirmwareDownload final : private juce::Thread
{
public:
    explicit FirmwareDownload (juce::URL source) : juce::Thread ("Firmware download"), url (std::move (source))
    {
        // Started in the constructor's body, when all the members run() uses have been
        // initialised.
        startThread();
    }

    // Makes threadShouldExit() true, which the fetch polls, and waits up to ten seconds, because
    // run() uses members that are destroyed next.
    ~FirmwareDownload() override { stopThread (10000); }

    bool isFinished() const { return finished; }

    // The whole image, or nothing: a missing file, an error page or a cut connection must
    // never reach the unit. Taken only once the task has finished; moved out, because
    // copying an empty block hands memcpy a null pointer.
    juce::MemoryBlock takeImage() { return std::move (image); }

private:
    void run() override
    {
        auto response =
            fetchHttps (url, 10000, firmwareDeadlineMs, true, maxFirmwareBytes, [this] { return threadShouldExit(); });
        // Any other response leaves the image empty, which loadFromServer reports as a failed
        // download.
        if (response.isWholeBody())
            image.swapWith (response.body);
        // Set last: the waiting thread takes the image as soon as it sees this flag, so the swap
        // must be complete by then.
        finished = true;
    }

    const juce::URL url;
    juce::MemoryBlock image;
    std::atomic<bool> finished { false };
};
} // namespace

juce::Result UpgradeEngine::connect()
{
    useServer = launchUseServer;
    // A recovery is asked for one Connect; the wizard's test mode lasts.
    const int recovery = std::exchange (recoveryProductId, 0);
    const bool takesWaitingUnit = options.testMode || recovery != 0;
    unitPortName = {};
    options.abortRequested = false;
    setCompletedStep (Step::none);
    setBusy (true);

    const int rounds = options.autoMode ? 4 : 3;
    using Shows = UpgradeView::TitleFacts::Shows;
    bool found = false, waited = false;
    for (int round = 0; round < rounds && ! found; ++round)
    {
        for (int poll = 0; poll < 5; ++poll)
        {
            // A unit waiting in upgrade mode is a unit too: Connect is its way back.
            if (! listMidiPorts (false, true, takesWaitingUnit).isEmpty()
                || countPortsContaining (upgradePortText, false) > 0 || options.abortRequested)
            {
                found = true;
                break;
            }
            if (! std::exchange (waited, true))
                view.connectWaitChanged (true, productId, MidiPortSystem::current().isAvailable());
            waitMs (1000);
            showTitle (Shows::waitedSeconds, round * 5 + poll + 1);
            view.waitingForUnit (rounds * 5 - (round * 5 + poll + 1));
        }
    }

    if (waited)
        view.connectWaitChanged (false, productId, true);
    showTitle (Shows::plain);
    setBusy (false);
    setCompletedStep (Step::none);

    const auto chosen = chooseUnit (productId, {});
    if (chosen.isEmpty())
    {
        showTitle (Shows::plain);
        setCompletedStep (Step::none);
        return juce::Result::fail ("No unit was chosen");
    }

    unitPortName = chosen;
    const int identified = identifyProduct (unitPortName);
    productId = identified;

    // Units left waiting in upgrade mode are let go first; Connect must then be run again.
    auto askToLeaveUpgradeMode = [this] {
        const juce::String waiting { "Some units are already in firmware upgrade mode" };
        const bool yes = options.autoMode || view.askToLeaveUpgradeMode();
        if (yes && ! leaveUpgradeMode())
            return refuse (UpgradeView::Notice::stillInUpgradeMode,
                           "It looks like your device is still in firmware upgrade mode. \nPlease turn off and turn "
                           "on the device and try again.");
        return juce::Result::fail (waiting);
    };

    auto acceptWaitingUnit = [this, recovery] {
        if (countPortsContaining (upgradePortText, true) > 1)
            return refuse (UpgradeView::Notice::onlyOneUnit, onlyOneDevice);
        if (recovery != 0)
            return setIdentifiedProduct (recovery);
        return setIdentifiedProduct (options.followSelectedDevice ? upgradePortProductId : launchedProductId);
    };

    auto acceptIfAlone = [this] (int product) {
        if (countPortsContaining (unitPortName, true) > 1)
            return refuse (UpgradeView::Notice::onlyOneUnit, onlyOneDevice);
        return setIdentifiedProduct (product);
    };

    if (! isKnownProduct (identified))
    {
        if (isUpgradePortName (unitPortName))
            return takesWaitingUnit ? acceptWaitingUnit() : askToLeaveUpgradeMode();
        if (isMakerPortName (unitPortName) && takesWaitingUnit)
            return acceptWaitingUnit();
        return refuse (UpgradeView::Notice::unitNotUpgradable, "\"" + unitPortName + "\"\n" + notUpgradable);
    }
    if (countPortsContaining (upgradePortText, true) > 0)
        return askToLeaveUpgradeMode();
    if (options.followSelectedDevice)
        return acceptIfAlone (identified);
    if (identified == launchedProductId)
        return acceptIfAlone (launchedProductId);
    return refuse (UpgradeView::Notice::notForThisUpgrader, "The current Veltro cannot upgrade for this device.");
}

juce::Result UpgradeEngine::load()
{
    if (options.loadGuard && ! options.autoMode)
        return juce::Result::fail ("A firmware is being loaded already");
    options.loadGuard = true;
    const juce::ScopeGuard clearGuard { [this] { options.loadGuard = false; } };

    setCompletedStep (Step::activate);
    lockConnectAndEnter();
    auto& h = getHandler();

    if (useServer)
    {
        firmwares = juce::ValueTree ("firmwares");
        lastCatalogueResult = fetchFirmwareList (options.firmwareServerBaseUrl(), productId, firmwares);
        // An empty catalogue leaves the choice to a file, as without a server.
        if (firmwares.getNumChildren() > 0)
            return loadFromServer();
    }

    if (preloadedName.isNotEmpty())
    {
        // Given in advance (the command line): checked as a chosen file is, never read again.
        firmwareFile = preloadedFile;
        if (! firmwareFileMatchesProduct (preloadedName.toLowerCase().trim(), h.getUnitProductId()))
            return refuse (UpgradeView::Notice::wrongFirmware, wrongFirmwareText (h.getUnitProductId()));
        loadImage (preloadedFile != juce::File() ? preloadedFile.getFullPathName() : preloadedName, preloadedImage);
        return finishLoad();
    }

    const auto chosen = view.chooseFirmwareFile (firmwareFile);
    if (chosen == juce::File())
        return juce::Result::fail ("No firmware file was chosen");

    firmwareFile = chosen;
    if (! firmwareFileMatchesProduct (chosen.getFileName().toLowerCase().trim(), h.getUnitProductId()))
        return refuse (UpgradeView::Notice::wrongFirmware, wrongFirmwareText (h.getUnitProductId()));
    if (auto loaded = loadChosenFile (firmwareFile); loaded.failed())
        return loaded;
    return finishLoad();
}

juce::Result UpgradeEngine::loadFromServer()
{
    // In autoMode the first version offered is taken on the user's behalf.
    const int version = options.autoMode ? 0 : view.chooseVersion (versionChoices (firmwares));
    if (! juce::isPositiveAndBelow (version, firmwares.getNumChildren()))
        return juce::Result::fail ("No firmware version was chosen");

    setBusy (true);
    juce::MemoryBlock image;
    const auto url = firmwareDownloadUrl (options.firmwareServerBaseUrl(), firmwares.getChild (version));
    {
        FirmwareDownload task (url);
        while (! task.isFinished())
            waitMs (32);
        image = task.takeImage();
    }
    setBusy (false);
    setCompletedStep (Step::activate);

    if (image.isEmpty())
        return refuse (UpgradeView::Notice::downloadFailed, "Could not download firmware file");
    // An error page served as the file: the server's answer, not firmware.
    if (auto checked = FirmwareImage::checkNotText (printableText (url.getFileName()), image); checked.failed())
        return refuse (UpgradeView::Notice::notFirmware, checked.getErrorMessage());
    loadImage (url.getFileName(), image);
    return finishLoad();
}

juce::Result UpgradeEngine::finishLoad()
{
    setCompletedStep (Step::load);
    lockConnectAndEnter();
    // An abort ends the chain here with success: the image is loaded, but the transfer does not
    // start.
    if (! options.abortRequested && options.autoMode)
        return upgrade();
    return juce::Result::ok();
}

juce::Result UpgradeEngine::preloadFirmware (const juce::File& file, TextImages text)
{
    juce::MemoryBlock image;
    if (! firmwareFileMatchesProduct (file.getFileName().toLowerCase().trim(), productId))
        return juce::Result::fail (wrongFirmwareText (productId));
    if (auto read = readFirmwareImage (file, image); read.failed())
        return read;
    const auto shownName = printableText (file.getFullPathName());
    // Read within the cap: only too small is left to say.
    if (! FirmwarePackets::isImageSizeAcceptable ((juce::int64) image.getSize()))
        return juce::Result::fail ("Firmware exception! (" + shownName + ": under "
                                   + juce::String (FirmwarePackets::minImageBytes) + " bytes)");
    if (text == TextImages::refuse)
        if (auto checked = FirmwareImage::checkNotText (shownName, image); checked.failed())
            return checked;
    if (auto taken = preloadFirmware (file.getFileName(), image, TextImages::take); taken.failed())
        return taken;
    preloadedFile = file;
    imageFacts = FirmwareImage::factsOf (file.getFullPathName(), image);
    return juce::Result::ok();
}

juce::Result UpgradeEngine::preloadFirmware (const juce::String& fileName, const juce::MemoryBlock& image,
                                             TextImages text)
{
    preloadedName = {};
    preloadedFile = juce::File();
    if (! firmwareFileMatchesProduct (fileName.toLowerCase().trim(), productId))
        return juce::Result::fail (wrongFirmwareText (productId));
    if (! FirmwarePackets::isImageSizeAcceptable ((juce::int64) image.getSize()))
        return juce::Result::fail ("Firmware exception! (" + printableText (fileName) + ": under "
                                   + juce::String (FirmwarePackets::minImageBytes) + " or over "
                                   + juce::String (FirmwarePackets::maxImageBytes) + " bytes)");
    if (text == TextImages::refuse)
        if (auto checked = FirmwareImage::checkNotText (printableText (fileName), image); checked.failed())
            return checked;
    preloadedImage = image;
    preloadedName = fileName;
    imageFacts = FirmwareImage::factsOf (fileName, image);
    return juce::Result::ok();
}

juce::Result UpgradeEngine::loadChosenFile (const juce::File& file)
{
    juce::MemoryBlock image;
    lastLoadResult = readFirmwareImage (file, image);
    if (lastLoadResult.failed())
    {
        view.report (UpgradeView::Notice::firmwareUnreadable, lastLoadResult.getErrorMessage());
        return lastLoadResult;
    }
    lastLoadResult = FirmwareImage::checkNotText (printableText (file.getFullPathName()), image);
    if (lastLoadResult.failed())
        return refuse (UpgradeView::Notice::notFirmware, lastLoadResult.getErrorMessage());
    loadImage (file.getFullPathName(), image);
    return lastLoadResult;
}

void UpgradeEngine::loadImage (const juce::String& shownName, const juce::MemoryBlock& image)
{
    getHandler().setImage (image);
    imageFacts = FirmwareImage::factsOf (shownName, image);
    lastLoadResult = juce::Result::ok();
}

juce::Result UpgradeEngine::upgrade()
{
    setCompletedStep (Step::load);
    lockConnectAndEnter();
    auto& h = getHandler();

    // The last word before the unit is written; autoMode asks nothing. Declined, the image
    // stays loaded for the next Upgrade.
    if (! options.autoMode && h.getImageSize() > 0 && ! view.confirmTransfer (imageFacts, productId))
        return juce::Result::fail ("The upgrade was not confirmed");

    view.transferRunning (true);
    setBusy (true);

    const auto result = h.upgradeFirmware();
    h.closeDevices();

    waitMs (800);
    setBusy (false);
    view.transferRunning (false);
    setStatusText ("Firmware Upgrade");

    if (result.wasOk())
    {
        if (! options.autoMode)
            view.report (UpgradeView::Notice::upgradeSucceeded, {});
        waitMs (600);
        setCompletedStep (Step::upgrade);
    }
    else
    {
        view.report (UpgradeView::Notice::upgradeFailed, result.getErrorMessage());
    }

    showTitle (UpgradeView::TitleFacts::Shows::plain);
    waitMs (300);
    setCompletedStep (Step::none);
    waitMs (600);

    unitPortName = {};
    upgradePortName = {};
    setStatusText ("Firmware Upgrade");
    lastUpgradeResult = result;

    // The repeat rehearsal's next round reports through the view; this upgrade's result stands.
    if (options.autoMode && options.repeatMode && ! options.abortRequested)
    {
        if (options.upgradeCount < UpgradeOptions::repeatRounds)
            connect();
        else
            options.upgradeCount = 0;
    }
    return result;
}
} // namespace zelvor
