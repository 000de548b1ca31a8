/*
 * Gives the text shown for a message's number and the lists such numbers are chosen from. Note and
 * controller names are built once at start-up, while program and pitch bend names sit in writable
 * tables that hold empty text until fillWritableTables has run. The message type selects the
 * table, except in Pro Tools mode, whose lists use a fixed set of 50 function names. A list's
 * count, items, names and positions depend on the mode and the kind of control, so callers should
 * pass the same pair to each.
 */
#include "FunctionLabels.h"

namespace FunctionLabels
{
namespace
{
struct NoteNames
{
    Entry entries[128] {};

    NoteNames()
    {
        static const char* const letters[] = { " C", "C#", " D", "D#", " E", " F", "F#", " G", "G#", " A", "A#", " B" };
        // Note 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, so " C(4)"; note 0 gives " C(-1)" and
        // note 127 " G(9)". The leading space keeps natural and sharp names the same width.
        for (int n = 0; n < 128; ++n)
            snprintf (entries[n], entryBytes, "%s(%d)", letters[n % 12], n / 12 - 1);
    }
};

struct CcNames
{
    Entry entries[128] {};

    CcNames()
    {
        static const std::pair<int, const char*> named[] = {
            { 0, "Bank MSB*(GS)" },
            { 1, "Modulation(GM)" },
            { 2, "Breath" },
            { 4, "Foot Pedal" },
            { 5, "Portamento Time(GM)" },
            { 6, "Data Entry MSB(GM)" },
            { 7, "Volume*(GM)" },
            { 8, "Balance(GM)" },
            { 10, "Pan(GM)" },
            { 11, "Expression*(GM)" },
            { 16, "Gp Control #1" },
            { 17, "Gp Control #2" },
            { 18, "Gp Control #3" },
            { 19, "Gp Control #4" },
            { 20, "Gp Control #5" },
            { 21, "Gp Control #6" },
            { 22, "Gp Control #7" },
            { 23, "Gp Control #8" },
            { 38, "Data Entry LSB" },
            { 64, "Hold Pedal #1*(GM)" },
            { 65, "Portamento(Gs)" },
            { 66, "Sostenuto(Gs)" },
            { 67, "Soft Pedal(Gs)" },
            { 68, "Legato Pedal" },
            { 69, "Hold Pedal #2" },
            { 70, "Sound Variation" },
            { 71, "Sound Timbre" },
            { 72, "Sound Release Time" },
            { 73, "Sound Attack Time" },
            { 74, "Sound Brightness" },
            { 75, "Sound Control #6" },
            { 76, "Sound Control #7" },
            { 77, "Sound Control #8" },
            { 78, "Sound Control #9" },
            { 79, "Sound Control #10" },
            { 80, "GP Control #5" },
            { 81, "GP Control #6" },
            { 82, "GP Control #7" },
            { 83, "GP Control #8" },
            { 84, "Portamento Control(GS)" },
            { 91, "Reverb Level(GS)" },
            { 92, "Tremolo Depth" },
            { 93, "Chorus Level(GS)" },
            { 94, "Celeste Depth" },
            { 95, "Phaser Depth" },
            { 96, "Data Increment" },
            { 97, "Data Decrement" },
            { 98, "Non-RPN*Param LSB(GS)" },
            { 99, "Non-RPN*Param MSB(GS)" },
            { 100, "RPN*Parameter LSB(GM)" },
            { 101, "RPN*Parameter MSB(GM)" },
            { 120, "All Sound Off*(GS)" },
            { 121, "Reset All Contorllers(GM)" },
            { 122, "Local On/Off" },
            { 123, "All Notes Off*(GM)" },
            { 124, "Omni Mode Off" },
            { 125, "Omni Mode On" },
            { 126, "Mono Mode On" },
            { 127, "Poly Mode On" },
        };
        for (auto& entry : entries)
            strcpy (entry, "--");
        // Replaces the placeholder only where a name is listed, so number 3 keeps "--". The copy
        // stops one byte short and the last byte stays zero from the initialiser, so a longer text
        // is cut but still terminated.
        for (const auto& [number, text] : named)
            strncpy (entries[number], text, entryBytes - 1);
    }
};

const NoteNames noteNames;
const CcNames ccNames;

bool isListedKind (int kind) { return kind == button || kind == jogWheel || kind == fader; }
} // namespace

Entry programNames[128] {};
Entry pitchBendNames[128] {};

const Entry huiFunctionNames[50] = {
    "Vol.1",  "Vol.2",  "Vol.3",  "Vol.4",  "Vol.5",  "Vol.6",  "Vol.7",  "Vol.8",      "Vol.M?", "Pan.1",
    "Pan.2",  "Pan.3",  "Pan.4",  "Pan.5",  "Pan.6",  "Pan.7",  "Pan.8",  "Tape Tspt?", "(nil)",  "REC.1",
    "REC.2",  "REC.3",  "REC.4",  "REC.5",  "REC.6",  "REC.7",  "REC.8",  "SOLO.1",     "SOLO.2", "SOLO.3",
    "SOLO.4", "SOLO.5", "SOLO.6", "SOLO.7", "SOLO.8", "MUTE.1", "MUTE.2", "MUTE.3",     "MUTE.4", "MUTE.5",
    "MUTE.6", "MUTE.7", "MUTE.8", "SEL.1",  "SEL.2",  "SEL.3",  "SEL.4",  "SEL.5",      "SEL.6",  "SEL.7",
};

// Clears each entry before writing the placeholder, so no tail of a longer name remains. Calling
// it again discards names written since.
void fillWritableTables()
{
    for (int n = 0; n < 128; ++n)
    {
        memset (programNames[n], 0, entryBytes);
        memset (pitchBendNames[n], 0, entryBytes);
        strcpy (programNames[n], "--");
        strcpy (pitchBendNames[n], "--");
    }
}

const Entry* valueNameTable (int typeCode)
{
    switch (messageTypeInfo (typeCode).labels)
    {
        case ValueLabels::controllers: return ccNames.entries;
        case ValueLabels::programs: return programNames;
        case ValueLabels::pitchBends: return pitchBendNames;
        case ValueLabels::notes: return noteNames.entries;
    }
    return noteNames.entries;
}

juce::String valueName (int typeCode, int number)
{
    // The mask keeps the index inside the 128 entries: 128 reads entry 0 and -1 entry 127.
    // Trimming drops the padding of note names, which valueListName leaves in.
    return juce::String (juce::CharPointer_UTF8 (valueNameTable (typeCode)[number & 0x7F])).trim();
}

int valueListCount (int mode, int kind)
{
    if (mode != proToolsMode)
        return 128;
    return kind == button ? 50 : 0;
}

int valueListItem (int, int kind, int n) { return isListedKind (kind) ? n : 0; }

juce::String valueListName (int mode, int kind, int n, int typeCode)
{
    // Out of range or for an unlisted kind, Pro Tools falls back to the first function name, while
    // the other modes give an empty string.
    if (mode == proToolsMode)
        return huiFunctionNames[isListedKind (kind) && juce::isPositiveAndBelow (n, 50) ? n : 0];
    if (! isListedKind (kind) || ! juce::isPositiveAndBelow (n, 128))
        return {};
    return valueNameTable (typeCode)[n];
}

int valueListPosition (int mode, int kind, int value)
{
    // Where 128 items are listed, a value is its own position: 64 gives 64 and 128 gives -1. An
    // unlisted kind has 0 for each item, so only 0 is found, at position 0. In Pro Tools anything
    // but a button has no items and gives -1.
    const int count = valueListCount (mode, kind);
    for (int n = 0; n < count; ++n)
        if (valueListItem (mode, kind, n) == value)
            return n;
    return -1;
}
} // namespace FunctionLabels
