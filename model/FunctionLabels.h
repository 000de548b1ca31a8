#pragma once

#include "MappingSchema.h"

// Names shown in the editor's value list: note, controller, program and pitch-bend names
// per message type, and the HUI functions offered in Pro Tools.
namespace FunctionLabels
{
constexpr int entryBytes = 40; // a zero-terminated text of at most 39 characters
using Entry = char[entryBytes];

// The 128 names for a message type code (9, 11, 12, 14); note names for any other code.
const Entry* valueNameTable (int typeCode);

// The name of a number (its low seven bits) in that table, without the padding: "E(4)",
// "Hold Pedal #1*(GM)", "--".
juce::String valueName (int typeCode, int number);

extern Entry programNames[128];
extern Entry pitchBendNames[128];
extern const Entry huiFunctionNames[50];

// Sets every program and pitch-bend name to "--"; done once at start-up.
void fillWritableTables();

int valueListCount (int mode, int kind);
int valueListItem (int mode, int kind, int n);
juce::String valueListName (int mode, int kind, int n, int typeCode);
int valueListPosition (int mode, int kind, int value);
} // namespace FunctionLabels
