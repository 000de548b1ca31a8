#include "MixerSection.h"
#include "model/Corvex.h"
#include "resources/Artwork.h"

namespace
{
constexpr juce::uint32 onColour = 0x706655a8;
constexpr int sharedButtonId = -24; // bound to 24 or 25 by state

struct Placement
{
    int controlId;
    const char* legend; // null: none
    int x, y, w, h;
};

// Buttons of the button kind, in the order their legends are created.
const Placement buttonPlacements[] = {
    { 1, "Flip", 67, 94, 25, 25 },     { 2, "R", 177, 54, 25, 25 },
    { 3, "W", 208, 54, 25, 25 },       { 4, "<<", 146, 92, 25, 25 },
    { 5, ">>", 177, 92, 25, 25 },      { 6, "Loop", 208, 92, 25, 25 },
    { 7, "Stop", 146, 130, 25, 25 },   { 8, "Play", 177, 130, 25, 25 },
    { 9, "Rec", 208, 130, 25, 25 },    { 10, "1<", 36, 135, 25, 25 },
    { 11, "REC", 67, 135, 25, 25 },    { 12, ">1", 36, 173, 25, 25 },
    { 13, "SOLO", 67, 173, 25, 25 },   { 14, "<<8", 36, 214, 25, 25 },
    { 15, "MUTE", 67, 214, 25, 25 },   { 16, "8>>", 36, 252, 25, 25 },
    { 19, "Prog", 208, 17, 25, 25 },   { 20, "Jog", 146, 17, 25, 25 },
    { 23, "Master", 67, 252, 25, 25 }, { sharedButtonId, "Pan", 146, 54, 25, 25 },
};

const Placement pedalPlacements[] = {
    { 32, "Sus", 704, 240, 30, 28 },
    { 33, "Expr", 818, 240, 30, 28 },
    { 34, "Pitch", 147, 222, 19, 49 },
    { 35, "Mod", 212, 222, 19, 49 },
};

const Placement disabledPlacements[] = {
    { 41, "Tran", 146, 179, 25, 25 },
    { 42, "<Oct", 178, 179, 25, 25 },
    { 43, "ave>", 207, 179, 25, 25 },
};

// The kind the surface gives each button: the Master button counts as a button, and the
// three disabled buttons without a control get none.
int surfaceKind (int id)
{
    if (id > 40)
        return -1;
    const auto kind = kindOfControl (id);
    return kind == noKind ? (int) button : (int) kind;
}

juce::Rectangle<int> boundsOf (const Placement& p) { return { p.x, p.y, p.w, p.h }; }
} // namespace

MixerSection::MixerSection()
{
    for (const auto& p : buttonPlacements)
        addLegend (p.legend, boundsOf (p));

    keyboardPicture = std::make_unique<juce::ImageComponent> ("keyboardPicture");
    keyboardPicture->setImage (Artwork::keyboardImage (0), juce::RectanglePlacement::stretchToFit);
    keyboardPicture->setBounds (257, 59, 675, 174);
    keyboardPicture->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*keyboardPicture);

    addButton (31, { 257, 59, 675, 174 });

    for (const auto& p : pedalPlacements)
        addLegend (p.legend, boundsOf (p));
    for (const auto& p : pedalPlacements)
        addButton (p.controlId, boundsOf (p));

    for (const auto& p : buttonPlacements)
    {
        auto& button = addButton (p.controlId, boundsOf (p));
        if (p.controlId == sharedButtonId)
        {
            sharedButton = &button;
            button.setButtonText (MappableButton::sharedButtonState == 0 ? "1" : "2");
        }
        if (p.controlId == 23)
        {
            button.setEnabled (false);
            button.setInterceptsMouseClicks (false, false);
        }
    }

    addButton (17, { 64, 51, 76, 37 });
    addButton (18, { 64, 13, 76, 39 });
    addButton (21, { 108, 102, 18, 175 });

    for (const auto& p : disabledPlacements)
        addLegend (p.legend, boundsOf (p));
    for (const auto& p : disabledPlacements)
    {
        auto& button = addButton (p.controlId, boundsOf (p));
        button.setEnabled (false);
        button.setInterceptsMouseClicks (false, false);
    }

    bindControls();
    setSize (600, 400);
}

MixerSection::~MixerSection() = default;

MappableButton& MixerSection::addButton (int controlId, juce::Rectangle<int> bounds)
{
    auto* button = buttons.add (std::make_unique<MappableButton> ("control" + juce::String (controlId)));
    button->getProperties().set ("surfaceId", controlId);
    button->setBounds (bounds);
    addAndMakeVisible (*button);
    return *button;
}

void MixerSection::addLegend (const juce::String& text, juce::Rectangle<int> b)
{
    auto* label = legends.add (std::make_unique<juce::Label> (text, text));
    label->setFont (juce::Font (15.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setBorderSize ({}); // the whole 40 pixels for the text: "Master" reads in full
    label->setBounds ((b.getX() + b.getRight()) / 2 - 20, b.getBottom() - 1, 40, 13);
    addAndMakeVisible (*label);
}

void MixerSection::bindControls()
{
    const auto* engine = Corvex::getInstance();
    if (engine == nullptr)
        return;
    const auto map = engine->getCurrentMap();

    for (auto* button : buttons)
    {
        int id = button->getProperties()["surfaceId"];
        if (id == sharedButtonId)
            id = 25 - MappableButton::sharedButtonState;

        button->kind = surfaceKind (id);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
        if (id == 31)
        {
            button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
            button->setAlpha (1.0f);
        }
        button->setControl (map.getControlById (id));
    }
}

MappableButton* MixerSection::buttonFor (int controlId) const
{
    const int surfaceId = (controlId == 24 || controlId == 25) ? sharedButtonId : controlId;
    for (auto* button : buttons)
        if ((int) button->getProperties()["surfaceId"] == surfaceId)
            return button;
    return nullptr;
}

juce::Array<MappableButton*> MixerSection::getButtons() const
{
    juce::Array<MappableButton*> result;
    for (auto* b : buttons)
        result.add (b);
    return result;
}
