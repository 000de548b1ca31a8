#include "DeviceSelectComponent.h"
#include "PortFunctions.h"
#include "UpgraderFlags.h"
#include "WaitMs.h"
#include "WizardDialogs.h"

#include "ui/ChooserDialog.h"

namespace zelvor
{
DeviceSelectComponent::DeviceSelectComponent (int product, const juce::String& target)
    : juce::Component ("DeviceSelectComponent"), targetName (target), productId (product)
{
    comboBox.addItemList (listMidiPortDisplayNames (true, true, true), 1);

    // The unit may still be re-appearing under its new port name: look a few times.
    int index = -1;
    for (int attempt = 0; attempt < 3 && index < 0; ++attempt)
    {
        index = findTargetIndex();
        if (index < 0)
            for (int i = 0; i < 3; ++i)
                waitMs (50);
    }

    if (index >= 0)
    {
        comboBox.setSelectedItemIndex (index, juce::dontSendNotification);
    }
    else
    {
        WizardDialogs::current().showMessage (juce::MessageBoxIconType::NoIcon, {},
                                              "Warning: Cannot find target unit!");
        comboBox.setSelectedItemIndex (0, juce::dontSendNotification);
    }

    selectedName = comboBox.getText();
    ChooserDialog::addControls (*this, comboBox, okButton, cancelButton, this, this);
    setSize (300, 200);

    if (index >= 0 && UpgraderFlags::autoMode)
    {
        okPending = true;
        okButton.triggerClick();
    }
}

int DeviceSelectComponent::findTargetIndex() const
{
    if (targetName.isEmpty())
    {
        const int counts = countUpgradeAndProductPorts (productId, 16);
        if (counts / 16 == 0 && counts % 16 > 0)
        {
            const auto names = listMidiPortDisplayNames (true, true, true);
            return names.indexOf (firstPortOfProduct (productId, names));
        }
        // A unit left alone in upgrade mode (a transfer cut short, a power cut) is the one
        // to choose, so that Connect can bring it back.
        if (counts == 16)
            return indexOfPortContaining (upgradePortText, true);
        return -1;
    }

    if (countPortsContaining (targetName, true) == 1)
        return indexOfPortContaining (targetName, true);
    return -1;
}

void DeviceSelectComponent::resized() { ChooserDialog::layOut (*this, comboBox, okButton, cancelButton); }

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    selectedIndex = listMidiPortDisplayNames (true, true, true).indexOf (comboBox.getText());
    selectedName = comboBox.getText();
}

void DeviceSelectComponent::close (int modalResult)
{
    result = modalResult;
    okPending = false;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (modalResult);
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        close (0);
        return;
    }

    const auto name = portNameFromDisplayName (comboBox.getText());
    const bool acceptable = targetName.isEmpty()
                                ? (isUsablePort (name, true, UpgraderFlags::testMode) || isUpgradePortName (name))
                                : isUpgradePort (name);
    if (acceptable)
        close (1);
}
} // namespace zelvor
