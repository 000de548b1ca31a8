/*
 * Keeps the state the upgrade steps share and passes its changes on to the view. The steps call
 * setCompletedStep as they advance, and it derives both the bar and the enabled steps from that
 * one value; during a transfer the handler's reports move the bar instead. setBusy switches all
 * the steps at once, so a setCompletedStep has to follow setBusy (false) to narrow them again.
 * Units waiting in upgrade mode are reset from here, on request or when the engine is destroyed,
 * and the hidden keys change the options the steps read.
 */
#include "UpgradeEngine.h"
#include "FirmwarePackets.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "ProductCatalogue.h"
#include "WaitMs.h"
#include "ports/Wire.h"

namespace zelvor
{
namespace
{
// The bar's last step counts the image's bytes and three more, one for each command before the data.
int transferTotal (juce::int64 imageBytes) { return (int) imageBytes + 3; }
} // namespace

const juce::String UpgradeEngine::moduleName { "Zelvor Firmware Upgrader" };
const juce::String UpgradeEngine::moduleVersion { "1.57" };

UpgradeEngine::UpgradeEngine (int product, bool server, UpgradeView& v)
    : view (v), useServer (server), launchUseServer (server), productId (product), launchedProductId (product),
      upgradePortProductId (product)
{
    if (useServer)
        firmwares = juce::ValueTree ("firmwares");
    // This already calls the view, so the view must be fully built before the engine is.
    setCompletedStep (Step::none);
}

UpgradeEngine::~UpgradeEngine()
{
    // No unit may be left waiting in upgrade mode once the engine has gone, unless the
    // caller keeps it there to write it again.
    if (resetUnitsOnClose)
        sendResetToUpgradePorts();
}

void UpgradeEngine::setCompletedStep (Step step)
{
    {
        // The lock covers only the stored values. It is released before the view is called, so no
        // view code runs while it is held.
        const juce::ScopedLock sl (progressLock);
        completedStep = step;
        // Each completed step is its share of the bar.
        progress = ((int) step + 1) / (double) upgradeStepCount;
        if (options.autoMode && step == Step::upgrade)
            ++options.upgradeCount;
    }
    view.progressChanged (getProgress());
    updateStepButtons();
}

UpgradeEngine::Step UpgradeEngine::getCompletedStep() const
{
    const juce::ScopedLock sl (progressLock);
    return completedStep;
}

double UpgradeEngine::getProgress() const
{
    const juce::ScopedLock sl (progressLock);
    return progress;
}

// With none (-1) completed the count is 1, so Connect alone is offered; with enter (1) completed
// it is 3, which adds Enter and Activate.
void UpgradeEngine::updateStepButtons()
{
    // The step after the last completed one is offered, and every step before it.
    const int enabledCount = (int) getCompletedStep() + 2;
    for (int i = 0; i < upgradeStepCount; ++i)
        stepEnabled[(size_t) i] = i < enabledCount;
    view.stepsChanged (stepEnabled);
}

// Holds only until the next setCompletedStep or setBusy, both of which rewrite the whole array, so
// it is called after setCompletedStep.
void UpgradeEngine::lockConnectAndEnter()
{
    stepEnabled[0] = stepEnabled[1] = false;
    view.stepsChanged (stepEnabled);
}

void UpgradeEngine::setBusy (bool shouldBeBusy)
{
    options.busy = shouldBeBusy;
    stepEnabled.fill (! shouldBeBusy);
    view.stepsChanged (stepEnabled);
}

void UpgradeEngine::setTransferProgress (int done, int total)
{
    {
        const juce::ScopedLock sl (progressLock);
        // The last packet is padded past the image's end: the bar stops at 100 %.
        const double stepShare = 1.0 / upgradeStepCount;
        // The upgrade step is number 4, so the bar starts at four shares and gains a fraction of
        // the fifth. A 1000-byte image has a total of 1003, and erasing adds 1/1003 of a share. An
        // empty total counts as 1 to avoid dividing by zero.
        progress = juce::jmin (1.0, (int) Step::upgrade * stepShare + stepShare * done / juce::jmax (1, total));
    }
    view.progressChanged (getProgress());
}

void UpgradeEngine::setStatusText (const juce::String& text)
{
    statusText = text;
    view.statusChanged (text);
}

void UpgradeEngine::transferPhaseChanged (UpgradeView::TransferPhase phase)
{
    using Phase = UpgradeView::TransferPhase;
    const auto imageBytes = (int) getHandler().getImageSize();
    switch (phase)
    {
        case Phase::connecting: setTransferProgress (0, transferTotal (imageBytes)); break;
        case Phase::erasing: setTransferProgress (1, transferTotal (imageBytes)); break;
        case Phase::installing: setTransferProgress (2, transferTotal (imageBytes)); break;
        // The reset has no share of its own, so the bar stays where the data left it.
        case Phase::resetting: break;
    }
    setStatusText (UpgradeView::phaseText (phase));
    view.transferPhaseChanged (phase);
    if (phase == Phase::installing)
        view.transferProgress (0, imageBytes);
}

void UpgradeEngine::transferBytesWritten (juce::int64 written, juce::int64 imageBytes)
{
    setTransferProgress ((int) written, transferTotal (imageBytes));
    // Padding can carry the written count past the image, so the view gets it capped at the image
    // size.
    view.transferProgress (juce::jmin (imageBytes, written), imageBytes);
}

// The value is used for waitedSeconds and product only; any other title leaves both fields at 0.
void UpgradeEngine::showTitle (UpgradeView::TitleFacts::Shows shows, int value)
{
    using Shows = UpgradeView::TitleFacts::Shows;
    UpgradeView::TitleFacts facts;
    facts.shows = shows;
    facts.waitedSeconds = shows == Shows::waitedSeconds ? value : 0;
    facts.productId = shows == Shows::product ? value : 0;
    facts.repeatMode = options.repeatMode;
    facts.testMode = options.testMode;
    facts.usingServer = useServer;
    facts.upgradeCount = options.upgradeCount;
    facts.repeatRounds = UpgradeOptions::repeatRounds;
    view.titleChanged (facts);
}

juce::Result UpgradeEngine::setIdentifiedProduct (int product)
{
    productId = product;
    showTitle (UpgradeView::TitleFacts::Shows::product, product);
    setCompletedStep (Step::connect);
    // In test mode the chain ends here even in autoMode, and Enter has to be started separately.
    if (options.autoMode && ! options.testMode)
        return enter();
    return juce::Result::ok();
}

juce::Result UpgradeEngine::refuse (UpgradeView::Notice notice, const juce::String& reason)
{
    view.report (notice, reason);
    return juce::Result::fail (reason);
}

MidiInputHandler& UpgradeEngine::getHandler()
{
    // The cast is made here because TransferListener is a private base, which make_unique could
    // not convert to itself.
    if (handler == nullptr)
        handler = std::make_unique<MidiInputHandler> (static_cast<TransferListener&> (*this), options, productId);
    return *handler;
}

void UpgradeEngine::sendResetToUpgradePorts()
{
    auto& ports = MidiPortSystem::current();
    juce::StringArray identifiers;
    for (const auto& device : ports.getOutputDevices())
        if (isUpgradePort (device.name, options))
            identifiers.add (device.identifier);

    // The identifiers were gathered before the first reset, so units leaving the port list
    // meanwhile do not disturb this loop. A port that cannot be opened is skipped.
    for (const auto& identifier : identifiers)
    {
        if (auto output = ports.openOutput (identifier))
        {
            output->sendMessageNow (Wire::toMidi (FirmwarePackets::attentionMessage()));
            waitMs (1);
            for (auto byte : FirmwarePackets::commandPacket (FirmwarePackets::resetCommand, 0x00))
            {
                // Each packet byte is encoded and sent as a message of its own, with a pause after
                // it.
                output->sendMessageNow (Wire::toMidi (FirmwarePackets::encodeByte (byte)));
                waitMs (1);
            }
        }
    }
    // leaveUpgradeMode counts the ports right after this, so the units need a moment to disappear
    // from the list.
    waitMs (50);
}

bool UpgradeEngine::leaveUpgradeMode()
{
    sendResetToUpgradePorts();
    return countPortsContaining (upgradePortText, true) == 0;
}

void UpgradeEngine::handleHiddenKey (HiddenKey key)
{
    switch (key)
    {
        case HiddenKey::abort:
            // The request stays set until the repeat key or the next Connect clears it.
            options.abortRequested = true;
            options.repeatMode = false;
            break;
        case HiddenKey::autoMode: options.autoMode = ! options.autoMode; break;
        case HiddenKey::repeat:
            options.repeatMode = ! options.repeatMode;
            options.abortRequested = false;
            break;
        case HiddenKey::followDevice: options.followSelectedDevice = ! options.followSelectedDevice; break;
        case HiddenKey::testMode:
            options.testMode = ! options.testMode;
            showTitle (UpgradeView::TitleFacts::Shows::testModeKey);
            break;
        case HiddenKey::serverMode:
            // Lasts until the next Connect, which goes back to the launch setting.
            useServer = ! useServer;
            showTitle (UpgradeView::TitleFacts::Shows::serverModeKey);
            break;
        case HiddenKey::about: view.report (UpgradeView::Notice::about, {}); break;
    }
}
} // namespace zelvor
