// The Enter and Activate steps of the wizard: ask the unit into upgrade mode, find it
// again under its upgrade port and open that port.

#include "UpgradeEngine.h"
#include "base/KeyboardModels.h"
#include "FirmwarePackets.h"
#include "ports/Wire.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "WaitMs.h"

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

juce::Result UpgradeEngine::enter()
{
    setCompletedStep (Step::connect);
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
            // The first attempt always sends; Escape is looked at only after each pass, so
            // one left over from the Connect wait cannot stop Enter before it has asked.
            bool aborted = false;
            for (int attempt = 0; attempt < 3 && ! entered && ! aborted; ++attempt)
            {
                waitMs (100);
                // A stop (a signal to the command line) asks nothing more of the unit.
                if (stopRequested)
                    break;
                askedUnit = true;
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
                    if (options.abortRequested)
                    {
                        aborted = true;
                        break;
                    }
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

    if (! entered && stopRequested && ! askedUnit)
    {
        setCompletedStep (Step::connect);
        return juce::Result::fail ("Stopped before the unit was asked into upgrade mode");
    }

    if (entered)
    {
        setCompletedStep (Step::enter);
        return options.autoMode ? activate() : juce::Result::ok();
    }

    if (options.testMode && isMakerPortName (unitPortName))
    {
        setCompletedStep (Step::enter);
        return juce::Result::ok();
    }

    setCompletedStep (Step::connect);
    const juce::String failure { "Unable to enter Firmware Upgrade mode!" };
    if (! options.repeatMode)
        view.report (UpgradeView::Notice::enterFailed, failure);
    return juce::Result::fail (failure);
}

juce::String UpgradeEngine::chooseUnit (int product, const juce::String& targetName)
{
    const auto choice = waitForUnits (product, targetName);
    if (! choice.targetFound())
        view.report (
            choice.midiSystemAvailable ? UpgradeView::Notice::targetNotFound : UpgradeView::Notice::noMidiSystem, {});
    else if (options.autoMode && isAcceptableUnit (choice.preselectedName(), targetName, options))
        return choice.preselectedName(); // OK on the user's behalf, by OK's own rule
    // Otherwise the chooser is left to the user, as after an OK it refused.

    // The steps check what comes back themselves: a view may offer any port.
    return view.chooseUnit (choice, "Choose Your Zelvor Device");
}

void UpgradeEngine::setConnectEnabled (bool enabled)
{
    stepEnabled[0] = enabled;
    view.stepsChanged (stepEnabled);
}

juce::Result UpgradeEngine::activate()
{
    setCompletedStep (Step::enter);
    lockConnectAndEnter();
    setBusy (true);
    waitMs (50);
    getHandler();

    const auto chosen = chooseUnit (productId, upgradePortText);
    const bool accepted = chosen.isNotEmpty();

    setBusy (false);
    setCompletedStep (Step::enter);

    if (! accepted)
    {
        setConnectEnabled (true);
        return juce::Result::fail ("No unit was chosen");
    }

    auto result = juce::Result::ok();
    upgradePortName = portNameFromDisplayName (chosen);
    if (isUpgradePort (upgradePortName, options))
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
            setCompletedStep (Step::activate);
            setConnectEnabled (false);
        }
        else
        {
            result = refuse (UpgradeView::Notice::inputNotOpened,
                             "Could not open the selected MIDI input device: " + upgradePortName);
            setCompletedStep (Step::enter);
            setConnectEnabled (true);
        }
    }
    else
    {
        result = refuse (UpgradeView::Notice::notAnUpgradePort, "Please select the unit \"Zelvor firmware upgrade\"");
        setCompletedStep (Step::enter);
        setConnectEnabled (true);
    }

    // autoMode goes on to Load after any accepted choice; a failure here stays the result.
    if (options.autoMode)
    {
        const auto loaded = load();
        if (result.wasOk())
            return loaded;
    }
    return result;
}
} // namespace zelvor
