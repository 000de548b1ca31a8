#include "MappableButton.h"
#include "model/ControlEdits.h"
#include "model/ControlMatch.h"
#include "model/Corvex.h"

MappableButton::MappableButton (Corvex& e, const juce::String& name) : juce::TextButton (name), engine (e)
{
    setButtonText ({}); // the picture says what the control is
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffadff2f));
}

void MappableButton::setControl (const juce::ValueTree& control)
{
    controlNumber = control[MapIds::id];
    controlTree = control;
    auto& tree = const_cast<juce::ValueTree&> (control);

    typeValue.referTo (tree.getPropertyAsValue (MapIds::type, nullptr));
    channelValue.referTo (tree.getPropertyAsValue (MapIds::chan, nullptr));

    if (isKeyboard (controlNumber))
    {
        octaveValue.referTo (tree.getPropertyAsValue (MapIds::octave, nullptr));
        transpositionValue.referTo (tree.getPropertyAsValue (MapIds::transposition, nullptr));
        curveValue.referTo (tree.getPropertyAsValue (MapIds::curve, nullptr));
        return;
    }

    valueValue.referTo (tree.getPropertyAsValue (MapIds::value, nullptr));
    if (controlNumber == ControlId::sustainPedal)
        sustainValue.referTo (tree.getPropertyAsValue (MapIds::sustain, nullptr));
    if (hasClockwise (controlNumber))
        clockwiseValue.referTo (tree.getPropertyAsValue (MapIds::clockwise, nullptr));
}

juce::String MappableButton::getTooltip()
{
    // The buttons without a control stand for none.
    if (surfaceControl < 1 || surfaceControl > numControls)
        return {};
    return ControlMatch::summaryOf (surfaceControl, currentMode(), engine.getImage());
}

int MappableButton::getTypeCode() const { return typeCodeFromIndex (typeIndexFromName (typeValue.toString())); }

int MappableButton::currentMode() const { return engine.getCurrentMode(); }

void MappableButton::setChannel (int channel)
{
    ControlEdits::setChannel (controlTree, currentMode(), channel, engine.getImage());
}

void MappableButton::setCurve (int curve) { ControlEdits::setCurve (controlTree, curve, engine.getImage()); }

void MappableButton::setOctave (int octaveCode)
{
    ControlEdits::setOctave (controlTree, octaveCode, engine.getImage());
}

void MappableButton::setTransposition (int listIndex)
{
    ControlEdits::setTransposition (controlTree, listIndex + 4, engine.getImage());
}

void MappableButton::setType (int typeCode)
{
    ControlEdits::setType (controlTree, currentMode(), typeCode, engine.getImage());
}

void MappableButton::setValue (int value)
{
    ControlEdits::setValue (controlTree, currentMode(), value, engine.getImage());
}

void MappableButton::setSustain (int byLoosening)
{
    ControlEdits::setSustain (controlTree, byLoosening, engine.getImage());
}

void MappableButton::setClockwise (int reversed)
{
    ControlEdits::setClockwise (controlTree, currentMode(), reversed, engine.getImage());
}

void MappableButton::flipSharedButton (const ModeMap& map)
{
    sharedButtonState = sharedButtonState == 0 ? 1 : 0;
    setButtonText (sharedButtonState == 0 ? "1" : "2");
    surfaceControl = sharedButtonState == 0 ? ControlId::sharedTransportOff : ControlId::sharedTransportOn;
    setControl (map.getControlById (surfaceControl));
}

int MapComboBox::selectedValue() const
{
    const int index = getSelectedItemIndex();
    return juce::isPositiveAndBelow (index, values.size()) ? values[index] : 0;
}

CtModeComboBox::CtModeComboBox (const Corvex& engine)
{
    for (int i = 0; i < numDawModes; ++i)
        if (dawModeDisplayName (i).isNotEmpty())
            addItem (dawModeListEntry (i), i + 1);

    setSelectedItemIndex (engine.getCurrentMode(), juce::dontSendNotification);
}
