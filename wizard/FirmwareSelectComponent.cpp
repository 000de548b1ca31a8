/*
 * Fills the version list, preselects its first line and ends the surrounding dialog with 1 for OK
 * or 0 for Cancel.
 */
#include "FirmwareSelectComponent.h"

#include "ui/ChooserDialog.h"

namespace zelvor
{
FirmwareSelectComponent::FirmwareSelectComponent (const juce::StringArray& versions)
{
    // Item ids start at 1 because JUCE reserves 0 for no selection; indexes still start at 0.
    comboBox.addItemList (versions, 1);
    comboBox.setSelectedItemIndex (0, juce::dontSendNotification);

    ChooserDialog::addControls (*this, comboBox, okButton, cancelButton, this, this);
    setSize (300, 200);
}

void FirmwareSelectComponent::resized() { ChooserDialog::layOut (*this, comboBox, okButton, cancelButton); }

void FirmwareSelectComponent::close (int modalResult)
{
    result = modalResult;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (modalResult);
}

void FirmwareSelectComponent::buttonClicked (juce::Button* button) { close (button == &okButton ? 1 : 0); }
} // namespace zelvor
