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
    listed = listControllerPorts();
    ChooserDialog::showList (comboBox, { listed, listed[0] });
    selectedPort = listed[comboBox.getSelectedItemIndex()];
    ChooserDialog::addControls (*this, comboBox, connectButton, cancelButton, this, this);
    ChooserDialog::styleEmptyNote (emptyNote);
    addChildComponent (emptyNote);
    showWhetherListed();
    setSize (300, 200);
    startTimer (ChooserDialog::refreshIntervalMs);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::refresh()
{
    listed = ChooserDialog::refreshBox (comboBox, listed, listControllerPorts(), selectedPort);
    selectedPort = listed[comboBox.getSelectedItemIndex()];
    showWhetherListed();
}

void DeviceSelectComponent::showWhetherListed()
{
    // Without a MIDI system nothing can be listed, whatever is plugged in: cables are not the cause.
    if (listed.isEmpty())
        emptyNote.setText (MidiPortSystem::current().isAvailable() ? noControllerNote
                                                                   : MidiPortSystem::unavailableText(),
                           juce::dontSendNotification);
    emptyNote.setVisible (listed.isEmpty());
    // With nothing to connect to, Connect does nothing: it is drawn so.
    connectButton.setEnabled (! listed.isEmpty());
}

void DeviceSelectComponent::resized()
{
    ChooserDialog::layOut (*this, comboBox, connectButton, cancelButton);
    ChooserDialog::placeEmptyNote (*this, emptyNote, comboBox, connectButton);
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    selectedPort = listed[comboBox.getSelectedItemIndex()];
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();
    if (button == &cancelButton)
    {
        if (dialog != nullptr)
            dialog->exitModalState (0);
    }
    else if (isControllerPort (selectedPort) && ! ChooserDialog::isGoneName (selectedPort) && dialog != nullptr)
    {
        dialog->exitModalState (1);
    }
}
