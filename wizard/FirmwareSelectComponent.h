#pragma once

#include "ui/ChooserComponent.h"

namespace zelvor
{
// The version chooser: one line per catalogue entry, "name Vversion".
class FirmwareSelectComponent final : public ChooserComponent
{
public:
    explicit FirmwareSelectComponent (const juce::StringArray& versions);

    // Read straight from the box, -1 when nothing is selected; this is why comboBoxChanged() has
    // nothing to do.
    int getSelectedIndex() const { return comboBox.getSelectedItemIndex(); }

    juce::TextButton& getOkButton() noexcept { return getConfirmButton(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareSelectComponent)
};
} // namespace zelvor
