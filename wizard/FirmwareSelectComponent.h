/*
 * Declares a chooser whose answer is a position in the list of versions it was built with. The
 * caller runs it modally and reads getSelectedIndex() after a result of 1.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zelvor
{
// The version chooser: one line per catalogue entry, "name Vversion".
class FirmwareSelectComponent final : public juce::Component,
                                      private juce::Button::Listener,
                                      private juce::ComboBox::Listener
{
public:
    explicit FirmwareSelectComponent (const juce::StringArray& versions);

    void resized() override;
    void paint (juce::Graphics&) override {}

    // Read straight from the box, -1 when nothing is selected; this is why comboBoxChanged() has
    // nothing to do.
    int getSelectedIndex() const { return comboBox.getSelectedItemIndex(); }

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    int getResult() const noexcept { return result; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void close (int modalResult);

    juce::ComboBox comboBox;
    juce::TextButton cancelButton { "Cancel" }, okButton { "OK" };
    // Stays -1 while open; close() sets 1 for OK or 0 for Cancel.
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareSelectComponent)
};
} // namespace zelvor
