#pragma once

#include "MappingSchema.h"
#include <array>

// Six bytes as the controller stores one control: flags and type, status byte,
// value, two range bytes and a trailing byte.
using ControlRecord = std::array<juce::uint8, 6>;

// The image as the controller receives it: the keyboard header, the pedal and wheel
// records and the User Defined table, one byte per message.
inline constexpr int numStreamBytes = 152;

// The one way a control's settings go into the image and are read from it, for the editor's
// edits, the file load and save, the mode's defaults and the boxes alike.

// A channel, 1 to 16, as the low nibble of a status byte (a record's byte 1, or the keyboard
// header's byte 0).
inline void writeChannelNibble (juce::uint8& statusByte, int channel)
{
    statusByte = (juce::uint8) ((statusByte & 0xF0) | ((channel - 1) & 0x0F));
}

// The message type: the low nibble of byte 0, and the high nibble of the status byte.
inline void writeRecordType (ControlRecord& record, int typeCode)
{
    record[0] = (juce::uint8) ((record[0] & 0xF0) | (typeCode & 0x0F));
    record[1] = (juce::uint8) ((record[1] & 0x0F) | ((typeCode & 0x0F) << 4));
}

inline void writeRecordChannel (ControlRecord& record, int channel) { writeChannelNibble (record[1], channel); }
inline int recordChannel (const ControlRecord& record) { return (record[1] & 0x0F) + 1; }

// The note, controller or program number, 0 to 127.
inline void writeRecordValue (ControlRecord& record, int value) { record[2] = (juce::uint8) value; }
inline int recordValue (const ControlRecord& record) { return record[2]; }

// The type code byte 0 lists beside its flag nibble (the factory tables' own copy of the type).
inline int recordListedType (const ControlRecord& record) { return record[0] & 0x0F; }

// The keyboard header (the image's 8 bytes, or the factory's first 5): byte 0 is the keyboard's
// status byte, with its channel in the low nibble; then the octave and transposition codes
// (list index + 4, 8 for no shift) and the velocity curve (0 to 6), each a byte of its own.
enum class KeyboardByte
{
    octave = 1,
    transposition = 2,
    curve = 3
};

template <typename Header>
int keyboardSetting (const Header& header, KeyboardByte byte)
{
    return header[(size_t) byte];
}
template <typename Header>
void writeKeyboardSetting (Header& header, KeyboardByte byte, int value)
{
    header[(size_t) byte] = (juce::uint8) value;
}
template <typename Header>
int keyboardChannel (const Header& header)
{
    return (header[0] & 0x0F) + 1;
}
template <typename Header>
void writeKeyboardChannel (Header& header, int channel)
{
    writeChannelNibble (header[0], channel);
}

// An octave or transposition list index (0 to 12, "-4" to "+8") as the code the header keeps.
inline constexpr int shiftCodeOf (int listIndex) { return listIndex + 4; }
inline constexpr int shiftIndexOf (int code) { return code - 4; }

// The range bytes (3 and 4) of the sustain pedal's record: treading (0) or loosening (1).
inline void writeSustainBytes (ControlRecord& record, int byLoosening)
{
    record[3] = (juce::uint8) (byLoosening == 0 ? 0 : 127);
    record[4] = (juce::uint8) (byLoosening == 0 ? 127 : 0);
}

// The message type a record sends (its status byte's high nibble), or the fallback where that
// nibble is no type.
inline int recordTypeCode (const ControlRecord& record, int fallback)
{
    const int code = record[1] >> 4;
    return typeName (code).isNotEmpty() ? code : fallback;
}

// The sustain pedal's polarity as its range bytes hold it: 0 by treading, 1 by loosening, -1
// for bytes that are neither.
inline int recordSustain (const ControlRecord& record)
{
    if (record[3] == 0 && record[4] == 127)
        return 0;
    return record[3] == 127 && record[4] == 0 ? 1 : -1;
}

// The range bytes of the jog wheel's and the jog button's records: the factory direction
// (0) or the reverse (1).
inline void writeClockwiseBytes (ControlRecord& record, int reversed)
{
    record[3] = (juce::uint8) (reversed == 0 ? 0 : 64);
    record[4] = (juce::uint8) (reversed == 0 ? 64 : 0);
}

// The direction as those range bytes hold it: 0 the factory's, 1 the reverse, -1 for bytes
// that are neither.
inline int recordReversed (const ControlRecord& record)
{
    if (record[3] == 0 && record[4] == 64)
        return 0;
    return record[3] == 64 && record[4] == 0 ? 1 : -1;
}

// One host mode's table of control records.
using ModeTable = std::array<ControlRecord, 28>;

// The engine's mirror of the controller's mapping memory. Only this image is ever sent to
// the controller; the mode trees are what the editor shows.
class DeviceImage final
{
public:
    std::array<juce::uint8, 8> keyboardHeader {};
    std::array<ControlRecord, 4> pedalRecords {};

    // Pro Tools shares the Nuendo table, so eleven modes refer to ten tables.
    ModeTable& modeTable (int modeIndex);
    const ModeTable& modeTable (int modeIndex) const;
    ModeTable& userDefinedTable() { return modeTable (userDefinedMode); }
    const ModeTable& userDefinedTable() const { return modeTable (userDefinedMode); }

    // The state the program starts in, before any mode has been reset.
    void restoreStartupState();

    // Every byte of the image, as a value: what the edit history keeps and puts back.
    struct Contents
    {
        std::array<juce::uint8, 8> keyboardHeader {};
        std::array<ControlRecord, 4> pedalRecords {};
        std::array<ModeTable, 10> tables {};

        bool operator== (const Contents& other) const
        {
            return keyboardHeader == other.keyboardHeader && pedalRecords == other.pedalRecords
                   && tables == other.tables;
        }
        bool operator!= (const Contents& other) const { return ! operator== (other); }
    };

    Contents getContents() const { return { keyboardHeader, pedalRecords, tables }; }
    void setContents (const Contents& contents)
    {
        keyboardHeader = contents.keyboardHeader;
        pedalRecords = contents.pedalRecords;
        tables = contents.tables;
    }

    DeviceImage() { restoreStartupState(); }

private:
    static int tableIndexOf (int modeIndex);

    std::array<ModeTable, 10> tables {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceImage)
};
