/*
 * Works back from a MIDI message to the controls that would send it in a mode, then words the
 * answer. controlsSending takes each shown control's record from recordSentFrom and tests it with
 * recordSends, trying the keyboard only when nothing else matched. describe joins the names of the
 * controls it is given with a readable form of the message. Both use one list of shown controls,
 * built on first use.
 */
#include "ControlMatch.h"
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
    // The size test comes first, so bytes 0 and 1 can be read here and below; a message on another
    // channel never matches.
    if (message.size() < 2 || (message[0] & 0x0F) != (status & 0x0F))
        return false;
    const int kind = message[0] & 0xF0;
    switch (status & 0xF0)
    {
        // A note record answers for both ends of the note: status 0x90 with value 60 matches 90 3C
        // 64 and 80 3C 00.
        case 0x90: return (kind == 0x90 || kind == 0x80) && message[1] == value;
        case 0xB0:
        case 0xC0: return kind == (status & 0xF0) && message[1] == value;
        // Both data bytes carry the bend, so the record's value is not compared.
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

juce::String nameOf (int controlId)
{
    for (const auto& control : shown())
        if (control.controlId == controlId)
            return control.name;
    return "control " + juce::String (controlId);
}

juce::String labelOf (int typeCode, int number)
{
    // The mask keeps a data byte above 127 inside the table of 128 names.
    return juce::String (juce::CharPointer_UTF8 (FunctionLabels::valueNameTable (typeCode)[number & 0x7F])).trim();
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
    // Outside User Defined the factory record is used, where ControlEdits::recordToWrite gives
    // nullptr.
    return FactoryDefaults::modeRecord (modeIndex, record);
}

juce::Array<int> controlsSending (const Message& message, int modeIndex, const DeviceImage& image)
{
    juce::Array<int> controls;
    for (const auto& control : shown())
        if (const auto* record = recordSentFrom (control.controlId, modeIndex, image))
            if (recordSends ((*record)[1], (*record)[2], message))
                controls.add (control.controlId);

    // The keys send notes on the keyboard's channel; a control that sends the same note is named first.
    const auto kind = message.empty() ? 0 : message[0] & 0xF0;
    // An empty message has kind 0, so message[0] is not read for it.
    if (controls.isEmpty() && (kind == 0x90 || kind == 0x80) && (message[0] & 0x0F) == (image.keyboardHeader[0] & 0x0F))
        controls.add (ControlId::keyboard);
    return controls;
}

juce::String describe (const Message& message, const juce::Array<int>& controls)
{
    juce::StringArray names;
    for (int id : controls)
        names.add (nameOf (id));
    juce::String line (names.isEmpty() ? juce::String ("no control") : names.joinIntoString (" or "));
    line << "  ";

    const int status = message.empty() ? 0 : message[0];
    const int data1 = message.size() > 1 ? message[1] : 0, data2 = message.size() > 2 ? message[2] : 0;
    switch (status & 0xF0)
    {
        case 0x80:
        case 0x90:
            // A note-on with velocity 0 is how many units end a note.
            line << ((status & 0xF0) == 0x90 && data2 > 0 ? "note on " : "note off ") << data1 << " "
                 << labelOf (noteType, data1) << "  velocity " << data2;
            break;
        case 0xB0: line << "cc " << data1 << " " << labelOf (ccType, data1) << "  value " << data2; break;
        case 0xC0: line << "program " << data1; break;
        // The low seven bits come first: data bytes 0 and 64 give 64 << 7 = 8192, the centre.
        case 0xE0: line << "pitch bend " << (data1 | (data2 << 7)); break;
        case 0xF0:
            // Returns early because the low nibble is not a channel here.
            return line
                   + (status == 0xF0 ? "sysex, " + juce::String ((int) message.size()) + " bytes" : "system message");
        default: return line + "not a MIDI message";
    }
    return line << "  ch " << (status & 0x0F) + 1;
}
} // namespace ControlMatch
