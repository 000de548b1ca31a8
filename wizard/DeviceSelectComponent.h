#pragma once

#include "upgrader/UnitChoice.h"
#include "ui/ChooserComponent.h"

namespace zelvor
{
// The unit chooser: lists the MIDI output ports and preselects the unit the wizard is
// looking for, either by product or by a text its port name contains. While open it looks
// at the ports about once a second, so that a unit plugged in meanwhile shows up.
class DeviceSelectComponent final : public ChooserComponent,
                                    private juce::Timer
{
public:
    // The options are the engine's, which outlives the chooser.
    DeviceSelectComponent (const UnitChoice& choice, const UpgradeOptions& options);
    ~DeviceSelectComponent() override;

    // Looks at the ports again: keeps the chosen entry, shows a chosen port that has
    // gone as gone, and takes the unit looked for when it has just appeared.
    void refresh();

    juce::String targetName;
    int productId;
    juce::String selectedName;
    int selectedIndex = -1;

    juce::TextButton& getOkButton() noexcept { return getConfirmButton(); }

private:
    bool mayConfirm() override;
    void selectionChanged() override;
    void closing() override { stopTimer(); }
    void timerCallback() override { refresh(); }
    void explainIfEmpty (bool midiSystemAvailable);

    const UpgradeOptions& options;
    juce::StringArray listed; // the port each entry of the box stands for
    bool targetFound = false, userChose = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
} // namespace zelvor
