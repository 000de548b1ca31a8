/*
 * Offers the MIDI outputs that look like a controller's and keeps the offer current while the
 * chooser is open. Construction and each timer refresh rebuild the list, then copy the entry at
 * the box's selected index into selectedPort, as does a change of selection. That works only while
 * the list and the box hold the same entries in the same order. Confirming then depends on
 * selectedPort alone.
 */
#include "DeviceSelectComponent.h"
#include "ports/MidiPorts.h"
#include "ui/ChooserDialog.h"
#include "base/KeyboardModels.h"

bool isControllerPort (const juce::String& name)
{
    // A unit waiting in upgrade mode takes no mapping, whatever else its port is called.
    if (name.containsIgnoreCase (upgradePortWord))
        return false;
    // Both words of a pair must occur, in any case, order and place: "TEVRAK X" passes, "Tevrak"
    // alone does not.
    return (name.containsIgnoreCase ("Tevrak") && name.containsIgnoreCase ("X"))
           || (name.containsIgnoreCase ("zelvor") && name.containsIgnoreCase ("midi"));
}

juce::StringArray listControllerPorts()
{
    juce::StringArray result;
    // The first spelling wins: after "Tevrak X", a "TEVRAK X" is dropped.
    for (const auto& name : MidiPortSystem::current().getOutputNames())
        if (name.isNotEmpty() && ! result.contains (name, true) && isControllerPort (name))
            result.add (name);
    return result;
}

DeviceSelectComponent::DeviceSelectComponent()
    : ChooserComponent ("DeviceSelectComponent", "Connect", EmptyList::explained)
{
    listed = listControllerPorts();
    ChooserDialog::showList (comboBox, { listed, listed[0] });
    // With nothing selected the index is -1, for which a StringArray gives an empty string.
    selectedPort = listed[comboBox.getSelectedItemIndex()];
    explainIfEmpty();
    startTimer (ChooserDialog::refreshIntervalMs);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::refresh()
{
    // The new list must be in place before the index is read, since the index counts in the
    // refreshed box.
    listed = ChooserDialog::refreshBox (comboBox, listed, listControllerPorts(), selectedPort);
    selectedPort = listed[comboBox.getSelectedItemIndex()];
    explainIfEmpty();
}

void DeviceSelectComponent::explainIfEmpty()
{
    // Without a MIDI system nothing can be listed, whatever is plugged in: cables are not the cause.
    showWhetherListed (! listed.isEmpty(), MidiPortSystem::current().isAvailable() ? juce::String (
                                               "No Tevrak X controller found. Plug one in: it appears here.")
                                                                                   : MidiPortSystem::unavailableText());
}

void DeviceSelectComponent::selectionChanged() { selectedPort = listed[comboBox.getSelectedItemIndex()]; }

bool DeviceSelectComponent::mayConfirm()
{
    // A port that has gone may still carry the controller's words in its entry, so the name test
    // alone would let it through. An empty choice fails the first test.
    return isControllerPort (selectedPort) && ! ChooserDialog::isGoneName (selectedPort);
}
