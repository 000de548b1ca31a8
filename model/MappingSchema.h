#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Names, numbering and lookup tables shared by the mapping tree, the device image and the files.

namespace MapIds
{
inline const juce::Identifier modes { "modes" };
inline const juce::Identifier map { "map" };
inline const juce::Identifier controls { "controls" };
inline const juce::Identifier control { "control" };
inline const juce::Identifier current { "current" };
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

juce::String typeName (int typeCode);
int typeIndexFromName (const juce::String& name);
int typeCodeFromIndex (int index);
