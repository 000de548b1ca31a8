/*
 * Lists the catalogue's firmware versions and turns the chosen row into a download address. Rows
 * are added in the order of the tree's children, and getDownloadUrl relies on that order to find
 * the entry from the selected index.
 */
#include "FirmwareSelectComponent.h"
#include "FirmwareServer.h"
#include "UpgraderFlags.h"

#include "ui/ChooserDialog.h"

namespace zelvor
{
// A ValueTree refers to shared data, so a deep copy keeps later changes to the caller's tree from
// shifting the rows.
FirmwareSelectComponent::FirmwareSelectComponent (const juce::ValueTree& tree) : firmwares (tree.createCopy())
{
    for (int i = 0; i < firmwares.getNumChildren(); ++i)
    {
        const auto entry = firmwares.getChild (i);
        // Item ids start at 1 because a ComboBox keeps 0 for no selection.
        comboBox.addItem (entry["name"].toString() + " V" + entry["version"].toString(), i + 1);
    }
    comboBox.setSelectedItemIndex (0, juce::dontSendNotification);

    ChooserDialog::addControls (*this, comboBox, okButton, cancelButton, this, this);
    setSize (300, 200);

    if (UpgraderFlags::autoMode)
    {
        okPending = true;
        // The click is posted, not run here, so it arrives after the constructor has finished.
        okButton.triggerClick();
    }
}

void FirmwareSelectComponent::resized() { ChooserDialog::layOut (*this, comboBox, okButton, cancelButton); }

juce::URL FirmwareSelectComponent::getDownloadUrl() const
{
    const int index = comboBox.getSelectedItemIndex();
    if (! juce::isPositiveAndBelow (index, firmwares.getNumChildren()))
        return {};

    // Entries that could lead elsewhere never reach the chooser; checked again all the same.
    return firmwareDownloadUrl (firmwares.getChild (index));
}

void FirmwareSelectComponent::close (int modalResult)
{
    result = modalResult;
    okPending = false;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (modalResult);
}

void FirmwareSelectComponent::buttonClicked (juce::Button* button) { close (button == &okButton ? 1 : 0); }
} // namespace zelvor
