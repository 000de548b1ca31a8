/*
 * Checks that MappableButton's setters keep two stores in step: the bytes of the engine's
 * DeviceImage and the properties of the control's ValueTree. One test runs a table of edits and
 * listens to the tree to see which store is written first. The others take modes in which an edit
 * must reach the tree alone, a type code that has no name, and a binding to a control that is not
 * there. The alias to EngineFixture means that no panel is built: each test binds its own button
 * to a tree of the current map.
 */
#include "EditorFixture.h"

using MappableButtonTest = EngineFixture;

namespace
{
// Checks, when the tree property changes, that the image already holds the new bytes.
struct ImageFirstCheck final : public juce::ValueTree::Listener
{
    std::function<bool()> imageWritten;
    int changes = 0, changesBeforeImage = 0;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        ++changes;
        // Counts a change that arrives while the image still lacks the expected bytes.
        changesBeforeImage += imageWritten() ? 0 : 1;
    }
};
} // namespace

TEST_F (MappableButtonTest, settersWriteTheImageFirstAndThenTheTree)
{
    struct Case
    {
        const char* what;
        int mode, controlId;
        std::function<void (MappableButton&)> edit;
        const char* property;
        juce::var propertyValue;
        std::function<ControlRecord (DeviceImage&)> record; // what the edit writes into
        ControlRecord expected;                             // expected bytes, from the factory record
    };
    // Each accessor reads the image when called, so the same one serves inside the notification
    // and after the edit. Rows count from zero: button 5 is row 4 of the table, and control 32 is
    // pedal record 0.
    auto user = [] (int r) { return [r] (DeviceImage& i) { return i.userDefinedTable()[(size_t) r]; }; };
    auto pedal = [] (int r) { return [r] (DeviceImage& i) { return i.pedalRecords[(size_t) r]; }; };
    // The first six header bytes go into a ControlRecord, so that keyboard cases compare like the
    // others.
    auto header = [] (DeviceImage& i) {
        ControlRecord r {};
        std::copy_n (i.keyboardHeader.begin(), 6, r.begin());
        return r;
    };

    // The tree and the image may hold different forms of one value. Channel 3 stays 3 in the tree
    // but turns status 0x90 into 0x92, the low four bits being the channel less one. Transposition
    // argument 6 is stored as 10 in both, two above the 0x08 that the other keyboard cases expect
    // in that byte.
    const std::vector<Case> cases = {
        { "value of a button in User Defined", 6, 5, [] (auto& b) { b.setValue (60); }, "value", 60, user (4),
          recordOf ({ 0x19, 0x90, 60, 0x7F, 0, 0 }) },
        { "channel of a button in User Defined", 6, 5, [] (auto& b) { b.setChannel (3); }, "chan", 3, user (4),
          recordOf ({ 0x19, 0x92, 0x5C, 0x7F, 0, 0 }) },
        { "type of a button in User Defined", 6, 5, [] (auto& b) { b.setType (11); }, "type", "cc", user (4),
          recordOf ({ 0x1B, 0xB0, 0x5C, 0x7F, 0, 0 }) },
        { "jog wheel reversed in User Defined", 6, 18, [] (auto& b) { b.setClockwise (1); }, "clockwise", 1, user (17),
          recordOf ({ 0x1B, 0xB0, 0x10, 0x40, 0x00, 0 }) },
        { "sustain pedal by loosening", 1, 32, [] (auto& b) { b.setSustain (1); }, "sustain", 1, pedal (0),
          recordOf ({ 0x0B, 0xB0, 0x40, 0x7F, 0x00, 0xF0 }) },
        { "pedal channel in Cubase", 1, 33, [] (auto& b) { b.setChannel (16); }, "chan", 16, pedal (1),
          recordOf ({ 0x0B, 0xBF, 0x0B, 0x00, 0x7F, 0xF0 }) },
        { "pitch wheel as cc", 9, 34, [] (auto& b) { b.setType (11); }, "type", "cc", pedal (2),
          recordOf ({ 0x0B, 0xB0, 0x01, 0, 0, 0 }) },
        { "keyboard octave 0", 1, 31, [] (auto& b) { b.setOctave (5 + 3); }, "octave", 8, header,
          recordOf ({ 0x90, 0x08, 0x08, 0x00, 0xF0, 0 }) },
        { "keyboard transposition +2", 1, 31, [] (auto& b) { b.setTransposition (6); }, "transposition", 10, header,
          recordOf ({ 0x90, 0x08, 0x0A, 0x00, 0xF0, 0 }) },
        { "keyboard curve 4 in Pro Tools", 5, 31, [] (auto& b) { b.setCurve (3); }, "curve", 3, header,
          recordOf ({ 0x90, 0x08, 0x08, 0x03, 0xF0, 0 }) },
        { "keyboard channel 10", 7, 31, [] (auto& b) { b.setChannel (10); }, "chan", 10, header,
          recordOf ({ 0x99, 0x08, 0x08, 0x00, 0xF0, 0 }) },
    };

    for (const auto& c : cases)
    {
        // The expected bytes are the factory record with one edit, so nothing may remain from the
        // case before.
        startAgain (false);
        engine->setCurrentMode (c.mode);

        MappableButton button (*engine);
        auto control = engine->getCurrentMap().getControlById (c.controlId);
        button.setControl (control);

        ImageFirstCheck check;
        check.imageWritten = [&] { return c.record (image()) == c.expected; };
        // Attached after setControl, so that only the edit is counted. This handle and the
        // button's refer to the same tree node, which is how the button's change is heard here.
        control.addListener (&check);
        c.edit (button);
        control.removeListener (&check);

        EXPECT_EQ (c.record (image()), c.expected) << c.what;
        EXPECT_EQ (control[c.property], c.propertyValue) << c.what;
        // Without a single notification the zero expected below would prove nothing.
        EXPECT_GT (check.changes, 0) << c.what;
        EXPECT_EQ (check.changesBeforeImage, 0) << c.what;
    }
}

TEST_F (MappableButtonTest, buttonsOutsideUserDefinedChangeOnlyTheTree)
{
    for (int mode : { 0, 1, 5, 10 })
    {
        engine->setCurrentMode (mode);
        // Copies taken before the edits, to compare with the image after all three controls have
        // been changed.
        const auto user = image().userDefinedTable();
        const auto table = image().modeTable (mode);

        for (int id : { 5, 18, 21 })
        {
            MappableButton button (*engine);
            auto control = engine->getCurrentMap().getControlById (id);
            button.setControl (control);
            button.setValue (33);
            button.setChannel (7);
            button.setType (12);
            button.setClockwise (1);
            EXPECT_EQ ((int) control["value"], 33);
            EXPECT_EQ ((int) control["chan"], 7);
            EXPECT_EQ (control["type"].toString(), "program");
        }
        EXPECT_EQ (image().userDefinedTable(), user) << mode;
        EXPECT_EQ (image().modeTable (mode), table) << mode;
    }
}

TEST_F (MappableButtonTest, anUnknownTypeCodeStoresAnEmptyNameAndReadsAsNote)
{
    MappableButton button (*engine);
    auto control = engine->getCurrentMap().getControlById (5);
    button.setControl (control);
    // Codes 11 and 12 are stored as "cc" and "program"; 13 has no name, and the empty one left in
    // the tree reads back as 9.
    button.setType (13);
    EXPECT_EQ (control["type"].toString(), "");
    EXPECT_EQ (button.getTypeCode(), 9);
}

TEST_F (MappableButtonTest, bindingToAMissingControlLeavesAnUnboundButtonThatStillWorks)
{
    MappableButton button (*engine);
    // The map has no control 41, so the button is given the result of a failed lookup and keeps
    // number 0.
    button.setControl (engine->getCurrentMap().getControlById (41));
    EXPECT_EQ (button.controlNumber, 0);
    button.setValue (3); // must not crash, and writes nowhere that matters
    EXPECT_EQ (button.getTypeCode(), 9);
}
