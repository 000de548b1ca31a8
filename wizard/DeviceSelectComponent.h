#pragma once

#include "upgrader/UnitChoice.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace zelvor
{
// The unit chooser: lists the MIDI output ports and preselects the unit the wizard is
// looking for, either by product or by a text its port name contains. While open it looks
// at the ports about once a second, so that a unit plugged in meanwhile shows up.
class DeviceSelectComponent final : public juce::Component,
                                    private juce::Button::Listener,
                                    private juce::ComboBox::Listener,
                                    private juce::Timer
{
public:
    // The options are the engine's, which outlives the chooser.
    DeviceSelectComponent (const UnitChoice& choice, const UpgradeOptions& options);
    ~DeviceSelectComponent() override;

    void resized() override;
    void paint (juce::Graphics&) override {}

    // Looks at the ports again: keeps the chosen entry, shows a chosen port that has
    // gone as gone, and takes the unit looked for when it has just appeared.
    void refresh();

    juce::String targetName;
    int productId;
    juce::String selectedName;
    int selectedIndex = -1;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    const juce::Label& getEmptyNote() const noexcept { return emptyNote; }

    // The result the chooser closed with: 1 for OK, 0 for Cancel, -1 while open.
    int getResult() const noexcept { return result; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override { refresh(); }
    void close (int modalResult);
    void showWhetherListed (bool midiSystemAvailable);

    const UpgradeOptions& options;
    juce::ComboBox comboBox;
    juce::StringArray listed; // the port each entry of the box stands for
    juce::TextButton cancelButton { "Cancel" }, okButton { "OK" };
    juce::Label emptyNote; // what an empty list means, and what to do about it
    bool targetFound = false, userChose = false;
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
} // namespace zelvor
