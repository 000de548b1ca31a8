/*
 * Lets the user pick the MIDI output a controller is connected to. The list holds only ports whose
 * names pass isControllerPort, and selectedPort follows the box so that a refresh can keep the
 * choice. The dialog ends with 1 for connect and 0 for cancel.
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
    return (name.containsIgnoreCase ("Tevrak") && name.containsIgnoreCase ("X"))
           || (name.containsIgnoreCase ("zelvor") && name.containsIgnoreCase ("midi"));
}

juce::StringArray listControllerPorts()
{
    juce::StringArray result;
    for (const auto& name : MidiPortSystem::current().getOutputNames())
        if (name.isNotEmpty() && ! result.contains (name, true) && isControllerPort (name))
            result.add (name);
    return result;
}

DeviceSelectComponent::DeviceSelectComponent() : juce::Component ("DeviceSelectComponent")
{
    // Item ids start at 1 because ComboBox keeps 0 for "nothing selected".
    comboBox.addItemList (listControllerPorts(), 1);
    comboBox.setSelectedItemIndex (0, juce::dontSendNotification);
    // Set by hand, since the selection above sends no notification.
    selectedPort = comboBox.getText();
    ChooserDialog::addControls (*this, comboBox, connectButton, cancelButton, this, this);
    setSize (300, 200);
    startTimer (ChooserDialog::refreshIntervalMs);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::refresh()
{
    ChooserDialog::refreshBox (comboBox, listControllerPorts(), selectedPort);
    selectedPort = comboBox.getText();
}

void DeviceSelectComponent::resized() { ChooserDialog::layOut (*this, comboBox, connectButton, cancelButton); }

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*) { selectedPort = comboBox.getText(); }

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();
    if (button == &cancelButton)
    {
        if (dialog != nullptr)
            dialog->exitModalState (0);
    }
    else if (isControllerPort (comboBox.getText()) && ! ChooserDialog::isGoneName (comboBox.getText())
             && dialog != nullptr)
    {
        // Reached only for a controller port that is still there; any other click on connect
        // leaves the dialog open.
        dialog->exitModalState (1);
    }
}
