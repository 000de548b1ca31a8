#pragma once

#include "MappableButton.h"
#include "model/Surface.h"

// The picture of the controller's top panel, with one clickable button where each
// mappable control sits and the legends printed on the hardware.
class MixerSection final : public juce::Component,
                           public juce::TooltipClient
{
public:
    // Its buttons edit this engine, which outlives it.
    explicit MixerSection (Corvex& engine);
    ~MixerSection() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void lookAndFeelChanged() override;
    // A disabled button lets the mouse through to the surface, which tells its tooltip.
    juce::String getTooltip() override;

    // Binds every button to its control in the engine's current map.
    void bindControls();

    juce::ImageComponent& getKeyboardPicture() noexcept { return *keyboardPicture; }
    // The button placed for a control (the shared button answers for 24 and 25), bound or not.
    MappableButton* buttonFor (int controlId) const;
    MappableButton& getSharedButton() noexcept { return *sharedButton; }
    juce::Array<MappableButton*> getButtons() const;

private:
    MappableButton& addButton (int controlId, juce::Rectangle<int> bounds);
    void addLegend (const Surface::Placement&);
    static void fitLegendFont (juce::Label&);

    Corvex& engine;
    std::unique_ptr<juce::ImageComponent> keyboardPicture;
    juce::OwnedArray<MappableButton> buttons;
    juce::OwnedArray<juce::Label> legends;
    MappableButton* sharedButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerSection)
};
