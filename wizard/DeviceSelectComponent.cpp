#include "DeviceSelectComponent.h"

#include "UpgradeTexts.h"
#include "ui/ChooserDialog.h"

namespace zelvor
{
DeviceSelectComponent::DeviceSelectComponent (const UnitChoice& choice, const UpgradeOptions& engineOptions)
    : juce::Component ("DeviceSelectComponent"), targetName (choice.targetName), productId (choice.productId),
      options (engineOptions), targetFound (choice.targetFound())
{
    listed = choice.names;
    ChooserDialog::showList (comboBox, { listed, choice.preselectedName() });
    selectedName = listed[comboBox.getSelectedItemIndex()];
    selectedIndex = comboBox.getSelectedItemIndex();
    ChooserDialog::addControls (*this, comboBox, okButton, cancelButton, this, this);
    ChooserDialog::styleEmptyNote (emptyNote);
    addChildComponent (emptyNote);
    showWhetherListed (choice.midiSystemAvailable);
    setSize (300, 200);
    startTimer (ChooserDialog::refreshIntervalMs);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::refresh()
{
    const auto choice = findUnits (productId, targetName);
    auto chosen = selectedName;
    // The unit looked for has just been plugged in: take it, unless the user chose already.
    if (! targetFound && ! userChose && choice.targetFound())
    {
        chosen = choice.preselectedName();
        targetFound = true;
    }
    listed = ChooserDialog::refreshBox (comboBox, listed, choice.names, chosen);
    selectedName = listed[comboBox.getSelectedItemIndex()];
    selectedIndex = comboBox.getSelectedItemIndex();
    showWhetherListed (choice.midiSystemAvailable);
}

void DeviceSelectComponent::showWhetherListed (bool midiSystemAvailable)
{
    emptyNote.setText (UpgradeTexts::emptyUnitListNote (midiSystemAvailable), juce::dontSendNotification);
    emptyNote.setVisible (listed.isEmpty());
    // With nothing to choose, OK does nothing: it is drawn so.
    okButton.setEnabled (! listed.isEmpty());
}

void DeviceSelectComponent::resized()
{
    ChooserDialog::layOut (*this, comboBox, okButton, cancelButton);
    ChooserDialog::placeEmptyNote (*this, emptyNote, comboBox, okButton);
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    userChose = true;
    selectedIndex = comboBox.getSelectedItemIndex();
    selectedName = listed[selectedIndex];
}

void DeviceSelectComponent::close (int modalResult)
{
    stopTimer();
    result = modalResult;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (modalResult);
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        close (0);
    else if (! ChooserDialog::isGoneName (selectedName) && isAcceptableUnit (selectedName, targetName, options))
        close (1);
}
} // namespace zelvor
