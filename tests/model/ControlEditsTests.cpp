// What an edit writes into the image and what the image's readers give back. Expected bytes
// come from the unit's record layout as model/DeviceImage.h states it: a record's byte 0 keeps
// the type in its low nibble, byte 1 is the status byte (type above, channel - 1 below), byte 2
// the number, bytes 3 and 4 the range (0 127 treading, 127 0 loosening; 0 64 the jog's factory
// direction, 64 0 the reverse); the keyboard header keeps the channel in byte 0's low nibble,
// the octave and transposition codes in bytes 1 and 2, the curve in byte 3.
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/FactoryDefaults.h"
#include "model/ModeMap.h"
#include <gtest/gtest.h>

namespace
{
using ControlEdits::Setting;

struct Written
{
    int controlId;
    Setting setting;
    int value;
    std::vector<std::pair<int, juce::uint8>> bytes; // byte index and value in the record (or header)
    int readBack;                                   // what the setting's reader gives
};

int readerOf (const DeviceImage& image, int controlId, Setting setting)
{
    const auto& header = image.keyboardHeader;
    const auto& record = isKeyboard (controlId)       ? ControlRecord {}
                         : isPedalOrWheel (controlId) ? image.pedalRecords[(size_t) recordIndexOf (controlId)]
                                                      : image.userDefinedTable()[(size_t) recordIndexOf (controlId)];
    switch (setting)
    {
        case Setting::type: return recordTypeCode (record, -1);
        case Setting::channel: return isKeyboard (controlId) ? keyboardChannel (header) : recordChannel (record);
        case Setting::value: return recordValue (record);
        case Setting::curve: return keyboardSetting (header, KeyboardByte::curve);
        case Setting::octave: return keyboardSetting (header, KeyboardByte::octave);
        case Setting::transposition: return keyboardSetting (header, KeyboardByte::transposition);
        case Setting::sustain: return recordSustain (record);
        case Setting::clockwise: return recordReversed (record);
    }
    return -2;
}
} // namespace

TEST (ControlEdits, eachSettingWritesItsBytesAndItsReaderGivesItBack)
{
    const Written cases[] = {
        { ControlId::keyboard, Setting::channel, 3, { { 0, 0x92 } }, 3 },
        { ControlId::keyboard, Setting::curve, 6, { { 3, 6 } }, 6 },
        { ControlId::keyboard, Setting::octave, 12, { { 1, 12 } }, 12 },
        { ControlId::keyboard, Setting::transposition, 4, { { 2, 4 } }, 4 },
        // The sustain pedal's factory record is B0 40 (controller 64 on channel 1).
        { ControlId::sustainPedal, Setting::type, noteType, { { 0, 0x09 }, { 1, 0x90 } }, noteType },
        { ControlId::sustainPedal, Setting::channel, 16, { { 1, 0xBF } }, 16 },
        { ControlId::sustainPedal, Setting::value, 65, { { 2, 65 } }, 65 },
        { ControlId::sustainPedal, Setting::sustain, 1, { { 3, 127 }, { 4, 0 } }, 1 },
        { ControlId::sustainPedal, Setting::sustain, 0, { { 3, 0 }, { 4, 127 } }, 0 },
        // In User Defined mode the jog wheel's record is written; its factory record is B0 10.
        { ControlId::jogWheel, Setting::clockwise, 1, { { 3, 64 }, { 4, 0 } }, 1 },
        { ControlId::jogWheel, Setting::clockwise, 0, { { 3, 0 }, { 4, 64 } }, 0 },
        { ControlId::jogWheel, Setting::type, programType, { { 0, 0x1C }, { 1, 0xC0 } }, programType },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.controlId) + " " + juce::String ((int) c.setting) + " " + juce::String (c.value));
        DeviceImage image;
        FactoryDefaults::applyTo (image);
        ModeMap map (userDefinedMode, image);
        ControlEdits::set (map.getControlById (c.controlId), userDefinedMode, { c.setting, c.value }, image);
        for (const auto& [index, byte] : c.bytes)
        {
            const auto& bytes = isKeyboard (c.controlId) ? image.keyboardHeader[(size_t) index]
                                : isPedalOrWheel (c.controlId)
                                    ? image.pedalRecords[(size_t) recordIndexOf (c.controlId)][(size_t) index]
                                    : image.userDefinedTable()[(size_t) recordIndexOf (c.controlId)][(size_t) index];
            EXPECT_EQ (bytes, byte) << "byte " << index;
        }
        EXPECT_EQ (readerOf (image, c.controlId, c.setting), c.readBack);
    }
}

// The tree hears of an edit only once the image holds it: a listener reading the image at the
// property's change sees the new byte.
TEST (ControlEdits, theImageIsWrittenBeforeTheProperty)
{
    DeviceImage image;
    FactoryDefaults::applyTo (image);
    ModeMap map (cubaseMode, image);
    auto pedal = map.getControlById (ControlId::sustainPedal);

    struct Watch final : juce::ValueTree::Listener
    {
        explicit Watch (const DeviceImage& i) : image (i) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
        {
            channelSeen = recordChannel (image.pedalRecords[0]);
        }
        const DeviceImage& image;
        int channelSeen = 0;
    } watch (image);
    pedal.addListener (&watch);
    ControlEdits::set (pedal, cubaseMode, { Setting::channel, 9 }, image);
    pedal.removeListener (&watch);
    EXPECT_EQ (watch.channelSeen, 9);
    EXPECT_EQ ((int) pedal[MapIds::chan], 9);
}

// Item ids count from 1. The type list is note, cc, program, pitch; the curve list "Curve 1" to
// "Curve 7"; the octave and transposition lists "-4" to "+8", so item 5 ("0") is code 8.
TEST (ControlBoxes, eachItemChosenInABoxStandsForOneEdit)
{
    using ControlBoxes::Which;
    struct Chosen
    {
        Which box;
        int controlId, itemId, selectedValue;
        std::optional<ControlEdits::Edit> edit;
    };
    const Chosen cases[] = {
        { Which::type, ControlId::keyboard, 3, 0, ControlEdits::Edit { Setting::curve, 2 } },
        { Which::type, ControlId::sustainPedal, 2, 0, ControlEdits::Edit { Setting::type, ccType } },
        { Which::type, 1, 4, 0, ControlEdits::Edit { Setting::type, pitchType } },
        { Which::type, 1, 9, 0, ControlEdits::Edit { Setting::type, pitchType } }, // past the list: its last
        { Which::channel, ControlId::keyboard, 16, 0, ControlEdits::Edit { Setting::channel, 16 } },
        { Which::value, ControlId::keyboard, 5, 0, ControlEdits::Edit { Setting::octave, 8 } },
        { Which::value, ControlId::modulationWheel, 3, 64, ControlEdits::Edit { Setting::value, 64 } },
        { Which::option, ControlId::keyboard, 1, 0, ControlEdits::Edit { Setting::transposition, 4 } },
        { Which::option, ControlId::sustainPedal, 2, 0, ControlEdits::Edit { Setting::sustain, 1 } },
        { Which::option, ControlId::jogButton, 1, 0, ControlEdits::Edit { Setting::clockwise, 0 } },
        { Which::option, ControlId::expressionPedal, 1, 0, std::nullopt }, // it has no option
        { Which::channel, 1, 0, 0, std::nullopt },                         // no item chosen
    };
    for (const auto& c : cases)
    {
        const auto edit = ControlBoxes::editFor (c.box, c.controlId, c.itemId, c.selectedValue);
        SCOPED_TRACE (juce::String ((int) c.box) + " " + juce::String (c.controlId) + " " + juce::String (c.itemId));
        ASSERT_EQ (edit.has_value(), c.edit.has_value());
        if (edit.has_value())
        {
            EXPECT_EQ (edit->setting, c.edit->setting);
            EXPECT_EQ (edit->value, c.edit->value);
        }
    }
}
