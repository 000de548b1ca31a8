#include "UpgradeEngine.h"
#include "FirmwarePackets.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "ProductCatalogue.h"
#include "UpgraderFlags.h"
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
    UpgraderFlags::testMode = false;
    UpgraderFlags::abortRequested = false;
    UpgraderFlags::upgradeCount = 0;
    UpgraderFlags::followSelectedDevice = true;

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
        if (UpgraderFlags::autoMode && step == Step::upgrade)
            ++UpgraderFlags::upgradeCount;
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
    UpgraderFlags::busy = shouldBeBusy;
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

juce::String UpgradeEngine::upgradeTitle() const
{
    if (UpgraderFlags::repeatMode)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", UpgraderFlags::upgradeCount, 20);
    if (UpgraderFlags::testMode)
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
    if (UpgraderFlags::autoMode && ! UpgraderFlags::testMode)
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
        handler = std::make_unique<MidiInputHandler> (*this);
    return *handler;
}

void UpgradeEngine::sendResetToUpgradePorts()
{
    auto& ports = MidiPortSystem::current();
    juce::StringArray identifiers;
    for (const auto& device : ports.getOutputDevices())
        if (isUpgradePort (device.name))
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
            UpgraderFlags::abortRequested = true;
            UpgraderFlags::repeatMode = false;
            break;
        case HiddenKey::autoMode: UpgraderFlags::autoMode = ! UpgraderFlags::autoMode; break;
        case HiddenKey::repeat:
            UpgraderFlags::repeatMode = ! UpgraderFlags::repeatMode;
            UpgraderFlags::abortRequested = false;
            break;
        case HiddenKey::followDevice:
            UpgraderFlags::followSelectedDevice = ! UpgraderFlags::followSelectedDevice;
            break;
        case HiddenKey::testMode:
            UpgraderFlags::testMode = ! UpgraderFlags::testMode;
            setTitle (UpgraderFlags::testMode ? "Firmware Upgrade." : "Firmware Upgrade");
            break;
        case HiddenKey::serverMode:
            useServer = ! useServer;
            setTitle (upgradeTitle() + (UpgraderFlags::testMode ? "." : "") + (useServer ? "" : " [M]"));
            break;
        case HiddenKey::about:
            view.showBox (UpgradeView::Box::plain, "\n\n" + moduleName + "\n\nV" + moduleVersion + "  Build B7",
                          "Firmware upgrader for Zelvor Audio products.\nCopyright Zelvor Audio. All rights reserved.");
            break;
        default: break;
    }
}
} // namespace zelvor
