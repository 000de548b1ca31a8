/*
 * Offers the units found on the MIDI ports and keeps the list current while the chooser is open.
 * Each refresh looks the units up again, decides which name should stay selected and hands both to
 * showNames, which fills the combo box and records the selection. A target that turns up late is
 * selected once, and only while the user has not picked an entry.
 */
#include "DeviceSelectComponent.h"

#include "ui/ChooserDialog.h"

namespace zelvor
{
DeviceSelectComponent::DeviceSelectComponent (const UnitChoice& choice)
    : juce::Component ("DeviceSelectComponent"), targetName (choice.targetName), productId (choice.productId),
      targetFound (choice.targetFound())
{
    showNames (choice.names, choice.preselectedName());
    ChooserDialog::addControls (*this, comboBox, okButton, cancelButton, this, this);
    setSize (300, 200);
    startTimer (1000);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::showNames (const juce::StringArray& names, const juce::String& toSelect)
{
    if (names != shownNames)
    {
        shownNames = names;
        comboBox.clear (juce::dontSendNotification);
        comboBox.addItemList (names, 1);
    }
    const int index = names.indexOf (toSelect);
    // A name that is not in the list has index -1, which becomes 0, the first entry.
    comboBox.setSelectedItemIndex (juce::jmax (0, index), juce::dontSendNotification);
    selectedName = comboBox.getText();
    selectedIndex = comboBox.getSelectedItemIndex();
}

void DeviceSelectComponent::refresh()
{
    auto choice = findUnits (productId, targetName);
    auto names = choice.names;
    auto wanted = selectedName;

    if (! targetFound && ! userChose && choice.targetFound())
    {
        wanted = choice.preselectedName();
        targetFound = true;
    }
    else if (wanted.isNotEmpty())
    {
        // A chosen port that has gone stays chosen, marked, rather than another taking its place.
        const auto suffix = goneName ({});
        // The mark is taken off first, so a port that is still gone is not marked twice and one
        // that has come back gets its plain name again.
        const auto chosen = wanted.endsWith (suffix) ? wanted.dropLastCharacters (suffix.length()) : wanted;
        wanted = chosen;
        if (! names.contains (chosen))
        {
            wanted = goneName (chosen);
            // The marked name takes its old row: with A, B, C shown and B gone, A, C becomes A,
            // marked B, C.
            names.insert (juce::jmax (0, shownNames.indexOf (selectedName)), wanted);
        }
    }
    showNames (names, wanted);
}

void DeviceSelectComponent::resized() { ChooserDialog::layOut (*this, comboBox, okButton, cancelButton); }

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    userChose = true;
    selectedIndex = comboBox.getSelectedItemIndex();
    selectedName = comboBox.getText();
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
    // OK on an entry that isAcceptableUnit refuses does nothing, and the chooser stays open.
    if (button == &cancelButton)
        close (0);
    else if (isAcceptableUnit (comboBox.getText(), targetName))
        close (1);
}
} // namespace zelvor
