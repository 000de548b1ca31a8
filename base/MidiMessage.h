#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// One MIDI message as its bytes arrive or go: its kind, its channel and its data bytes, read in
// one place for the control matcher, veltro-cli's monitor, the editor's listening and the
// emulated unit. Messages cut short are kept as they came, with what is missing said so.
namespace Midi
{
using Bytes = std::vector<juce::uint8>;

enum class Kind
{
    noteOff,
    noteOn,
    polyPressure,
    controller,
    program,
    channelPressure,
    pitchBend,
    sysex,   // F0
    system,  // F1 to FF
    notMidi, // nothing, or a data byte where the status should be
};

// A channel message's kind and how it is named: one row per status nibble.
struct KindRow
{
    int statusNibble; // 0x80 ... 0xE0
    Kind kind;
    int dataBytes;         // after the status byte
    bool numbered;         // the first data byte is a note, controller or program number
    const char* name;      // as veltro-cli monitor and its JSON name it
    const char* spoken;    // as the editor's line names it; null for a kind it does not name
    const char* sent;      // what a control sending it is said to send; null for none
    int namesFrom;         // the type code (a status nibble) whose value list names the number; 0 for none
    const char* valueWord; // before the second value on a line ("  velocity "); null for none
};

// The row of a status byte's kind; null where the byte starts no channel message.
const KindRow* rowOf (int statusByte);

// The status byte of a channel message of the kind on channel 1 to 16.
int statusOf (Kind kind, int channel);

class Message final
{
public:
    Message() = default;
    Message (const juce::uint8* bytes, size_t size);
    explicit Message (const Bytes& bytes) : Message (bytes.data(), bytes.size()) {}

    // A channel message made whole: status nibble of the kind, channel 1 to 16, its data bytes.
    static Bytes make (Kind kind, int channel, int data1, int data2 = 0);

    Kind kind() const noexcept { return messageKind; }
    const KindRow* row() const noexcept { return kindRow; }
    int status() const noexcept { return statusByte; }
    size_t size() const noexcept { return numBytes; }
    bool isChannelMessage() const noexcept { return kindRow != nullptr; }
    // 1 to 16; 0 for a message that has none.
    int channel() const noexcept { return kindRow != nullptr ? (statusByte & 0x0F) + 1 : 0; }

    // A channel message's length with all its data: 2 for a program or a channel pressure, else 3.
    size_t wholeSize() const noexcept { return kindRow != nullptr ? (size_t) kindRow->dataBytes + 1 : 0; }
    // Exactly a whole channel message: what a control sends.
    bool isWhole() const noexcept { return kindRow != nullptr && numBytes == wholeSize(); }
    bool isLoneStatus() const noexcept { return kindRow != nullptr && numBytes == 1; }

    // Data byte 1 or 2; missing where the message has no such byte.
    int data (int index, int missing = -1) const noexcept;
    // The note, controller or program number; missing for a kind without one, or cut before it.
    int number (int missing = -1) const noexcept;
    // The velocity, the controller's value or the bend (0 to 16383); missing for a kind without
    // one, or where its bytes are not all there.
    int value (int missing = -1) const noexcept;
    // Both data bytes as one 14-bit number, a missing byte read as 0.
    int pitchBend() const noexcept { return data (1, 0) | (data (2, 0) << 7); }
    // A channel message cut short, its missing data bytes as 0: as the editor's line shows it.
    Message withMissingAsZero() const;

    bool isNote() const noexcept { return messageKind == Kind::noteOn || messageKind == Kind::noteOff; }
    // A note-off, or a note-on with velocity 0: how many units end a note.
    bool endsNote() const noexcept
    {
        return messageKind == Kind::noteOff || (messageKind == Kind::noteOn && data (2) == 0);
    }
    // As monitor names it: "note-on", "note-off" (for a note ended either way), "cc", "sysex", "other".
    juce::String name() const;

private:
    Kind messageKind = Kind::notMidi;
    const KindRow* kindRow = nullptr;
    int statusByte = 0;
    int data1 = -1, data2 = -1;
    size_t numBytes = 0;
};
} // namespace Midi
