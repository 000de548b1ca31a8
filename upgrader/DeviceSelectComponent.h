#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zelvor
{
// The unit chooser: lists the MIDI output ports and preselects the unit the wizard is
// looking for, either by product or by a text its port name contains.
class DeviceSelectComponent final : public juce::Component,
                                    private juce::Button::Listener,
                                    private juce::ComboBox::Listener
{
public:
    DeviceSelectComponent (int productId, const juce::String& targetName);

    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::String targetName;
    int productId;
    juce::String selectedName;
    int selectedIndex = -1;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }

    // True when a target was found in autoMode, so OK has been clicked on the user's behalf.
    bool isOkPending() const noexcept { return okPending; }

    // The result the chooser closed with: 1 for OK, 0 for Cancel, -1 while open.
    int getResult() const noexcept { return result; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    int findTargetIndex() const;
    void close (int modalResult);

    juce::ComboBox comboBox;
    juce::TextButton cancelButton { "Cancel" }, okButton { "OK" };
    bool okPending = false;
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
} // namespace zelvor
