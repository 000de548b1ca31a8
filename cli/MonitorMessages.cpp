/*
 * Turns the raw bytes of a MIDI message into the fields and the line of text that the monitor
 * shows. Both describe and text parse the bytes through Midi::Message, so text must be given the
 * same bytes its Meaning came from.
 */
#include "MonitorMessages.h"
#include "base/MidiMessage.h"
#include "model/FunctionLabels.h"

namespace MonitorMessages
{
Meaning describe (const Wire::Bytes& bytes)
{
    const Midi::Message message (bytes);
    Meaning meaning;
    meaning.kind = message.name();
    meaning.channel = message.channel();
    meaning.number = message.number();
    meaning.value = message.value();
    if (const auto* row = message.row(); row != nullptr && row->namesFrom != 0)
        meaning.label = FunctionLabels::valueName (row->namesFrom, meaning.number);
    return meaning;
}

juce::String text (const Meaning& meaning, const Wire::Bytes& bytes)
{
    const Midi::Message message (bytes);
    // The longest channel kind, "pitch-bend", has 10 characters, so 11 keeps a space after it.
    // Note 64 on channel 1 begins "note-on    ch 1   64".
    juce::String line (meaning.kind.paddedRight (' ', 11));
    if (meaning.channel > 0)
        line << "ch " << juce::String (meaning.channel).paddedRight (' ', 3);
    if (message.kind() == Midi::Kind::sysex)
        line << (int) message.size() << " bytes";
    if (message.isLoneStatus())
        return line << " a status byte alone";
    // Returns before number and value are written, as the bytes for them may be lacking: two bytes
    // of a note-on give "cut short: 2 of 3 bytes".
    if (message.isChannelMessage() && message.size() < message.wholeSize())
        return line << " cut short: " << (int) message.size() << " of " << (int) message.wholeSize() << " bytes";
    if (meaning.number >= 0)
        line << " " << meaning.number << (meaning.label.isNotEmpty() ? " " + meaning.label : juce::String());
    if (const auto* row = message.row(); row != nullptr && row->valueWord != nullptr)
        line << row->valueWord << meaning.value;
    return line.trimEnd();
}

ControlMatch::Senders controlsSending (const Wire::Bytes& message, int modeIndex, const DeviceImage& image)
{
    return ControlMatch::controlsSending (message, modeIndex, image);
}
} // namespace MonitorMessages
