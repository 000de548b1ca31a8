#include "ControlMatch.h"
#include "ControlBoxes.h"
#include "FactoryDefaults.h"
#include "FunctionLabels.h"
#include "Surface.h"

namespace ControlMatch
{
namespace
{
// Whether a record with this status byte and value makes the controller send the message.
bool recordSends (juce::uint8 status, juce::uint8 value, const Message& message)
{
    if (message.size() < 2 || (message[0] & 0x0F) != (status & 0x0F))
        return false;
    const int kind = message[0] & 0xF0;
    switch (status & 0xF0)
    {
        case 0x90: return (kind == 0x90 || kind == 0x80) && message[1] == value;
        case 0xB0:
        case 0xC0: return kind == (status & 0xF0) && message[1] == value;
        case 0xE0: return kind == 0xE0;
        default: return false;
    }
}

// Made once: a unit sweeping a fader asks thousands of times a second.
const std::vector<Surface::ShownControl>& shown()
{
    static const auto controls = Surface::shownControls();
    return controls;
}

juce::String labelOf (int typeCode, int number)
{
    return juce::String (juce::CharPointer_UTF8 (FunctionLabels::valueNameTable (typeCode)[number & 0x7F])).trim();
}

// A note's or controller's number with its name, as the value list names it: "50 D(3)"; a
// number the list gives no name ("--") stands alone.
juce::String numbered (int typeCode, int number)
{
    const auto label = labelOf (typeCode, number);
    return juce::String (number) + (label == "--" ? juce::String() : " " + label);
}

bool isNote (const Message& message)
{
    const auto kind = message.empty() ? 0 : message[0] & 0xF0;
    return kind == 0x90 || kind == 0x80;
}

// Only a whole channel message is what a control sends: a status byte alone, or one cut short,
// names none (a cut note would otherwise be the keys').
bool isWhole (const Message& message)
{
    if (message.empty() || message[0] < 0x80 || message[0] >= 0xF0)
        return false;
    const auto kind = message[0] & 0xF0;
    return message.size() == (kind == 0xC0 || kind == 0xD0 ? 2u : 3u);
}
} // namespace

const ControlRecord* recordSentFrom (int controlId, int modeIndex, const DeviceImage& image)
{
    if (isKeyboard (controlId))
        return nullptr;
    const int record = recordIndexOf (controlId);
    if (isPedalOrWheel (controlId))
        return &image.pedalRecords[(size_t) record];
    if (modeIndex == userDefinedMode)
        return &image.userDefinedTable()[(size_t) record];
    return FactoryDefaults::modeRecord (modeIndex, record);
}

Senders controlsSending (const Message& message, int modeIndex, const DeviceImage& image)
{
    Senders senders;
    if (! isWhole (message))
        return senders;
    for (const auto& control : shown())
        if (const auto* record = recordSentFrom (control.controlId, modeIndex, image))
            if (recordSends ((*record)[1], (*record)[2], message))
                senders.controls.add (control.controlId);

    // The keys send every note on the keyboard's channel.
    if (isNote (message) && (message[0] & 0x0F) == (image.keyboardHeader[0] & 0x0F))
    {
        if (senders.controls.isEmpty())
            senders.controls.add (ControlId::keyboard);
        else
            senders.orAKey = true;
    }
    return senders;
}

juce::String nameOf (int controlId)
{
    for (const auto& control : shown())
        if (control.controlId == controlId)
            return control.name;
    return "control " + juce::String (controlId);
}

juce::String namesOf (const Senders& senders)
{
    juce::StringArray names;
    for (int id : senders.controls)
        names.add (nameOf (id));
    return names.joinIntoString (" or ") + (senders.orAKey ? " (or a key)" : "");
}

juce::String describe (const Message& message, const Senders& senders)
{
    juce::String line (senders.controls.isEmpty() ? juce::String ("no control") : namesOf (senders));
    line << "  ";

    const int status = message.empty() ? 0 : message[0];
    const int data1 = message.size() > 1 ? message[1] : 0, data2 = message.size() > 2 ? message[2] : 0;
    switch (status & 0xF0)
    {
        case 0x80:
        case 0x90:
            // A note-on with velocity 0 is how many units end a note.
            line << ((status & 0xF0) == 0x90 && data2 > 0 ? "note on " : "note off ") << numbered (noteType, data1)
                 << "  velocity " << data2;
            break;
        case 0xB0: line << "cc " << numbered (ccType, data1) << "  value " << data2; break;
        case 0xC0: line << "program " << data1; break;
        case 0xE0: line << "pitch bend " << (data1 | (data2 << 7)); break;
        case 0xF0:
            return line
                   + (status == 0xF0 ? "sysex, " + juce::String ((int) message.size()) + " bytes" : "system message");
        default: return line + "not a MIDI message";
    }
    return line << "  ch " << (status & 0x0F) + 1;
}

juce::String whatItSends (int controlId, int modeIndex, const DeviceImage& image)
{
    if (isKeyboard (controlId))
    {
        const auto& header = image.keyboardHeader;
        return "notes, channel " + juce::String ((header[0] & 0x0F) + 1) + ", octave "
               + ControlBoxes::shiftText (header[1] - 4) + ", transposition " + ControlBoxes::shiftText (header[2] - 4)
               + ", curve " + juce::String (header[3] + 1);
    }
    const auto* record = recordSentFrom (controlId, modeIndex, image);
    if (record == nullptr)
        return "nothing in this mode";
    const int status = (*record)[1], number = (*record)[2];
    juce::String what;
    switch (status & 0xF0)
    {
        case 0x90: what = "note " + numbered (noteType, number); break;
        case 0xB0: what = "cc " + numbered (ccType, number); break;
        case 0xC0: what = "program " + juce::String (number); break;
        case 0xE0: what = "pitch bend"; break;
        default: return "nothing in this mode";
    }
    return what + ", channel " + juce::String ((status & 0x0F) + 1);
}

juce::String summaryOf (int controlId, int modeIndex, const DeviceImage& image)
{
    return nameOf (controlId) + " (" + juce::String (controlId) + "): " + whatItSends (controlId, modeIndex, image);
}
} // namespace ControlMatch
