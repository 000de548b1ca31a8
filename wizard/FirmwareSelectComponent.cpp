#include "FirmwareSelectComponent.h"

namespace zelvor
{
FirmwareSelectComponent::FirmwareSelectComponent (const juce::StringArray& versions)
    : ChooserComponent ({}, "OK", EmptyList::neverShown)
{
    comboBox.addItemList (versions, 1);
    comboBox.setSelectedItemIndex (0, juce::dontSendNotification);
}
} // namespace zelvor
