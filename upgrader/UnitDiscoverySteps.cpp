// The Enter and Activate steps of the wizard: ask the unit into upgrade mode, find it
// again under its upgrade port and open that port.

#include "FirmwareUpgradeComponent.h"
#include "DeviceSelectComponent.h"
#include "FirmwarePackets.h"
#include "ports/Wire.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "UpgraderFlags.h"
#include "WaitMs.h"
#include "WizardDialogs.h"

namespace zelvor
{
namespace
{
void send (MidiOutputPort& output, const FirmwarePackets::Bytes& bytes)
{
    output.sendMessageNow (Wire::toMidi (bytes));
}

// One request, in the layout (or layouts) the product understands.
void sendEnterRequest (MidiOutputPort& output, int product)
{
    using namespace FirmwarePackets;
    send (output, attentionMessage());
    send (output, enterUpgradeMessage (product, (product == 26 || product == 81) ? 8 : 9));
    if (product >= 101 && product <= 104)
    {
        waitMs (2);
        send (output, attentionMessage());
        send (output, enterUpgradeMessage (product, 8));
    }
}

bool upgradePortListed() { return countPortsContaining (upgradePortText, true) >= 1; }
} // namespace

void FirmwareUpgradeComponent::onEnterClicked()
{
    setCompletedStep (0);
    auto& ports = MidiPortSystem::current();
    setBusy (true);

    const auto name = portNameFromDisplayName (unitPortName);
    waitMs (100);

    auto output = ports.openOutputNamed (name);

    bool entered = false;
    if (output != nullptr)
    {
        if (isUpgradePortName (output->getName()))
        {
            entered = true;
        }
        else
        {
            for (int attempt = 0; attempt < 3 && ! entered && ! UpgraderFlags::abortRequested; ++attempt)
            {
                waitMs (100);
                sendEnterRequest (*output, productId);

                for (int pass = 0; pass < 8; ++pass)
                {
                    for (int i = 0; i < 5; ++i)
                        waitMs (100);
                    if (upgradePortListed())
                    {
                        entered = true;
                        break;
                    }
                    if (UpgraderFlags::abortRequested)
                        break;
                }
            }
        }
        output.reset();
    }
    else
    {
        entered = upgradePortListed();
    }

    setBusy (false);

    if (entered)
    {
        setCompletedStep (1);
        if (UpgraderFlags::autoMode)
            onActivateClicked();
        return;
    }

    if (UpgraderFlags::testMode && unitPortName.matchesWildcard ("ZELVOR*Midi*", true))
    {
        setCompletedStep (1);
        return;
    }

    setCompletedStep (0);
    if (! UpgraderFlags::repeatMode)
        WizardDialogs::warn ("Firmware Upgrade", "Unable to enter Firmware Upgrade mode!");
}

void FirmwareUpgradeComponent::onActivateClicked()
{
    setCompletedStep (1);
    stepButtons[0].setEnabled (false);
    stepButtons[1].setEnabled (false);
    setBusy (true);
    waitMs (50);
    getHandler();

    auto chooser = std::make_unique<DeviceSelectComponent> (productId, upgradePortText);
    const bool accepted = WizardDialogs::current().runUnitChooser (*chooser, this, "Choose Your Zelvor Device") == 1;

    setBusy (false);
    setCompletedStep (1);

    if (accepted)
    {
        upgradePortName = portNameFromDisplayName (chooser->selectedName);
        if (isUpgradePort (upgradePortName))
        {
            if (productId == 186 || productId == 2052)
            {
                upgradePortProductId = productId;
                productId = digitBeforeFirstDot (upgradePortName) == 1 ? 186 : 2052;
            }

            handler->openDevices (upgradePortName);
            waitMs (10);

            if (handler->isReady())
            {
                setCompletedStep (2);
                stepButtons[0].setEnabled (false);
            }
            else
            {
                WizardDialogs::inform ("Midi Device",
                                       "Could not open the selected MIDI input device: " + upgradePortName);
                setCompletedStep (1);
                stepButtons[0].setEnabled (true);
            }
        }
        else
        {
            WizardDialogs::warn ("Step 3", "Please select the unit \"Zelvor firmware upgrade\"");
            setCompletedStep (1);
            stepButtons[0].setEnabled (true);
        }
    }
    else
    {
        setCompletedStep (1);
        stepButtons[0].setEnabled (true);
    }

    chooser.reset();
    if (accepted && UpgraderFlags::autoMode)
        onLoadClicked();
}
} // namespace zelvor
