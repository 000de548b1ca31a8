#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <iterator>

// Names, numbering and lookup tables shared by the mapping tree, the device image and the files.

namespace MapIds
{
inline const juce::Identifier modes { "modes" };
inline const juce::Identifier map { "map" };
inline const juce::Identifier controls { "controls" };
inline const juce::Identifier control { "control" };
inline const juce::Identifier current { "current" };
// On the modes tree: "0" when the editor does not listen to the unit (the session keeps it).
inline const juce::Identifier listen { "listen" };
inline const juce::Identifier mode { "mode" };
inline const juce::Identifier name { "name" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier kind { "kind" };
inline const juce::Identifier type { "type" };
inline const juce::Identifier chan { "chan" };
inline const juce::Identifier value { "value" };
inline const juce::Identifier sustain { "sustain" };
inline const juce::Identifier clockwise { "clockwise" };
inline const juce::Identifier curve { "curve" };
inline const juce::Identifier octave { "octave" };
inline const juce::Identifier transposition { "transposition" };
} // namespace MapIds

enum DawMode
{
    nuendoMode = 0,
    cubaseMode = 1,
    proToolsMode = 5,
    userDefinedMode = 6
};

constexpr int numDawModes = 11;
constexpr int numControls = 35;

juce::String dawModeName (int modeIndex);
juce::String dawModeDisplayName (int modeIndex);
// The mode as the editor's list shows it: "2) Cubase (MCP)".
juce::String dawModeListEntry (int modeIndex);
const juce::StringArray& dawModeNames();
const juce::StringArray& dawModeDisplayNames();
int dawModeFromName (const juce::String& hostName);

enum ControlKind
{
    noKind = -1,
    piano = 0,
    pedalAndWheel = 1,
    button = 2,
    jogWheel = 3,
    fader = 4
};

// The controls the program names by what they are; the rest are buttons 1..17, 19, 20,
// 24 and 25, and the unused 22, 23 and 26..30.
namespace ControlId
{
inline constexpr int jogWheel = 18;
inline constexpr int progButton = 19;
inline constexpr int jogButton = 20;
inline constexpr int fader = 21;
inline constexpr int master = 23;             // drawn on the panel, disabled
inline constexpr int sharedTransportOn = 24;  // the shared transport button in state 1
inline constexpr int sharedTransportOff = 25; // ... in state 0
inline constexpr int keyboard = 31;
inline constexpr int sustainPedal = 32;
inline constexpr int expressionPedal = 33;
inline constexpr int pitchWheel = 34;
inline constexpr int modulationWheel = 35;
} // namespace ControlId

constexpr bool isKeyboard (int controlId) { return controlId == ControlId::keyboard; }

constexpr bool isPedalOrWheel (int controlId)
{
    return controlId >= ControlId::sustainPedal && controlId <= ControlId::modulationWheel;
}

// The two controls with a turning direction ("clockwise").
constexpr bool hasClockwise (int controlId)
{
    return controlId == ControlId::jogWheel || controlId == ControlId::jogButton;
}

constexpr bool isSharedTransport (int controlId)
{
    return controlId == ControlId::sharedTransportOn || controlId == ControlId::sharedTransportOff;
}

ControlKind kindOfControl (int controlId);
juce::String kindName (int kind);
ControlKind kindFromName (const juce::String& name);
int recordIndexOf (int controlId);

enum MessageType
{
    noteType = 9,
    ccType = 11,
    programType = 12,
    pitchType = 14
};

// Which names a type's values are shown with.
enum class ValueLabels
{
    notes,
    controllers,
    programs,
    pitchBends
};

// The message types, one row each, in the order of the editor's type list: the code in the
// record, the name in mapping files, the name the type box shows, and the value names.
struct MessageTypeInfo
{
    MessageType code;
    const char* fileName;
    const char* displayName;
    ValueLabels labels;
};
inline constexpr MessageTypeInfo messageTypes[] = {
    { noteType, "note", "Note", ValueLabels::notes },
    { ccType, "cc", "CC", ValueLabels::controllers },
    { programType, "program", "Program", ValueLabels::programs },
    { pitchType, "pitch", "Pitch Bend", ValueLabels::pitchBends },
};
inline constexpr int numMessageTypes = (int) std::size (messageTypes);

// The keyboard's velocity curves: codes 0 to 6, "Curve 1" to "Curve 7" in the editor.
inline constexpr int numVelocityCurves = 7;

// The row of a type code; the note's for a code that is no type.
const MessageTypeInfo& messageTypeInfo (int typeCode);

// The type's name in mapping files; empty for a code that is no type.
juce::String typeName (int typeCode);
int typeIndexFromName (const juce::String& name);
int typeCodeFromIndex (int index);
