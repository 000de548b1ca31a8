/*
 * Ties a button to the value tree of one control and turns its setters into edits. Reads go
 * through Value objects that refer to the tree's properties, so they follow whatever changes the
 * tree. The setters all end in apply, which hands the tree, the current mode and the device image
 * to the model together. The combo boxes at the end translate between list positions and numbers.
 */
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
    // A ValueTree is a handle to shared data, so dropping the const here reaches the same node the
    // map holds; getPropertyAsValue cannot be called on a const tree.
    auto& tree = const_cast<juce::ValueTree&> (control);

    typeValue.referTo (tree.getPropertyAsValue (MapIds::type, nullptr));
    channelValue.referTo (tree.getPropertyAsValue (MapIds::chan, nullptr));

    // The keyboard has these three settings in place of a value, sustain and direction, so it
    // returns before those are bound.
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
    // Asks by surfaceControl rather than controlNumber, so a control that the map leaves out is
    // still described.
    return ControlMatch::summaryOf (surfaceControl, currentMode(), engine.getImage());
}

// The tree stores the type as a name, so the code is found in two steps: name to list index, index
// to code.
int MappableButton::getTypeCode() const { return typeCodeFromIndex (typeIndexFromName (typeValue.toString())); }

int MappableButton::currentMode() const { return engine.getCurrentMode(); }

void MappableButton::apply (ControlEdits::Edit edit)
{
    ControlEdits::set (controlTree, currentMode(), edit, engine.getImage());
}

void MappableButton::setChannel (int channel) { apply ({ ControlEdits::Setting::channel, channel }); }
void MappableButton::setCurve (int curve) { apply ({ ControlEdits::Setting::curve, curve }); }
void MappableButton::setOctave (int octaveCode) { apply ({ ControlEdits::Setting::octave, octaveCode }); }
void MappableButton::setTransposition (int listIndex)
{
    // The one setter that takes a list position: it is turned into the stored code here, while the
    // others pass their number on as it is.
    apply ({ ControlEdits::Setting::transposition, shiftCodeOf (listIndex) });
}
void MappableButton::setType (int typeCode) { apply ({ ControlEdits::Setting::type, typeCode }); }
void MappableButton::setValue (int value) { apply ({ ControlEdits::Setting::value, value }); }
void MappableButton::setSustain (int byLoosening) { apply ({ ControlEdits::Setting::sustain, byLoosening }); }
void MappableButton::setClockwise (int reversed) { apply ({ ControlEdits::Setting::clockwise, reversed }); }

void MappableButton::flipSharedButton (const ModeMap& map)
{
    // The state is static, so it outlives this button and a surface built later starts from it.
    // From state 1 a flip gives state 0, text "1" and sharedTransportOff; the next flip goes back.
    // surfaceControl is set first because the map lookup uses it.
    sharedButtonState = sharedButtonState == 0 ? 1 : 0;
    setButtonText (sharedButtonState == 0 ? "1" : "2");
    surfaceControl = sharedButtonState == 0 ? ControlId::sharedTransportOff : ControlId::sharedTransportOn;
    setControl (map.getControlById (surfaceControl));
}

int MapComboBox::selectedValue() const
{
    const int index = getSelectedItemIndex();
    // No selection gives index -1, and an index past the end of values is caught too; both answer
    // 0.
    return juce::isPositiveAndBelow (index, values.size()) ? values[index] : 0;
}

CtModeComboBox::CtModeComboBox (const Corvex& engine)
{
    // Item ids start at 1 because a ComboBox keeps id 0 for "nothing selected".
    for (int i = 0; i < numDawModes; ++i)
        if (dawModeDisplayName (i).isNotEmpty())
            addItem (dawModeListEntry (i), i + 1);

    setSelectedItemIndex (engine.getCurrentMode(), juce::dontSendNotification);
}
