#include "UpgradeEngine.h"
#include "FirmwarePackets.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "ProductCatalogue.h"
#include "WaitMs.h"
#include "ports/Wire.h"

namespace zelvor
{
const juce::String UpgradeEngine::moduleName { "Zelvor Firmware Upgrader" };
const juce::String UpgradeEngine::moduleVersion { "1.57" };

UpgradeEngine::UpgradeEngine (int product, bool server, UpgradeView& v)
    : view (v), useServer (server), launchUseServer (server), productId (product), launchedProductId (product),
      upgradePortProductId (product)
{
    if (useServer)
        firmwares = juce::ValueTree ("firmwares");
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
        const juce::ScopedLock sl (progressLock);
        completedStep = step;
        // Each completed step is a fifth of the bar.
        progress = ((int) step + 1) / 5.0;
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

void UpgradeEngine::updateStepButtons()
{
    // The step after the last completed one is offered, and every step before it.
    const int enabledCount = (int) getCompletedStep() + 2;
    for (int i = 0; i < 5; ++i)
        stepEnabled[(size_t) i] = i < enabledCount;
    view.stepsChanged (stepEnabled);
}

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

void UpgradeEngine::setUpgradeProgress (int step, int done, int total)
{
    {
        const juce::ScopedLock sl (progressLock);
        // The last packet is padded past the image's end: the bar stops at 100 %.
        progress = juce::jmin (1.0, step / 5.0 + 0.2 * done / juce::jmax (1, total));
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
    // Before the data, each command sent is one share of the bar's last step.
    using Phase = UpgradeView::TransferPhase;
    const auto imageBytes = (int) getHandler().getImageSize();
    const int lastStep = (int) Step::upgrade;
    switch (phase)
    {
        case Phase::connecting: setUpgradeProgress (lastStep, 0, imageBytes + 3); break;
        case Phase::erasing: setUpgradeProgress (lastStep, 1, imageBytes + 3); break;
        case Phase::installing: setUpgradeProgress (lastStep, 2, imageBytes + 3); break;
        case Phase::resetting: break;
    }
    setStatusText (UpgradeView::phaseText (phase));
    view.transferPhaseChanged (phase);
    if (phase == Phase::installing)
        view.transferProgress (0, imageBytes);
}

void UpgradeEngine::transferBytesWritten (juce::int64 written, juce::int64 imageBytes)
{
    setUpgradeProgress ((int) Step::upgrade, (int) written, (int) imageBytes + 3);
    view.transferProgress (juce::jmin (imageBytes, written), imageBytes);
}

juce::String UpgradeEngine::upgradeTitle() const
{
    if (options.repeatMode)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", options.upgradeCount, 20);
    if (options.testMode)
        return "Firmware Upgrade.";
    return "Firmware Upgrade";
}

void UpgradeEngine::setTitle (const juce::String& newTitle)
{
    title = newTitle;
    view.titleChanged (newTitle);
}

void UpgradeEngine::showTitleStatus (const juce::String& text)
{
    setTitle (text.isEmpty() ? upgradeTitle() : upgradeTitle() + ": " + text);
}

juce::Result UpgradeEngine::setIdentifiedProduct (int product)
{
    productId = product;
    setTitle (upgradeTitle() + ": " + getProductName (product));
    setCompletedStep (Step::connect);
    if (options.autoMode && ! options.testMode)
        return enter();
    return juce::Result::ok();
}

juce::Result UpgradeEngine::warn (const juce::String& boxTitle, const juce::String& message)
{
    view.showBox (UpgradeView::Box::warning, boxTitle, message);
    return juce::Result::fail (message);
}

juce::Result UpgradeEngine::inform (const juce::String& boxTitle, const juce::String& message)
{
    view.showBox (UpgradeView::Box::information, boxTitle, message);
    return juce::Result::fail (message);
}

MidiInputHandler& UpgradeEngine::getHandler()
{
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

    for (const auto& identifier : identifiers)
    {
        if (auto output = ports.openOutput (identifier))
        {
            output->sendMessageNow (Wire::toMidi (FirmwarePackets::attentionMessage()));
            waitMs (1);
            for (auto byte : FirmwarePackets::commandPacket (FirmwarePackets::resetCommand, 0x00))
            {
                output->sendMessageNow (Wire::toMidi (FirmwarePackets::encodeByte (byte)));
                waitMs (1);
            }
        }
    }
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
            setTitle (options.testMode ? "Firmware Upgrade." : "Firmware Upgrade");
            break;
        case HiddenKey::serverMode:
            useServer = ! useServer;
            setTitle (upgradeTitle() + (options.testMode ? "." : "") + (useServer ? "" : " [M]"));
            break;
        case HiddenKey::about:
            view.showBox (UpgradeView::Box::plain, "\n\n" + moduleName + "\n\nV" + moduleVersion + "  Build B7",
                          "Firmware upgrader for Zelvor Audio products.\nCopyright Zelvor Audio. All rights reserved.");
            break;
        default: break;
    }
}
} // namespace zelvor
