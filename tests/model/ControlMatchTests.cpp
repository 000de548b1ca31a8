#include "model/ControlMatch.h"
#include "model/FactoryDefaults.h"
#include <gtest/gtest.h>

namespace
{
// The image as the program has it after a start: the factory header, pedals and tables.
DeviceImage& factoryImage()
{
    static DeviceImage image;
    FactoryDefaults::applyTo (image);
    return image;
}

juce::String named (const juce::Array<int>& controls)
{
    juce::StringArray ids;
    for (int id : controls)
        ids.add (juce::String (id));
    return ids.joinIntoString (",");
}
} // namespace

// Expected controls come from the factory tables in model/FactoryDefaults.cpp: table A (User
// Defined, Cubase) gives buttons 10 and 12 note 23, the fader pitch bend and Master cc 1, all
// on channel 1, as the pitch and modulation wheels send; table B (Ableton Live) gives control
// 24 note 48 where table A gives note 42.
TEST (ControlMatch, namesTheControlsThatSendAMessageInEachMode)
{
    struct Case
    {
        int mode;
        ControlMatch::Message message;
        const char* controls; // in the panel's order
    };
    const Case cases[] = {
        { userDefinedMode, { 0xB0, 0x40, 0x7F }, "32" },    // the sustain pedal, cc 64
        { userDefinedMode, { 0xB0, 0x0B, 0x10 }, "33" },    // expression, cc 11
        { userDefinedMode, { 0x90, 0x3C, 0x64 }, "31" },    // a key: note 60, which no button sends
        { userDefinedMode, { 0x80, 0x3C, 0x00 }, "31" },    // ... and its note off
        { userDefinedMode, { 0x90, 0x32, 0x7F }, "1" },     // Flip, note 50
        { userDefinedMode, { 0x80, 0x32, 0x00 }, "1" },     // a button's note off is the button's
        { userDefinedMode, { 0x90, 0x17, 0x7F }, "10,12" }, // two buttons, one note
        { userDefinedMode, { 0xE0, 0x00, 0x60 }, "34,21" }, // Pitch or Fader
        { userDefinedMode, { 0xB0, 0x01, 0x7F }, "35,23" }, // Mod or Master
        { userDefinedMode, { 0x90, 0x2A, 0x7F }, "24" },    // the shared button, state 1
        { userDefinedMode, { 0x90, 0x2C, 0x7F }, "25" },    // ... and state 0
        { userDefinedMode, { 0xC0, 0x00 }, "19" },          // Prog
        { userDefinedMode, { 0xB0, 0x10, 0x41 }, "18" },    // the jog wheel, cc 16
        { userDefinedMode, { 0xB4, 0x63, 0x7F }, "" },      // cc 99 on channel 5: nobody
        { userDefinedMode, { 0x91, 0x3C, 0x64 }, "" },      // a note on another channel than the keys'
        { userDefinedMode, { 0xF0, 0x7E, 0xF7 }, "" },      // system exclusive
        { userDefinedMode, {}, "" },                        // nothing at all
        { cubaseMode, { 0x90, 0x2A, 0x7F }, "24" },         // table A
        { cubaseMode, { 0x90, 0x30, 0x7F }, "31" },         // no button of table A sends note 48
        { 4, { 0x90, 0x30, 0x7F }, "24" },                  // table B does
        { 4, { 0xB0, 0x01, 0x7F }, "35,23" },               // Mod or Master, table B too
        { 10, { 0xE0, 0x00, 0x60 }, "34,21" },              // Bitwig: table B
    };
    for (const auto& c : cases)
        EXPECT_EQ (named (ControlMatch::controlsSending (c.message, c.mode, factoryImage())), c.controls)
            << "mode " << c.mode << ", " << juce::String::toHexString (c.message.data(), (int) c.message.size());
}

TEST (ControlMatch, followsTheUserDefinedTableAndTheKeyboardChannelButNoOtherModesTable)
{
    DeviceImage image;
    FactoryDefaults::applyTo (image);
    // Flip sends cc 99 on channel 5 in User Defined mode, and the keys play on channel 3.
    auto& flip = image.userDefinedTable()[(size_t) recordIndexOf (1)];
    writeRecordType (flip, ccType);
    writeRecordChannel (flip, 5);
    writeRecordValue (flip, 99);
    writeChannelNibble (image.keyboardHeader[0], 3);
    // A record the unit never sends from (it keeps only the User Defined table).
    writeRecordValue (image.modeTable (cubaseMode)[(size_t) recordIndexOf (1)], 99);

    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0xB4, 0x63, 0x7F }, userDefinedMode, image)), "1");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0xB4, 0x63, 0x7F }, cubaseMode, image)), "");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x90, 0x32, 0x7F }, userDefinedMode, image)), "");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x90, 0x32, 0x7F }, cubaseMode, image)), "1");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x92, 0x3C, 0x64 }, userDefinedMode, image)), "31");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x90, 0x3C, 0x64 }, userDefinedMode, image)), "");
}

TEST (ControlMatch, describesAMessageAsTheEditorsLineShowsIt)
{
    const std::pair<ControlMatch::Message, juce::Array<int>> heard[] = {
        { { 0xB0, 0x40, 0x7F }, { 32 } },     { { 0x90, 0x3C, 0x64 }, { 31 } }, { { 0x90, 0x3C, 0x00 }, { 31 } },
        { { 0xE0, 0x00, 0x60 }, { 34, 21 } }, { { 0xC9, 0x05 }, {} },           { { 0xF0, 0x7E, 0x01, 0xF7 }, {} },
    };
    const char* lines[] = {
        "Sus  cc 64 Hold Pedal #1*(GM)  value 127  ch 1",
        "Keys  note on 60 C(4)  velocity 100  ch 1",
        "Keys  note off 60 C(4)  velocity 0  ch 1",
        "Pitch or Fader  pitch bend 12288  ch 1",
        "no control  program 5  ch 10",
        "no control  sysex, 4 bytes",
    };
    for (size_t i = 0; i < std::size (lines); ++i)
        EXPECT_EQ (ControlMatch::describe (heard[i].first, heard[i].second), lines[i]);
}
