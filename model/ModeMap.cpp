/*
 * Builds the tree of 35 controls for one mode and fills it from the device image. Construction
 * lays down a plain skeleton, names the mode, then calls resetToDefaults, which reads that mode
 * back from the tree, restores the image where needed and derives each control's type, channel and
 * value. Handles share one tree, so an edit through a control returned from here is an edit to the
 * map itself. Lookups give an invalid tree when nothing matches, which callers have to test before
 * setting properties.
 */
#include "ModeMap.h"
#include <algorithm>
#include "DeviceImage.h"
#include "FactoryDefaults.h"

// The order is fixed: initControls marks the map as Cubase, so the real mode must be set after it
// and before resetToDefaults, which picks its table by that property.
ModeMap::ModeMap (int modeIndex, DeviceImage& image) : tree (MapIds::map)
{
    initControls();
    setProperty (MapIds::mode, dawModeName (modeIndex));
    setProperty (MapIds::name, dawModeDisplayName (modeIndex));
    resetToDefaults (image);
}

// The tag selects the private constructor that only stores the handle, so nothing is reset and
// changes show in the tree passed in.
ModeMap ModeMap::wrapping (const juce::ValueTree& tree) { return ModeMap (tree, WrapTag {}); }

void ModeMap::initControls()
{
    setProperty (MapIds::mode, dawModeName (cubaseMode));
    setProperty (MapIds::name, dawModeDisplayName (cubaseMode));

    auto controls = tree.getOrCreateChildWithName (MapIds::controls, nullptr);
    // Clearing first makes a second call rebuild the list instead of appending another 35
    // controls.
    controls.removeAllChildren (nullptr);

    for (int i = 0; i < numControls(); ++i)
    {
        // Ids count from 1 and positions from 0, so control 18 sits at position 17 in a fresh map.
        const int controlId = i + 1;
        juce::ValueTree control (MapIds::control);
        control.setProperty (MapIds::id, controlId, nullptr);
        control.setProperty (MapIds::kind, kindName (kindOfControl (controlId)), nullptr);
        control.setProperty (MapIds::type, "note", nullptr);
        control.setProperty (MapIds::chan, 1, nullptr);
        control.setProperty (MapIds::value, 0, nullptr);
        controls.addChild (control, i, nullptr);
    }
}

namespace
{
// The tests run in order of precedence: the keyboard is always a note, and pedals and wheels
// follow their shared records even in Pro Tools. Only what is left depends on the mode's table.
int defaultTypeCode (int controlId, int mode, const DeviceImage& image, const ModeTable& table, int record)
{
    if (isKeyboard (controlId))
        return noteType;
    if (isPedalOrWheel (controlId))
        return recordListedType (image.pedalRecords[(size_t) record]);
    if (mode == proToolsMode)
        return ccType;
    return recordListedType (table[(size_t) record]);
}

int defaultChannel (ControlKind kind, int mode, const DeviceImage& image, const ModeTable& table, int record)
{
    if (kind == piano)
        return keyboardChannel (image.keyboardHeader);
    if (kind == pedalAndWheel)
        return recordChannel (image.pedalRecords[(size_t) record]);
    if (mode == proToolsMode)
        return 1;
    return recordChannel (table[(size_t) record]);
}

int defaultValue (ControlKind kind, int mode, const DeviceImage& image, const ModeTable& table, int record)
{
    // The pedals and wheels show what their records send, in every mode.
    if (kind == pedalAndWheel)
        return recordValue (image.pedalRecords[(size_t) record]);
    // Pro Tools buttons carry their own record index as the value, so the button with record 7
    // shows CC, channel 1, value 7. Its other controls get 0.
    if (mode == proToolsMode)
        return kind == button ? record : 0;

    switch (kind)
    {
        case button: return recordValue (table[(size_t) record]);
        case noKind: return recordValue (table[0]);
        // These two have no number to show. In a User Defined map the -1 also fails the 0 to 127
        // check in copyUserDefinedSettings, so their value bytes are left alone.
        case jogWheel:
        case fader: return -1;
        case piano:
        case pedalAndWheel:
        default: return 0;
    }
}
} // namespace

void ModeMap::resetToDefaults (DeviceImage& image)
{
    const int mode = getModeIndex();

    // Pro Tools leaves the image as it stands, so its pedals, wheels and keyboard channel show
    // what the image currently holds.
    if (mode != proToolsMode)
    {
        // The User Defined table is that mode's own: a reset of another mode keeps it, or the
        // unit would lose the User Defined buttons while their boxes still showed them. A table
        // never filled (at start-up) takes the factory's.
        const auto userDefined = image.userDefinedTable();
        // A single nonzero byte in any record counts as filled. The table was copied by value
        // above because applyTo is about to overwrite the image.
        const bool filled = std::any_of (userDefined.begin(), userDefined.end(), [] (const ControlRecord& record) {
            return std::any_of (record.begin(), record.end(), [] (juce::uint8 b) { return b != 0; });
        });
        FactoryDefaults::applyTo (image);
        // Resetting User Defined itself is the case where the factory table must win, so the saved
        // copy is not put back then.
        if (mode != userDefinedMode && filled)
            image.userDefinedTable() = userDefined;
    }

    const auto& table = image.modeTable (mode);
    auto controls = tree.getChildWithName (MapIds::controls);

    for (int position = 0; position < numControls(); ++position)
    {
        auto control = controls.getChild (position);
        if (! control.isValid())
            continue;

        // The id decides which record is used, so a wrapped tree with its controls in another
        // order still gets the right defaults. The position serves only when a control has no id.
        const int controlId = control.getProperty (MapIds::id, position + 1);
        const auto kind = kindOfControl (controlId);
        const int record = recordIndexOf (controlId);

        control.setProperty (MapIds::type, typeName (defaultTypeCode (controlId, mode, image, table, record)), nullptr);
        control.setProperty (MapIds::chan, defaultChannel (kind, mode, image, table, record), nullptr);
        control.setProperty (MapIds::value, defaultValue (kind, mode, image, table, record), nullptr);

        if (controlId == ControlId::sustainPedal)
            control.setProperty (MapIds::sustain, recordSustain (FactoryDefaults::pedalRecords[(size_t) record]),
                                 nullptr);
        else if (hasClockwise (controlId))
            // A table never filled (all zeros) reads as reversed.
            control.setProperty (MapIds::clockwise, recordReversed (table[(size_t) record]) == 0 ? 0 : 1, nullptr);
    }
}

juce::ValueTree ModeMap::getControl (int position) const
{
    return tree.getChildWithName (MapIds::controls).getChild (position);
}

// Ids in a map loaded from XML are text, and var compares "18" and 18 as equal, so both kinds of
// map can be searched. With duplicate ids the first match is returned.
juce::ValueTree ModeMap::getControlById (int controlId) const
{
    return tree.getChildWithName (MapIds::controls).getChildWithProperty (MapIds::id, controlId);
}

int ModeMap::getModeIndex() const { return dawModeFromName (tree[MapIds::mode].toString()); }

std::array<juce::Array<juce::ValueTree>, 5> ModeMap::controlsByKind() const
{
    std::array<juce::Array<juce::ValueTree>, 5> lists;
    // The lists follow the order callers expect, not the ControlKind numbers: piano is kind 0 but
    // list 4. Controls without a kind join the buttons in list 0.
    auto listFor = [&lists] (ControlKind kind) -> juce::Array<juce::ValueTree>& {
        switch (kind)
        {
            case pedalAndWheel: return lists[1];
            case jogWheel: return lists[2];
            case fader: return lists[3];
            case piano: return lists[4];
            case button:
            case noKind:
            default: return lists[0];
        }
    };

    for (const auto& control : tree.getChildWithName (MapIds::controls))
        listFor (kindFromName (control[MapIds::kind].toString())).add (control);

    struct ById
    {
        static int compareElements (const juce::ValueTree& a, const juce::ValueTree& b)
        {
            // The conversion to int matters for ids held as text, where "10" would sort before
            // "9".
            return (int) a[MapIds::id] - (int) b[MapIds::id];
        }
    };
    ById comparator;
    // The second argument keeps controls with equal ids in their tree order.
    for (auto& list : lists)
        list.sort (comparator, true);

    return lists;
}
