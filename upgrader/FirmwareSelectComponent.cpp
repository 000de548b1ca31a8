#include "FirmwareSelectComponent.h"
#include "FirmwareServer.h"
#include "UpgraderFlags.h"

namespace zelvor
{
FirmwareSelectComponent::FirmwareSelectComponent (const juce::ValueTree& tree) : firmwares (tree.createCopy())
{
    for (int i = 0; i < firmwares.getNumChildren(); ++i)
    {
        const auto entry = firmwares.getChild (i);
        comboBox.addItem (entry["name"].toString() + " V" + entry["version"].toString(), i + 1);
    }
    comboBox.setSelectedItemIndex (0, juce::dontSendNotification);

    addAndMakeVisible (comboBox);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (okButton);
    cancelButton.addListener (this);
    okButton.addListener (this);
    comboBox.addListener (this);
    setSize (300, 200);

    if (UpgraderFlags::autoMode)
    {
        okPending = true;
        okButton.triggerClick();
    }
}

FirmwareSelectComponent::~FirmwareSelectComponent()
{
    cancelButton.removeListener (this);
    okButton.removeListener (this);
    comboBox.removeListener (this);
}

void FirmwareSelectComponent::resized()
{
    comboBox.setBounds (8, getHeight() / 2 - 24, getWidth() - 16, 24);
    auto strip = getLocalBounds().removeFromBottom (30).translated (-10, -10);
    cancelButton.setBounds (strip.removeFromRight (100));
    okButton.setBounds (strip.removeFromRight (100));
}

juce::URL FirmwareSelectComponent::getDownloadUrl() const
{
    const int index = comboBox.getSelectedItemIndex();
    if (! juce::isPositiveAndBelow (index, firmwares.getNumChildren()))
        return {};

    // Entries that could lead elsewhere never reach the chooser; checked again all the same.
    const auto fw = firmwares.getChild (index)["fw"].toString();
    if (! isSafeFirmwarePath (fw))
        return {};
    return juce::URL (firmwareServerBaseUrl() + fw);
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
