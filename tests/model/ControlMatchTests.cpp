#include "model/ControlMatch.h"
#include "model/FactoryDefaults.h"
#include "model/Surface.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
// The image as the program has it after a start: the factory header, pedals and tables.
DeviceImage& factoryImage()
{
    static DeviceImage image;
    FactoryDefaults::applyTo (image);
    return image;
}

// The controls' ids, then "+key" when a key sends the message too.
juce::String named (const ControlMatch::Senders& senders)
{
    juce::StringArray ids;
    for (int id : senders.controls)
        ids.add (juce::String (id));
    return ids.joinIntoString (",") + (senders.orAKey ? "+key" : "");
}
} // namespace

// Expected controls come from the factory tables in model/FactoryDefaults.cpp: table A (User
// Defined, Cubase) gives buttons 10 and 12 note 23, the fader pitch bend and Master cc 1, all
// on channel 1, as the pitch and modulation wheels send; table B (Ableton Live) gives control
// 24 note 48 where table A gives note 42. The keys play on channel 1 (the factory header), so
// every button's note is a key's too.
TEST (ControlMatch, namesTheControlsThatSendAMessageInEachMode)
{
    struct Case
    {
        int mode;
        ControlMatch::Message message;
        const char* controls; // in the panel's order
    };
    const Case cases[] = {
        { userDefinedMode, { 0xB0, 0x40, 0x7F }, "32" },        // the sustain pedal, cc 64
        { userDefinedMode, { 0xB0, 0x0B, 0x10 }, "33" },        // expression, cc 11
        { userDefinedMode, { 0x90, 0x3C, 0x64 }, "31" },        // a key: note 60, which no button sends
        { userDefinedMode, { 0x80, 0x3C, 0x00 }, "31" },        // ... and its note off
        { userDefinedMode, { 0x90, 0x32, 0x7F }, "1+key" },     // Flip, note 50, which a key plays too
        { userDefinedMode, { 0x80, 0x32, 0x00 }, "1+key" },     // a button's note off is the button's
        { userDefinedMode, { 0x90, 0x17, 0x7F }, "10,12+key" }, // two buttons, one note
        { userDefinedMode, { 0xE0, 0x00, 0x60 }, "34,21" },     // Pitch or Fader
        { userDefinedMode, { 0xB0, 0x01, 0x7F }, "35,23" },     // Mod or Master
        { userDefinedMode, { 0x90, 0x2A, 0x7F }, "24+key" },    // the shared button, state 1
        { userDefinedMode, { 0x90, 0x2C, 0x7F }, "25+key" },    // ... and state 0
        { userDefinedMode, { 0xC0, 0x00 }, "19" },              // Prog
        { userDefinedMode, { 0xB0, 0x10, 0x41 }, "18" },        // the jog wheel, cc 16
        { userDefinedMode, { 0xB4, 0x63, 0x7F }, "" },          // cc 99 on channel 5: nobody
        { userDefinedMode, { 0x91, 0x3C, 0x64 }, "" },          // a note on another channel than the keys'
        { userDefinedMode, { 0xF0, 0x7E, 0xF7 }, "" },          // system exclusive
        { userDefinedMode, {}, "" },                            // nothing at all
        { userDefinedMode, { 0x90 }, "" },                      // a status byte alone is no key
        { userDefinedMode, { 0x90, 0x3C }, "" },                // a note cut short
        { userDefinedMode, { 0xB0, 0x40 }, "" },                // a controller cut short
        { userDefinedMode, { 0xC0 }, "" },                      // a program change without its number
        { cubaseMode, { 0x90, 0x2A, 0x7F }, "24+key" },         // table A
        { cubaseMode, { 0x90, 0x30, 0x7F }, "31" },             // no button of table A sends note 48
        { 4, { 0x90, 0x30, 0x7F }, "24+key" },                  // table B does
        { 4, { 0xB0, 0x01, 0x7F }, "35,23" },                   // Mod or Master, table B too
        { 10, { 0xE0, 0x00, 0x60 }, "34,21" },                  // Bitwig: table B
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
    // Off the keys' channel a button's note is the button's alone.
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x90, 0x32, 0x7F }, cubaseMode, image)), "1");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x92, 0x3C, 0x64 }, userDefinedMode, image)), "31");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x90, 0x3C, 0x64 }, userDefinedMode, image)), "");

    // Flip back on a note, on the keys' channel: the two share it, Flip first.
    writeRecordType (flip, noteType);
    writeRecordChannel (flip, 3);
    writeRecordValue (flip, 60);
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x92, 0x3C, 0x64 }, userDefinedMode, image)), "1+key");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x82, 0x3C, 0x00 }, userDefinedMode, image)), "1+key");
    EXPECT_EQ (named (ControlMatch::controlsSending ({ 0x92, 0x3D, 0x64 }, userDefinedMode, image)), "31");
}

TEST (ControlMatch, aSenderIncludesTheKeyboardOnlyWhenAKeySendsTheMessage)
{
    const auto flipOrAKey = ControlMatch::controlsSending ({ 0x90, 0x32, 0x7F }, userDefinedMode, factoryImage());
    EXPECT_TRUE (flipOrAKey.includes (1));
    EXPECT_TRUE (flipOrAKey.includes (ControlId::keyboard));
    EXPECT_FALSE (flipOrAKey.includes (2));
    const auto sus = ControlMatch::controlsSending ({ 0xB0, 0x40, 0x7F }, userDefinedMode, factoryImage());
    EXPECT_FALSE (sus.includes (ControlId::keyboard));
}

TEST (ControlMatch, describesAMessageAsTheEditorsLineShowsIt)
{
    using Senders = ControlMatch::Senders;
    const std::pair<ControlMatch::Message, Senders> heard[] = {
        { { 0xB0, 0x40, 0x7F }, { { 32 } } },
        { { 0x90, 0x3C, 0x64 }, { { 31 } } },
        { { 0x90, 0x3C, 0x00 }, { { 31 } } },
        { { 0xE0, 0x00, 0x60 }, { { 34, 21 } } },
        { { 0xC9, 0x05 }, {} },
        { { 0xF0, 0x7E, 0x01, 0xF7 }, {} },
        { { 0x90, 0x32, 0x7F }, { { 1 }, true } },
        { { 0x90, 0x17, 0x7F }, { { 10, 12 }, true } },
        { { 0x90, 0x2C, 0x7F }, { { 25 }, true } },
        { { 0xB0, 0x3C, 0x41 }, { { 20 } } },
    };
    const char* lines[] = {
        "Sus  cc 64 Hold Pedal #1*(GM)  value 127  ch 1",
        "Keys  note on 60 C(4)  velocity 100  ch 1",
        "Keys  note off 60 C(4)  velocity 0  ch 1",
        "Pitch or Fader  pitch bend 12288  ch 1",
        "no control  program 5  ch 10",
        "no control  sysex, 4 bytes",
        "Flip (or a key)  note on 50 D(3)  velocity 127  ch 1",
        "1< or >1 (or a key)  note on 23 B(0)  velocity 127  ch 1",
        "Pan 1 (or a key)  note on 44 G#(2)  velocity 127  ch 1",
        "Jog  cc 60  value 65  ch 1", // a controller the list gives no name
    };
    for (size_t i = 0; i < std::size (lines); ++i)
        EXPECT_EQ (ControlMatch::describe (heard[i].first, heard[i].second), lines[i]);
}

// Expected texts come from the factory User Defined table (table A, model/FactoryDefaults.cpp;
// record n is control n + 1, Master's 22, Pan 2's 23, Pan 1's 24), the factory pedal records
// and the keyboard header 90 08 08 00 (channel 1, no shift, curve 1), named with the note and
// controller lists of the value box.
TEST (ControlMatch, eachControlOfTheSurfaceIsSummedUpWithItsIdAndWhatItSendsNow)
{
    const std::map<int, juce::String> expected {
        { 31, "Keys (31): notes, channel 1, octave 0, transposition 0, curve 1" },
        { 32, "Sus (32): cc 64 Hold Pedal #1*(GM), channel 1" },
        { 33, "Expr (33): cc 11 Expression*(GM), channel 1" },
        { 34, "Pitch (34): pitch bend, channel 1" },
        { 35, "Mod (35): cc 1 Modulation(GM), channel 1" },
        { 1, "Flip (1): note 50 D(3), channel 1" },
        { 2, "R (2): note 74 D(5), channel 1" },
        { 3, "W (3): note 75 D#(5), channel 1" },
        { 4, "<< (4): note 91 G(6), channel 1" },
        { 5, ">> (5): note 92 G#(6), channel 1" },
        { 6, "Loop (6): note 86 D(6), channel 1" },
        { 7, "Stop (7): note 93 A(6), channel 1" },
        { 8, "Play (8): note 94 A#(6), channel 1" },
        { 9, "Rec (9): note 95 B(6), channel 1" },
        { 10, "1< (10): note 23 B(0), channel 1" },
        { 11, "REC (11): note 0 C(-1), channel 1" },
        { 12, ">1 (12): note 23 B(0), channel 1" },
        { 13, "SOLO (13): note 8 G#(-1), channel 1" },
        { 14, "<<8 (14): note 46 A#(2), channel 1" },
        { 15, "MUTE (15): note 16 E(0), channel 1" },
        { 16, "8>> (16): note 47 B(2), channel 1" },
        { 19, "Prog (19): program 0, channel 1" },
        { 20, "Jog (20): cc 60, channel 1" },
        { 23, "Master (23): cc 1 Modulation(GM), channel 1" },
        { 25, "Pan 1 (25): note 44 G#(2), channel 1" },
        { 24, "Pan 2 (24): note 42 F#(2), channel 1" },
        { 17, "Button 17 (17): note 32 G#(1), channel 1" },
        { 18, "Jog Wheel (18): cc 16 Gp Control #1, channel 1" },
        { 21, "Fader (21): pitch bend, channel 1" },
    };
    const auto shown = Surface::shownControls();
    ASSERT_EQ (shown.size(), expected.size());
    for (const auto& control : shown)
        EXPECT_EQ (ControlMatch::summaryOf (control.controlId, userDefinedMode, factoryImage()),
                   expected.at (control.controlId));
}

TEST (ControlMatch, aSummaryFollowsTheEditsAndTheModesTable)
{
    DeviceImage image;
    FactoryDefaults::applyTo (image);
    auto& flip = image.userDefinedTable()[(size_t) recordIndexOf (1)];
    writeRecordType (flip, ccType);
    writeRecordChannel (flip, 5);
    writeRecordValue (flip, 99);
    auto& sus = image.pedalRecords[0];
    writeRecordType (sus, programType);
    writeRecordValue (sus, 7);
    image.keyboardHeader = { 0x92, 0x0A, 0x05, 0x03, 0xF0 };

    EXPECT_EQ (ControlMatch::summaryOf (1, userDefinedMode, image), "Flip (1): cc 99 Non-RPN*Param MSB(GS), channel 5");
    // Out of User Defined mode the unit sends from its factory table: the edit is not sent.
    EXPECT_EQ (ControlMatch::summaryOf (1, cubaseMode, image), "Flip (1): note 50 D(3), channel 1");
    // Table B gives Pan 2 note 48, and has a record for Pan 1 too.
    EXPECT_EQ (ControlMatch::summaryOf (24, 4, image), "Pan 2 (24): note 48 C(3), channel 1");
    EXPECT_EQ (ControlMatch::summaryOf (32, cubaseMode, image), "Sus (32): program 7, channel 1");
    EXPECT_EQ (ControlMatch::summaryOf (31, cubaseMode, image),
               "Keys (31): notes, channel 3, octave +2, transposition -3, curve 4");
    // A record of no message type sends nothing.
    image.userDefinedTable()[(size_t) recordIndexOf (17)] = {};
    EXPECT_EQ (ControlMatch::summaryOf (17, userDefinedMode, image), "Button 17 (17): nothing in this mode");
}
