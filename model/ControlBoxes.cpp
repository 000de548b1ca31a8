/*
 * Works out what four boxes (type, channel, value and option) show for one control, and turns a
 * pick in one of them back into an edit. forControl reads the control's tree and the device image
 * and fills in captions, editable flags, entries and selections. editFor goes the other way: from
 * a box, a control and a picked item it names the setting and its new value, leaving the change
 * itself to others. The two must agree on the order of entries, since a pick arrives as a position
 * in the list. The keyboard reuses the same boxes for curve, octave and transposition.
 */
#include "ControlBoxes.h"
#include "FunctionLabels.h"

namespace ControlBoxes
{
juce::String shiftText (int index)
{
    // Position 4 is no shift: 0 gives "-4", 4 gives "0" and 12 gives "+8". Only the plus needs
    // adding, as a negative number brings its own sign.
    const int shift = index - 4;
    return shift > 0 ? "+" + juce::String (shift) : juce::String (shift);
}

namespace
{
int typePosition (int typeCode)
{
    for (int i = 0; i < numMessageTypes; ++i)
        if (messageTypes[i].code == typeCode)
            return i;
    // As a selection, -1 shows nothing.
    return -1;
}

void addShiftEntries (Box& box)
{
    // Thirteen entries run from -4 to +8; editFor passes the picked position to shiftCodeOf, so
    // their order matters.
    for (int i = 0; i < 13; ++i)
        box.entries.add (shiftText (i));
}
} // namespace

std::optional<ControlEdits::Edit> editFor (Which box, int id, int itemId, int selectedValue)
{
    using ControlEdits::Setting;
    // Item ids count from 1, so 0 or less is no pick and gives no edit.
    if (itemId <= 0)
        return {};
    const int index = itemId - 1;
    switch (box)
    {
        case Which::type:
            if (isKeyboard (id))
                return ControlEdits::Edit { Setting::curve, index };
            // An index past the last type is pulled back to the last one.
            return ControlEdits::Edit { Setting::type,
                                        typeCodeFromIndex (juce::jlimit (0, numMessageTypes - 1, index)) };
        // Channels count from 1 as item ids do, so item 5 is channel 5 and index would be one too
        // low.
        case Which::channel: return ControlEdits::Edit { Setting::channel, itemId };
        case Which::value:
            if (isKeyboard (id))
                return ControlEdits::Edit { Setting::octave, shiftCodeOf (index) };
            // A position in the value list need not be the value, so the value behind the entry is
            // used instead of index.
            return ControlEdits::Edit { Setting::value, selectedValue };
        case Which::option:
            if (isKeyboard (id))
                return ControlEdits::Edit { Setting::transposition, shiftCodeOf (index) };
            if (id == ControlId::sustainPedal)
                return ControlEdits::Edit { Setting::sustain, index };
            if (hasClockwise (id))
                return ControlEdits::Edit { Setting::clockwise, index };
            return {};
    }
    return {};
}

// True for exactly the controls whose option box editFor can turn into an edit.
bool hasOption (int id) { return isKeyboard (id) || id == ControlId::sustainPedal || hasClockwise (id); }

Boxes forControl (int mode, int id, int kind, const juce::ValueTree& control, const DeviceImage& image)
{
    Boxes boxes;
    // The names bind by position, so they must follow the order of the members of Boxes.
    auto& [type, channel, value, option] = boxes;

    type.caption = isKeyboard (id) ? "Velocity Curve" : "Msg Type";
    channel.caption = "Channel";
    value.caption = isKeyboard (id) ? "Octave" : "Message";
    // Only a control with an option names one: another control's caption would be left over.
    option.caption = isKeyboard (id)                 ? "Trans"
                     : id == ControlId::sustainPedal ? "Sustain"
                     : hasClockwise (id)             ? "Clockwise"
                                                     : "";

    if (isKeyboard (id))
    {
        type.editable = channel.editable = value.editable = option.editable = true;
    }
    else if (isPedalOrWheel (id))
    {
        type.editable = channel.editable = true;
        value.editable = id != ControlId::pitchWheel;
        option.editable = id == ControlId::sustainPedal;
    }
    else if (mode == userDefinedMode)
    {
        // In other modes these controls keep the flags a new Box starts with.
        type.editable = id != ControlId::progButton && id != ControlId::jogButton;
        channel.editable = id != ControlId::fader;
        value.editable = true;
        option.editable = hasClockwise (id);
    }

    const auto& header = image.keyboardHeader;
    const auto record = (size_t) recordIndexOf (id);
    // Only the pedals and wheels have a record in the pedal table.
    const ControlRecord pedalRecord = isPedalOrWheel (id) ? image.pedalRecords[record] : ControlRecord {};
    const auto& modeRecord = image.modeTable (mode)[record];
    // A pedal's or wheel's type is the one all modes share; the others' are the mode's own.
    const int mapType = typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString()));
    const int typeCode = isKeyboard (id)       ? noteType
                         : isPedalOrWheel (id) ? recordTypeCode (pedalRecord, mapType)
                                               : mapType;

    // Type.
    if (isKeyboard (id))
    {
        for (int i = 0; i < numVelocityCurves; ++i)
            type.entries.add ("Curve " + juce::String (i + 1));
        type.selected = keyboardSetting (header, KeyboardByte::curve);
    }
    else
    {
        for (int i = 0; i < numMessageTypes; ++i)
            type.entries.add (juce::String (i + 1) + ") " + messageTypes[i].displayName);
        // Pro Tools mode selects no type here, though the types are still listed.
        type.selected = (! isPedalOrWheel (id) && mode == proToolsMode) ? -1 : typePosition (typeCode);
    }

    // Channel.
    for (int ch = 1; ch <= 16; ++ch)
        channel.entries.add (juce::String (ch));
    // Positions count from 0, so channel 10 selects position 9.
    if (isKeyboard (id))
        channel.selected = keyboardChannel (header) - 1;
    else if (isPedalOrWheel (id))
        channel.selected = recordChannel (pedalRecord) - 1;
    else
        channel.selected = mode == proToolsMode ? -1 : recordChannel (modeRecord) - 1;

    // Value.
    if (isKeyboard (id))
    {
        addShiftEntries (value);
        value.selected = shiftIndexOf (keyboardSetting (header, KeyboardByte::octave));
    }
    else if (isPedalOrWheel (id))
    {
        const auto* names = FunctionLabels::valueNameTable (typeCode);
        for (int n = 0; n < 128; ++n)
        {
            value.entries.add (juce::String (n) + ") " + names[n]);
            value.values.add (n);
        }
        // The entries are the values 0 to 127 in order, so the stored value is also its position.
        value.selected = recordValue (pedalRecord);
    }
    else
    {
        for (int n = 0; n < FunctionLabels::valueListCount (mode, kind); ++n)
        {
            value.entries.add (juce::String (n) + ") " + FunctionLabels::valueListName (mode, kind, n, typeCode));
            value.values.add (FunctionLabels::valueListItem (mode, kind, n));
        }
        // Other modes list their entries but select none.
        const bool shown = mode == userDefinedMode || mode == nuendoMode || mode == cubaseMode || mode == 4;
        value.selected = shown ? FunctionLabels::valueListPosition (mode, kind, recordValue (modeRecord)) : -1;
    }

    // Option.
    if (isKeyboard (id))
    {
        addShiftEntries (option);
        option.selected = shiftIndexOf (keyboardSetting (header, KeyboardByte::transposition));
    }
    else if (isPedalOrWheel (id))
    {
        option.entries.add ("by treading");
        option.entries.add ("by loosening");
        option.selected = id == ControlId::sustainPedal ? recordSustain (pedalRecord) : -1;
    }
    else if (mode == userDefinedMode)
    {
        option.entries.add ("1) Yes");
        option.entries.add ("2) No");
        // The stored number is the position itself, 0 for Yes and 1 for No, as editFor writes it.
        option.selected = hasClockwise (id) ? (int) control[MapIds::clockwise] : -1;
    }

    // The editor's list shows nothing for a position past its end.
    for (auto* box : { &type, &channel, &value, &option })
        if (! juce::isPositiveAndBelow (box->selected, box->entries.size()))
            box->selected = -1;
    return boxes;
}
} // namespace ControlBoxes
