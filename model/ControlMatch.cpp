#include "ControlMatch.h"
#include "base/MidiMessage.h"
#include "ControlBoxes.h"
#include "FactoryDefaults.h"
#include "FunctionLabels.h"
#include "Surface.h"

namespace ControlMatch
{
namespace
{
// Whether a record with this status byte and value makes the controller send the message: a
// note's on and off alike, and the number where the kind has one.
bool recordSends (juce::uint8 status, juce::uint8 value, const Midi::Message& message)
{
    const Midi::Message sent (&status, 1);
    if (sent.row() == nullptr || sent.row()->sent == nullptr || sent.channel() != message.channel())
        return false;
    const bool sameKind = sent.kind() == message.kind() || (sent.isNote() && message.isNote());
    return sameKind && (! sent.row()->numbered || message.number() == value);
}

// Made once: a unit sweeping a fader asks thousands of times a second.
const std::vector<Surface::ShownControl>& shown()
{
    static const auto controls = Surface::shownControls();
    return controls;
}

// A note's or controller's number with its name, as the value list names it: "50 D(3)"; a
// number the list gives no name ("--") stands alone, as does one of a kind no list names.
juce::String numbered (const Midi::KindRow& row, int number)
{
    const auto label = row.namesFrom != 0 ? FunctionLabels::valueName (row.namesFrom, number) : juce::String ("--");
    return juce::String (number) + (label == "--" ? juce::String() : " " + label);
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

Senders controlsSending (const Message& bytes, int modeIndex, const DeviceImage& image)
{
    Senders senders;
    // Only a whole channel message is what a control sends: a status byte alone, or one cut
    // short, names none (a cut note would otherwise be the keys').
    const Midi::Message message (bytes);
    if (! message.isWhole())
        return senders;
    for (const auto& control : shown())
        if (const auto* record = recordSentFrom (control.controlId, modeIndex, image))
            if (recordSends ((*record)[1], (*record)[2], message))
                senders.controls.add (control.controlId);

    // The keys send every note on the keyboard's channel.
    if (message.isNote() && message.channel() == keyboardChannel (image.keyboardHeader))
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

juce::String describe (const Message& bytes, const Senders& senders)
{
    juce::String line (senders.controls.isEmpty() ? juce::String ("no control") : namesOf (senders));
    line << "  ";

    const auto message = Midi::Message (bytes).withMissingAsZero();
    const auto* row = message.row();
    if (message.kind() == Midi::Kind::sysex)
        return line << "sysex, " << (int) message.size() << " bytes";
    if (message.kind() == Midi::Kind::system)
        return line << "system message";
    if (row == nullptr || row->spoken == nullptr)
        return line << "not a MIDI message";

    line << (message.isNote() ? (message.endsNote() ? "note off" : "note on") : row->spoken);
    if (row->numbered)
        line << " " << numbered (*row, message.number());
    if (row->valueWord != nullptr)
        line << row->valueWord << message.value();
    return line << "  ch " << message.channel();
}

juce::String whatItSends (int controlId, int modeIndex, const DeviceImage& image)
{
    if (isKeyboard (controlId))
    {
        const auto& header = image.keyboardHeader;
        return "notes, channel " + juce::String (keyboardChannel (header)) + ", octave "
               + ControlBoxes::shiftText (shiftIndexOf (keyboardSetting (header, KeyboardByte::octave)))
               + ", transposition "
               + ControlBoxes::shiftText (shiftIndexOf (keyboardSetting (header, KeyboardByte::transposition)))
               + ", curve " + juce::String (keyboardSetting (header, KeyboardByte::curve) + 1);
    }
    const auto* record = recordSentFrom (controlId, modeIndex, image);
    if (record == nullptr)
        return "nothing in this mode";
    // A record's byte 1 is the status byte of what it sends.
    const Midi::Message sent (&(*record)[1], 1);
    const auto* row = sent.row();
    if (row == nullptr || row->sent == nullptr)
        return "nothing in this mode";
    juce::String what (row->sent);
    if (row->numbered)
        what << " " << numbered (*row, (*record)[2]);
    return what + ", channel " + juce::String (sent.channel());
}

juce::String summaryOf (int controlId, int modeIndex, const DeviceImage& image)
{
    return nameOf (controlId) + " (" + juce::String (controlId) + "): " + whatItSends (controlId, modeIndex, image);
}
} // namespace ControlMatch
