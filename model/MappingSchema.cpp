/*
 * Translates between the numbers the program works with, the names stored in mapping files and the
 * texts shown in the editor, for host modes, control kinds and message types. Lookups by name do
 * not report failure: an unknown mode name gives Cubase, an unknown kind a button and an unknown
 * type a note. A caller that must tell a real match from such a default has to turn the result
 * back into a name and compare.
 */
#include "MappingSchema.h"

const juce::StringArray& dawModeNames()
{
    // The position is the mode index, so the order must agree with DawMode, with numDawModes and
    // with the display names below. Maps store these texts as their mode, so a renamed entry would
    // make existing files read as Cubase.
    static const juce::StringArray names { "Nuendo",       "Cubase",    "Logic",        "Samplitude",
                                           "Ableton Live", "Pro Tools", "User Defined", "Reaper",
                                           "Studio One",   "Reason",    "Bitwig" };
    return names;
}

const juce::StringArray& dawModeDisplayNames()
{
    static const juce::StringArray names { "Nuendo (MCP)",       "Cubase (MCP)",       "Logic Pro (MCP)",
                                           "Samplitude (MCP)",   "Ableton Live (MCP)", "Pro Tools (HUI)",
                                           "User Defined (MCP)", "Reaper (MCP)",       "Studio One (MCP)",
                                           "Reason (MCP)",       "Bitwig (MCP)" };
    return names;
}

juce::String dawModeName (int modeIndex) { return dawModeNames()[modeIndex]; }
juce::String dawModeDisplayName (int modeIndex) { return dawModeDisplayNames()[modeIndex]; }

juce::String dawModeListEntry (int modeIndex)
{
    return juce::String (modeIndex + 1) + ") " + dawModeDisplayName (modeIndex);
}

int dawModeFromName (const juce::String& hostName)
{
    if (hostName == dawModeName (cubaseMode))
        return cubaseMode;

    for (int i = 0; i < numDawModes; ++i)
        if (i != cubaseMode && hostName == dawModeName (i))
            return i;

    // Also the answer for an empty or unknown name.
    return cubaseMode;
}

ControlKind kindOfControl (int controlId)
{
    if (isKeyboard (controlId))
        return piano;
    if (isPedalOrWheel (controlId))
        return pedalAndWheel;
    if (controlId == ControlId::jogWheel)
        return jogWheel;
    if (controlId == ControlId::fader)
        return fader;
    if ((controlId >= 1 && controlId <= 17) || controlId == ControlId::progButton || controlId == ControlId::jogButton
        || isSharedTransport (controlId))
        return button;
    // Reached by 22, 23, 26 to 30 and any number outside 1 to 35.
    return noKind;
}

juce::String kindName (int kind)
{
    switch (kind)
    {
        case piano: return "piano";
        case pedalAndWheel: return "pedal-and-wheel";
        case button: return "button";
        case jogWheel: return "jog-wheel";
        case fader: return "fader";
        default: return {};
    }
}

ControlKind kindFromName (const juce::String& name)
{
    for (auto kind : { piano, pedalAndWheel, jogWheel, fader })
        if (name == kindName (kind))
            return kind;
    // Covers "button" itself, unknown names and the empty name that kindName gives for noKind.
    return button;
}

// Controls 1 to 21 and 23 to 25 index a mode table, so 18 gives 17; controls 32 to 35 index the
// pedal records, so 34 gives 2. The remaining ids give 0, which is also control 1's record, so
// check the kind before writing through the result.
int recordIndexOf (int controlId)
{
    if (controlId >= 1 && controlId <= 21)
        return controlId - 1;
    if (controlId >= 23 && controlId <= 25)
        return controlId - 1;
    if (isPedalOrWheel (controlId))
        return controlId - ControlId::sustainPedal;
    return 0;
}

const MessageTypeInfo& messageTypeInfo (int typeCode)
{
    for (const auto& type : messageTypes)
        if (type.code == typeCode)
            return type;
    return messageTypes[0];
}

juce::String typeName (int typeCode)
{
    for (const auto& type : messageTypes)
        if (type.code == typeCode)
            return type.fileName;
    // Unlike messageTypeInfo, an unknown code is not turned into a note here.
    return {};
}

int typeIndexFromName (const juce::String& name)
{
    for (int i = 0; i < numMessageTypes; ++i)
        if (name == messageTypes[i].fileName)
            return i;
    return 0;
}

int typeCodeFromIndex (int index)
{
    // An index outside the list, such as -1 or 4, counts as a note.
    return juce::isPositiveAndBelow (index, numMessageTypes) ? messageTypes[index].code : noteType;
}
