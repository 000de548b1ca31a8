/*
 * Builds the panel once from the Surface placement tables, at fixed positions, and later only
 * rebinds it. Each button carries its placement's id in the "surfaceId" property, and bindControls
 * and buttonFor find their way by that tag. bindControls can run again whenever the engine's map
 * changes, without creating any component. Children added later lie in front, so the order of the
 * constructor's loops decides what covers what.
 */
#include "MixerSection.h"
#include "model/Corvex.h"
#include "model/Surface.h"
#include "resources/Artwork.h"

namespace
{
// The leading 0x70 is the alpha, about 44 percent, so the panel shows through a button that is on.
constexpr juce::uint32 onColour = 0x706655a8;
using Surface::Placement;
using Surface::sharedButtonId;

juce::Rectangle<int> boundsOf (const Placement& p) { return { p.x, p.y, p.w, p.h }; }
} // namespace

MixerSection::MixerSection (Corvex& e) : engine (e)
{
    const auto& buttonPlacements = Surface::buttonPlacements();
    const auto& pedalPlacements = Surface::pedalPlacements();
    const auto& disabledPlacements = Surface::disabledPlacements();
    const auto& unlabelled = Surface::unlabelledPlacements();

    // Legends go in before the buttons of their group, so that a button overlapping a legend lies
    // above it and gets the click.
    for (const auto& p : buttonPlacements)
        addLegend (p);

    keyboardPicture = std::make_unique<juce::ImageComponent> ("keyboardPicture");
    keyboardPicture->setImage (Artwork::keyboardImage (0), juce::RectanglePlacement::stretchToFit);
    // The first unlabelled placement is the keyboard's: picture and button share its bounds, with
    // the button in front. The table must not be empty, and the loop over the rest starts at 1 for
    // this reason.
    keyboardPicture->setBounds (boundsOf (unlabelled[0]));
    keyboardPicture->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*keyboardPicture);

    addButton (unlabelled[0].controlId, boundsOf (unlabelled[0]));

    for (const auto& p : pedalPlacements)
        addLegend (p);
    for (const auto& p : pedalPlacements)
        addButton (p.controlId, boundsOf (p));

    for (const auto& p : buttonPlacements)
    {
        auto& button = addButton (p.controlId, boundsOf (p));
        if (p.controlId == sharedButtonId)
        {
            sharedButton = &button;
            // The text comes from the static state, which may have been flipped on an earlier
            // surface.
            button.setButtonText (MappableButton::sharedButtonState == 0 ? "1" : "2");
        }
        // The shared button is left out of this test and stays enabled, whatever isSelectable says
        // of its id.
        if (p.controlId != sharedButtonId && ! Surface::isSelectable (p.controlId))
        {
            button.setEnabled (false);
            button.setInterceptsMouseClicks (false, false);
        }
    }

    for (size_t i = 1; i < unlabelled.size(); ++i)
        addButton (unlabelled[i].controlId, boundsOf (unlabelled[i]));

    for (const auto& p : disabledPlacements)
        addLegend (p);
    for (const auto& p : disabledPlacements)
    {
        auto& button = addButton (p.controlId, boundsOf (p));
        button.setEnabled (false);
        button.setInterceptsMouseClicks (false, false);
    }

    // Needs all the buttons in place, as it walks the whole array.
    bindControls();
    setSize (600, 400);
}

MixerSection::~MixerSection() = default;

MappableButton& MixerSection::addButton (int controlId, juce::Rectangle<int> bounds)
{
    // The array owns the button and stores a pointer to it, so the returned reference, and
    // sharedButton taken from it, stay good as more are added.
    auto* button = buttons.add (std::make_unique<MappableButton> (engine, "control" + juce::String (controlId)));
    button->getProperties().set ("surfaceId", controlId);
    button->setBounds (bounds);
    addAndMakeVisible (*button);
    return *button;
}

void MixerSection::addLegend (const Placement& placement)
{
    auto* label = legends.add (std::make_unique<juce::Label> (placement.legend, placement.legend));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // A pixel of air on each side, so that two legends that share a row never touch.
    label->setBorderSize ({ 0, 1, 0, 1 });
    const auto b = Surface::legendBoundsOf (placement);
    label->setBounds (b.x, b.y, b.w, b.h);
    // The text is laid out whole or not at all: never squeezed, never cut short.
    label->setMinimumHorizontalScale (1.0f);
    // Text, border and bounds must be set by now, because the fit is computed from all three.
    fitLegendFont (*label);
    addAndMakeVisible (*label);
}

void MixerSection::fitLegendFont (juce::Label& label)
{
    // As tall as the legend's box (a taller line loses the bottoms of "p" and "g"), and smaller
    // where the text would not fit its width: a long legend between two near ones.
    const auto room = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
    juce::Font font (room.getHeight(), juce::Font::plain);
    // For a room 60 wide and 12 high, a text 66 wide at height 12 shrinks in steps of 0.25 to
    // 10.75, where it is about 59 wide. Shrinking stops once the height is 6 or less, even if the
    // text is still too wide.
    while (font.getHeight() > 6.0f && font.getStringWidthFloat (label.getText()) > room.getWidth())
        font.setHeight (font.getHeight() - 0.25f);
    label.setFont (font);
}

void MixerSection::lookAndFeelChanged()
{
    // Widths depend on the typeface, which the program's look supplies.
    for (auto* label : legends)
        fitLegendFont (*label);
}

void MixerSection::bindControls()
{
    const auto map = engine.getCurrentMap();

    for (auto* button : buttons)
    {
        int id = button->getProperties()["surfaceId"];
        // The shared button's tag is no control number, so the state picks one: 1 gives 24, 0
        // gives 25. It must agree with flipSharedButton, or rebinding would switch the control.
        if (id == sharedButtonId)
            id = 25 - MappableButton::sharedButtonState;

        button->kind = Surface::kindOf (id);
        // Ids above numControls have no control behind them; 0 makes the button's tooltip empty.
        button->surfaceControl = id > numControls ? 0 : id;
        // Replaces the on colour that the button's own constructor set.
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
        if (id == 31)
        {
            // A fill with no alpha lets what lies beneath the button show.
            button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
            button->setAlpha (1.0f);
        }
        button->setControl (map.getControlById (id));
    }
}

juce::String MixerSection::getTooltip()
{
    const auto mouse = getMouseXYRelative();
    // Mouse position and button bounds are both relative to this component, so they compare
    // directly. Enabled buttons are skipped, as they receive the mouse and answer for themselves.
    for (auto* button : buttons)
        if (! button->isEnabled() && button->getBounds().contains (mouse))
            return button->getTooltip();
    return {};
}

MappableButton* MixerSection::buttonFor (int controlId) const
{
    // The tags never change with the state, so 24 and 25 lead to the same button whichever it is
    // bound to now. An id without a button gives nullptr.
    const int surfaceId = (controlId == 24 || controlId == 25) ? sharedButtonId : controlId;
    for (auto* button : buttons)
        if ((int) button->getProperties()["surfaceId"] == surfaceId)
            return button;
    return nullptr;
}

// The pointers are borrowed: the section still owns the buttons and deletes them with itself.
juce::Array<MappableButton*> MixerSection::getButtons() const
{
    juce::Array<MappableButton*> result;
    for (auto* b : buttons)
        result.add (b);
    return result;
}
