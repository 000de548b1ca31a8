/*
 * Checks how the factory bytes get into the image, how a mode's tree of controls starts out, and
 * what a reset restores in each of the two. The image holds one keyboard header and one set of
 * pedal records for all modes plus a table per mode, while each mode has its own tree. A reset
 * works on one map but takes the image as well, so these tests edit both sides first and then look
 * for what changed and what stayed. The last two tests build a map directly and check its list of
 * 35 controls.
 */
#include "EngineFixture.h"
#include "model/FactoryDefaults.h"

using FactoryDefaultsTest = EngineFixture;

TEST_F (FactoryDefaultsTest, startUpFillsTheImageWithTheFactoryTables)
{
    // Expected bytes: the factory header, pedal records and tables A and B.
    const std::array<juce::uint8, 8> header { 0x90, 0x08, 0x08, 0x00, 0xF0, 0, 0, 0 };
    EXPECT_EQ (image().keyboardHeader, header);
    EXPECT_EQ (image().pedalRecords[0], recordOf ({ 0x0B, 0xB0, 0x40, 0x00, 0x7F, 0xF0 }));
    // Pedal records follow the control ids from 32, so index 2 is control 34, the pitch wheel.
    EXPECT_EQ (image().pedalRecords[2], recordOf ({ 0x0E, 0xE0, 0x01, 0x00, 0x00, 0x00 }));

    // Table A has 25 records, and a mode filled from it keeps zeros from record 25 on, as the last
    // check of this test shows for Cubase.
    for (int mode : { 0, 1, 2, 3, 5 })
        for (size_t r = 0; r < 25; ++r)
            EXPECT_EQ (image().modeTable (mode)[r], FactoryDefaults::tableA[r]) << mode << "/" << r;

    for (int mode : { 4, 7, 8, 9, 10 })
        for (size_t r = 0; r < 27; ++r)
            EXPECT_EQ (image().modeTable (mode)[r], FactoryDefaults::tableB[r]) << mode << "/" << r;

    const auto& user = image().userDefinedTable();
    EXPECT_EQ (user[22], recordOf ({ 0x0B, 0xB0, 0x01, 0x00, 0x00, 0x00 })); // table A wins on 0..24
    EXPECT_EQ (user[25], recordOf ({ 0x19, 0x90, 0x2A, 0x7F, 0x00, 0x00 })); // table B's tail stays
    EXPECT_EQ (user[26], recordOf ({ 0x19, 0x90, 0x29, 0x7F, 0x00, 0x00 }));
    // Table B ends at record 26, so nothing fills this one.
    EXPECT_EQ (user[27], ControlRecord {});
    EXPECT_EQ (image().modeTable (1)[25], ControlRecord {});
}

TEST_F (FactoryDefaultsTest, controlsAreDerivedFromTheImage)
{
    struct Case
    {
        int mode;
        int id;
        const char* type;
        int chan;
        int value;
    };
    // The pedals and wheels show what their records send: controllers 64, 11 and 1, pitch bend.
    const Case cases[] = {
        { 1, 4, "note", 1, 91 },    { 1, 18, "cc", 1, -1 },   { 1, 21, "pitch", 1, -1 },  { 1, 31, "note", 1, 0 },
        { 1, 32, "cc", 1, 64 },     { 1, 34, "pitch", 1, 1 }, { 1, 19, "program", 1, 0 }, { 1, 23, "cc", 1, 50 },
        { 1, 22, "note", 1, 50 },   { 5, 4, "cc", 1, 3 },     { 5, 18, "cc", 1, 0 },      { 5, 23, "cc", 1, 0 },
        { 5, 32, "cc", 1, 64 },     { 1, 33, "cc", 1, 11 },   { 1, 35, "cc", 1, 1 },      { 10, 24, "note", 1, 0x30 },
        { 6, 24, "note", 1, 0x2A },
    };
    for (const auto& c : cases)
    {
        const auto control = ModeMap::wrapping (engine->getMapForMode (c.mode)).getControlById (c.id);
        EXPECT_EQ (control["type"].toString(), c.type) << c.mode << "/" << c.id;
        EXPECT_EQ ((int) control["chan"], c.chan) << c.mode << "/" << c.id;
        EXPECT_EQ ((int) control["value"], c.value) << c.mode << "/" << c.id;
    }

    const auto cubase = ModeMap::wrapping (engine->getMapForMode (1));
    EXPECT_EQ ((int) cubase.getControlById (32)["sustain"], 0);
    EXPECT_EQ ((int) cubase.getControlById (18)["clockwise"], 0);
    EXPECT_EQ ((int) cubase.getControlById (20)["clockwise"], 0);
    // A factory keyboard has no curve property at all, which is different from a curve of 0: code
    // that reads it must cope with its absence.
    EXPECT_FALSE (cubase.getControlById (31).hasProperty ("curve"));
    EXPECT_FALSE (cubase.getControlById (5).hasProperty ("sustain"));
}

// The keyboard and pedals are every mode's, the User Defined table that mode's own: a reset of
// Reaper restores the first and keeps the second, which the User Defined boxes still show.
TEST_F (FactoryDefaultsTest, resettingProToolsLeavesTheImageAloneAndOtherModesRestoreWhatIsTheirs)
{
    // Both bytes differ from the factory's 8 and 0x5C, so each reset below shows whether it wrote
    // them.
    image().keyboardHeader[1] = 12;
    image().userDefinedTable()[4][2] = 0x11;

    ModeMap::wrapping (engine->getMapForMode (proToolsMode)).resetToDefaults (image());
    EXPECT_EQ (image().keyboardHeader[1], 12);
    EXPECT_EQ (image().userDefinedTable()[4][2], 0x11);

    ModeMap::wrapping (engine->getMapForMode (7)).resetToDefaults (image());
    EXPECT_EQ (image().keyboardHeader[1], 8);
    EXPECT_EQ (image().userDefinedTable()[4][2], 0x11) << "User Defined is not Reaper's to reset";

    // Record 4 belongs to control 5, whose factory note is 92, or 0x5C.
    ModeMap::wrapping (engine->getMapForMode (userDefinedMode)).resetToDefaults (image());
    EXPECT_EQ (image().userDefinedTable()[4][2], 0x5C);
}

TEST_F (FactoryDefaultsTest, resetRestoresEditedControlsOfThatModeOnly)
{
    auto cubase = ModeMap::wrapping (engine->getMapForMode (1));
    auto reason = ModeMap::wrapping (engine->getMapForMode (9));
    // The two modes get different numbers in the same control, so a reset that reached both trees
    // would turn the 8 into a factory value too.
    cubase.getControlById (4).setProperty ("value", 7, nullptr);
    reason.getControlById (4).setProperty ("value", 8, nullptr);

    cubase.resetToDefaults (image());
    EXPECT_EQ ((int) cubase.getControlById (4)["value"], 91);
    EXPECT_EQ ((int) reason.getControlById (4)["value"], 8);
}

TEST_F (FactoryDefaultsTest, aMapWithoutModeIsResetAsCubase)
{
    ModeMap map (cubaseMode, image());
    map.getTree().removeProperty ("mode", nullptr);
    map.resetToDefaults (image());
    EXPECT_EQ (map.getModeIndex(), cubaseMode);
    EXPECT_EQ (map.getControlById (4)["type"].toString(), "note");
    EXPECT_EQ ((int) map.getControlById (4)["value"], 91);
}

TEST_F (FactoryDefaultsTest, resetSkipsMissingControlsInsteadOfFailing)
{
    auto map = ModeMap::wrapping (engine->getMapForMode (1));
    // The children are in id order from 0, so child 34 is control 35. A reset fills in the
    // controls it finds and does not make the lost one again; initControls does that.
    map.getTree().getChildWithName ("controls").removeChild (34, nullptr);
    map.resetToDefaults (image());
    EXPECT_EQ (map.getTree().getChildWithName ("controls").getNumChildren(), 34);
}

TEST (ModeMapTest, initControlsLeavesExactly35ControlsInIdOrder)
{
    DeviceImage image;
    ModeMap map (3, image);
    auto controls = map.getTree().getChildWithName ("controls");
    controls.appendChild (juce::ValueTree ("junk"), nullptr);
    // With the junk child there are 36 children and none with id 1, so neither adding what is
    // missing nor cutting off the surplus alone would give ids 1 to 35.
    controls.getChild (0).setProperty ("id", 99, nullptr);

    map.initControls();
    // This handle was taken before the call, so the list must have been rebuilt inside the same
    // node; a new node would leave 36 children here.
    ASSERT_EQ (controls.getNumChildren(), 35);
    for (int i = 0; i < 35; ++i)
    {
        EXPECT_EQ ((int) controls.getChild (i)["id"], i + 1);
        EXPECT_EQ (controls.getChild (i)["kind"].toString(), kindName (kindOfControl (i + 1)));
    }
    // The map was made for mode 3, but initControls leaves it named as Cubase, so a caller who
    // wants another mode has to set it afterwards.
    EXPECT_EQ (map["mode"].toString(), "Cubase");
    EXPECT_EQ (map["name"].toString(), "Cubase (MCP)");
}

TEST (ModeMapTest, controlsByKindListsEachKindSortedWithNoKindAmongTheButtons)
{
    DeviceImage image;
    ModeMap map (1, image);
    auto controls = map.getTree().getChildWithName ("controls");
    controls.moveChild (0, 34, nullptr); // ids out of order must still come back sorted

    const auto lists = map.controlsByKind();
    auto ids = [] (const juce::Array<juce::ValueTree>& list) {
        std::vector<int> result;
        for (const auto& c : list)
            result.push_back (c["id"]);
        return result;
    };
    // Ids 1 to 30 without 18 and 21 make 28 buttons. With four pedals and wheels, the jog wheel,
    // the fader and the keyboard that accounts for all 35, so no control is lost or listed twice.
    EXPECT_EQ (ids (lists[0]), (std::vector<int> { 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                   15, 16, 17, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30 }));
    EXPECT_EQ (ids (lists[1]), (std::vector<int> { 32, 33, 34, 35 }));
    EXPECT_EQ (ids (lists[2]), (std::vector<int> { 18 }));
    EXPECT_EQ (ids (lists[3]), (std::vector<int> { 21 }));
    EXPECT_EQ (ids (lists[4]), (std::vector<int> { 31 }));
}
