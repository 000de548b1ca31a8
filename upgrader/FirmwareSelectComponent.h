/*
 * Declares a chooser that shows firmware versions in a combo box and reports through its result
 * and the dialog's modal state how it was closed. The selected row stays readable afterwards, so
 * the download address can be fetched once the result is 1.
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
    explicit FirmwareSelectComponent (const juce::ValueTree& firmwares);

    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::URL getDownloadUrl() const;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    int getResult() const noexcept { return result; }
    bool isOkPending() const noexcept { return okPending; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void close (int modalResult);

    // Child i belongs to combo box row i, so the two must stay in step.
    juce::ValueTree firmwares;
    juce::ComboBox comboBox;
    juce::TextButton cancelButton { "Cancel" }, okButton { "OK" };
    // Stays -1 until a button closes the chooser.
    int result = -1;
    // Set in auto mode when OK is triggered, cleared by close.
    bool okPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareSelectComponent)
};
} // namespace zelvor
