/*
 * Takes mapping files through the engine in both directions and compares the mode's tree, the
 * image's bytes and the file on disk. A load puts the file's map in the place of its mode and
 * selects it; a file of any mode also sets the keyboard and pedals in the image, but only a User
 * Defined one writes table records. The byte tests therefore write their file first, then fill the
 * image afresh and load, since building the map for the file disturbs the image. The save tests go
 * on to failures, where the old file must stay whole and no extra file may remain.
 */
#include "EngineFixture.h"
#include "model/FactoryDefaults.h"
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/MappingFile.h"
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace
{
// One change to a factory map before it is written. The value is a var so that a case can put text
// such as "3x" into the file as well as a number.
struct Edit
{
    int controlId;
    const char* attribute; // null: remove the whole control
    juce::var value;       // void: remove the attribute
};

// One byte the image must hold after a load. The header has no records, so record is ignored there
// and given as 0.
struct ExpectedByte
{
    enum Where
    {
        header,
        pedal,
        user
    } where;
    int record, byte, value;
};
} // namespace

class MappingFileTest : public EngineFixture
{
protected:
    // Text of all modes and the selection, taken as a snapshot. A kept tree handle would follow
    // later changes and compare equal to itself.
    juce::String modesXml() const { return engine->getModes().toXmlString(); }

    // The factory map of a mode, changed by the edits, written as a mapping file.
    // (Making a factory map resets the image; callers set the image up afterwards.)
    juce::File writeMapFile (const juce::String& name, int mode, const std::vector<Edit>& edits)
    {
        auto tree = ModeMap (mode, image()).getTree();
        auto controls = tree.getChildWithName ("controls");
        for (const auto& edit : edits)
        {
            auto control = controls.getChildWithProperty ("id", edit.controlId);
            // The null attribute is tested first because such an edit has a void value too, and
            // the next branch would use the null as a property name.
            if (edit.attribute == nullptr)
                controls.removeChild (control, nullptr);
            else if (edit.value.isVoid())
                control.removeProperty (edit.attribute, nullptr);
            else
                control.setProperty (edit.attribute, edit.value, nullptr);
        }
        auto f = file (name);
        // ASSERT_TRUE returns without a value and so cannot stand in a function that returns a
        // file; a failed write is reported here and the test goes on.
        EXPECT_TRUE (f.replaceWithText (tree.toXmlString()));
        return f;
    }

    // Gives an int so that a failed comparison prints a number, where a uint8 would be printed as
    // a character.
    int byteAt (const ExpectedByte& e) const
    {
        switch (e.where)
        {
            case ExpectedByte::header: return image().keyboardHeader[(size_t) e.byte];
            case ExpectedByte::pedal: return image().pedalRecords[(size_t) e.record][(size_t) e.byte];
            case ExpectedByte::user:
            default: return image().userDefinedTable()[(size_t) e.record][(size_t) e.byte];
        }
    }
};

TEST_F (MappingFileTest, savingAndLoadingCubaseGivesAnEqualMapAndLeavesTheImage)
{
    const auto f = file ("cubase.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());

    const auto text = f.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_TRUE (text.contains ("<map mode=\"Cubase\" name=\"Cubase (MCP)\">")) << text;
    // The element is matched as text up to its closing mark, so the order of the attributes counts
    // and a factory button may carry no others.
    EXPECT_TRUE (text.contains ("<control id=\"4\" kind=\"button\" type=\"note\" chan=\"1\" value=\"91\"/>"));

    // A deep copy, since a plain handle could refer to the very tree the load changes.
    const auto before = engine->getCurrentMap().getTree().createCopy();
    const auto header = image().keyboardHeader;
    const auto user = image().userDefinedTable();

    ASSERT_TRUE (engine->loadMapping (f).wasOk());
    // Properties read from XML are text where the factory's are numbers. A juce::var holds 91 and
    // "91" to be equal, so this compares content and not type.
    EXPECT_TRUE (engine->getCurrentMap().getTree().isEquivalentTo (before));
    // The loaded map has to take index 1 itself; added at the end, it would break every lookup of
    // a mode by index.
    EXPECT_EQ (engine->getModes().indexOf (engine->getCurrentMap()), 1);
    EXPECT_EQ (image().keyboardHeader, header);
    EXPECT_EQ (image().userDefinedTable(), user);
}

TEST_F (MappingFileTest, loadingAnotherModeReplacesThatModeInPlaceAndSelectsIt)
{
    const auto f = writeMapFile ("reason.veltro", 9, { { 4, "value", 12 } });
    engine->setCurrentMode (cubaseMode);

    ASSERT_TRUE (engine->loadMapping (f).wasOk());
    EXPECT_EQ (engine->getCurrentMode(), 9);
    EXPECT_EQ (engine->getModes()["current"].toString(), "Reason");
    EXPECT_EQ (engine->getModes().getNumChildren(), 11);
    EXPECT_EQ (engine->getModes().indexOf (engine->getCurrentMap()), 9);
    EXPECT_EQ (engine->getCurrentMap().getControlById (4)["value"].toString(), "12");
}

TEST_F (MappingFileTest, loadingAFileWhoseRootIsNotMapChangesNothing)
{
    const auto f = file ("other.veltro");
    ASSERT_TRUE (f.replaceWithText ("<?xml version=\"1.0\"?>\n<settings><control id=\"1\"/></settings>"));
    // A mode other than the start's Cubase, so a failed load that fell back to the default would
    // be noticed.
    engine->setCurrentMode (7);
    const auto before = modesXml();

    const auto result = engine->loadMapping (f);
    EXPECT_EQ (result.getErrorMessage(), "Could not load mapping data");
    EXPECT_EQ (modesXml(), before);
    EXPECT_EQ (engine->getCurrentMode(), 7);
    // A current map must still be there after the refused load, or this save would fail.
    EXPECT_TRUE (engine->saveMapping (file ("after.veltro")).wasOk());
}

TEST_F (MappingFileTest, aMapWithoutAKnownModeIsLoadedAsCubaseAndCanBeSavedAgain)
{
    // The empty text stands for a missing attribute, the second differs from the real name only in
    // case, and the third is no mode of the program.
    for (const char* mode : { "", "cubase", "Cakewalk" })
    {
        const auto f = file ("nomode.veltro");
        auto tree = engine->getMapForMode (1).createCopy();
        if (juce::String (mode).isEmpty())
            tree.removeProperty ("mode", nullptr);
        else
            tree.setProperty ("mode", mode, nullptr);
        // Child 3 is control 4. Its 5 proves that the file's map was taken and not replaced by a
        // fresh Cubase one.
        tree.getChildWithName ("controls").getChild (3).setProperty ("value", 5, nullptr);
        ASSERT_TRUE (f.replaceWithText (tree.toXmlString()));

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << mode;
        EXPECT_EQ (engine->getModes().getNumChildren(), 11) << mode;
        EXPECT_EQ (engine->getCurrentMode(), 1) << mode;
        // The name itself has to be put right in the tree, not just the index, or the next save
        // would write the unknown name again.
        EXPECT_EQ (engine->getCurrentMap()["mode"].toString(), "Cubase") << mode;
        EXPECT_EQ ((int) engine->getCurrentMap().getControlById (4)["value"], 5) << mode;
        EXPECT_TRUE (engine->saveMapping (file ("again.veltro")).wasOk()) << mode;
    }
}

TEST_F (MappingFileTest, userDefinedFilesWriteOnlyValuesTheControllerCanHold)
{
    // Expected bytes: the factory User Defined records (table A) with the file's settings applied;
    // the header starts from the sentinel octave 10, transposition 5, curve 2; a curve, octave or
    // transposition the file leaves out is the factory's (curve 0, codes 8 and 8).
    struct Case
    {
        const char* what;
        std::vector<Edit> edits;
        std::vector<ExpectedByte> expected;
    };
    using E = ExpectedByte;
    // A channel from 1 to 16 is stored as channel - 1, so 10 on a note gives 0x90 + 9 = 0x99. A
    // type replaces only the low nibble of byte 0: cc turns 0x19 into 0x1B. A number out of range
    // leaves its byte alone, so value 128 keeps 0x5C. A missing table control or attribute reads
    // as note, channel 0 and value 0, of which the channel is refused and the 0 is written. The
    // keyboard and the sustain pedal differ: without their control nothing of theirs is written.
    const std::vector<Case> cases = {
        { "channel 10 on a note button", { { 5, "chan", 10 } }, { { E::user, 4, 1, 0x99 } } },
        { "cc on channel 2 with value 7",
          { { 5, "type", "cc" }, { 5, "chan", 2 }, { 5, "value", 7 } },
          { { E::user, 4, 0, 0x1B }, { E::user, 4, 1, 0xB1 }, { E::user, 4, 2, 7 } } },
        { "channel 0", { { 5, "chan", 0 } }, { { E::user, 4, 0, 0x19 }, { E::user, 4, 1, 0x90 } } },
        { "channel 17: the status byte takes the type, keeps its channel",
          { { 5, "type", "cc" }, { 5, "chan", 17 } },
          { { E::user, 4, 0, 0x1B }, { E::user, 4, 1, 0xB0 } } },
        { "channel with junk after it", { { 5, "chan", "3x" } }, { { E::user, 4, 1, 0x92 } } },
        { "value -1", { { 5, "value", -1 } }, { { E::user, 4, 2, 0x5C } } },
        { "value 128", { { 5, "value", 128 } }, { { E::user, 4, 2, 0x5C } } },
        { "value with junk after it", { { 5, "value", "12junk" } }, { { E::user, 4, 2, 12 } } },
        { "value 127", { { 5, "value", 127 } }, { { E::user, 4, 2, 0x7F } } },
        { "missing control",
          { { 5, nullptr, {} } },
          { { E::user, 4, 0, 0x19 }, { E::user, 4, 1, 0x90 }, { E::user, 4, 2, 0 } } },
        { "missing channel and value",
          { { 5, "chan", {} }, { 5, "value", {} } },
          { { E::user, 4, 1, 0x90 }, { E::user, 4, 2, 0 } } },
        { "unknown type reads as note",
          { { 19, "type", "sysex" } },
          { { E::user, 18, 0, 0x09 }, { E::user, 18, 1, 0x90 } } },
        { "jog wheel value -1", {}, { { E::user, 17, 0, 0x1B }, { E::user, 17, 2, 0x10 } } },
        { "keyboard without curve, octave or transposition",
          {},
          { { E::header, 0, 3, 0 }, { E::header, 0, 1, 8 }, { E::header, 0, 2, 8 } } },
        { "keyboard settings",
          { { 31, "curve", 3 }, { 31, "octave", 16 }, { 31, "transposition", 8 }, { 31, "chan", 4 } },
          { { E::header, 0, 3, 3 }, { E::header, 0, 1, 16 }, { E::header, 0, 2, 8 }, { E::header, 0, 0, 0x93 } } },
        { "keyboard settings out of range",
          { { 31, "curve", 7 }, { 31, "octave", 3 }, { 31, "transposition", 17 }, { 31, "chan", 0 } },
          { { E::header, 0, 3, 2 }, { E::header, 0, 1, 10 }, { E::header, 0, 2, 5 }, { E::header, 0, 0, 0x90 } } },
        { "sustain polarity written as the editor writes it",
          { { 32, "sustain", 1 } },
          { { E::pedal, 0, 3, 0x7F }, { E::pedal, 0, 4, 0x00 }, { E::pedal, 0, 5, 0xF0 } } },
        { "sustain polarity the controller cannot hold",
          { { 32, "sustain", 2 } },
          { { E::pedal, 0, 3, 0x00 }, { E::pedal, 0, 4, 0x7F } } },
        { "clockwise written as the editor writes it",
          { { 18, "clockwise", 1 }, { 20, "clockwise", "0" } },
          { { E::user, 17, 3, 64 }, { E::user, 17, 4, 0 }, { E::user, 19, 3, 0 }, { E::user, 19, 4, 64 } } },
        { "a file without the keyboard or the sustain pedal leaves them as they are",
          { { 31, nullptr, {} }, { 32, nullptr, {} } },
          { { E::header, 0, 1, 10 },
            { E::header, 0, 2, 5 },
            { E::header, 0, 3, 2 },
            { E::pedal, 0, 1, 0xB0 },
            { E::pedal, 0, 2, 0x40 } } },
        { "expression pedal as a note",
          { { 33, "type", "note" }, { 33, "chan", 2 }, { 33, "value", 7 } },
          { { E::pedal, 1, 0, 0x09 }, { E::pedal, 1, 1, 0x91 }, { E::pedal, 1, 2, 7 } } },
        { "controls without a record leave control 1 alone",
          { { 1, "value", 60 }, { 22, "value", 98 }, { 30, "value", 99 }, { 26, "chan", 9 } },
          { { E::user, 0, 1, 0x90 }, { E::user, 0, 2, 60 } } },
        { "control 23, which no user can edit, leaves its record alone",
          { { 23, "value", 97 }, { 23, "chan", 5 } },
          { { E::user, 22, 1, 0xB0 }, { E::user, 22, 2, 0x01 } } },
    };

    for (const auto& c : cases)
    {
        const auto f = writeMapFile ("user.veltro", userDefinedMode, c.edits);
        // Has to come after writeMapFile, which builds a map on the same image, and inside the
        // loop, so that no case starts from the bytes of the one before.
        FactoryDefaults::applyTo (image());
        // All three are in range but not the factory's 8, 8 and 0. A setting that is refused thus
        // leaves 10, 5 or 2, and one that is left out becomes the factory's.
        image().keyboardHeader[1] = 10;
        image().keyboardHeader[2] = 5;
        image().keyboardHeader[3] = 2;

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << c.what;
        EXPECT_EQ (engine->getCurrentMode(), userDefinedMode);
        for (const auto& e : c.expected)
            EXPECT_EQ (byteAt (e), e.value) << c.what << ": record " << e.record << " byte " << e.byte;
    }
}

// The jog wheel turned the other way on the unit, then a User Defined file loaded: its
// Clockwise box shows the direction the unit will receive, which a file that leaves it out or
// gives one the unit cannot hold does not change. Expected bytes: writeClockwiseBytes, the
// factory direction 00 40 and the reverse 40 00.
TEST_F (MappingFileTest, theClockwiseBoxShowsTheDirectionTheUnitKeepsAfterALoad)
{
    struct Case
    {
        const char* what;
        juce::var clockwise; // void: left out
        int shown;           // the box's entry: 0 "1) Yes", 1 "2) No"
        juce::uint8 byte3, byte4;
    };
    const Case cases[] = {
        { "left out", {}, 1, 64, 0 },     { "not 0 or 1", 5, 1, 64, 0 },
        { "below 0", -1, 1, 64, 0 },      { "the factory direction", 0, 0, 0, 64 },
        { "the reverse", "1", 1, 64, 0 },
    };
    const int record = recordIndexOf (ControlId::jogWheel);
    for (const auto& c : cases)
    {
        // A void clockwise makes writeMapFile remove the attribute, which is how the "left out"
        // case comes about.
        const auto f =
            writeMapFile ("jog.veltro", userDefinedMode, { { ControlId::jogWheel, "clockwise", c.clockwise } });
        FactoryDefaults::applyTo (image());
        // Starts from the reverse, 64 and 0, so a refused setting can be told from one that fell
        // back to the factory's 0 and 64.
        writeClockwiseBytes (image().userDefinedTable()[(size_t) record], 1);

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << c.what;
        const auto control = engine->getCurrentMap().getControlById (ControlId::jogWheel);
        // The box gets both the loaded control, which may hold 5, -1 or nothing, and the image.
        // Only the image's bytes give the right entry in those cases: 64 and 0 mean entry 1.
        const auto boxes = ControlBoxes::forControl (userDefinedMode, ControlId::jogWheel,
                                                     kindOfControl (ControlId::jogWheel), control, image());
        EXPECT_EQ (boxes.option.selected, c.shown) << c.what;
        EXPECT_EQ (image().userDefinedTable()[(size_t) record][3], c.byte3) << c.what;
        EXPECT_EQ (image().userDefinedTable()[(size_t) record][4], c.byte4) << c.what;
    }
}

TEST_F (MappingFileTest, numbersAreReadAsJuceReadsThemThenTheRangeRuleDecides)
{
    // Record 4 of the factory User Defined table: note (0x19), status 0x90, value 0x5C.
    struct Case
    {
        const char* text;
        int expectedStatus, expectedValue;
    };
    // Each text is used as channel and as value, so one number meets both range rules. " 12" gives
    // status 0x90 + 11 = 0x9B and value 12, and "7.9" is cut to 7, which gives 0x96. The eleven
    // nines do not fit an int, and what is read from them must still fall outside both ranges.
    const Case cases[] = {
        { " 12", 0x9B, 12 },           { "3abc", 0x92, 3 }, { "7.9", 0x96, 7 },
        { "-1", 0x90, 0x5C },          { "", 0x90, 0 }, // "" reads as 0: no channel 0, but value 0
        { "99999999999", 0x90, 0x5C },
    };
    for (const auto& c : cases)
    {
        const auto f =
            writeMapFile ("numbers.veltro", userDefinedMode, { { 5, "chan", c.text }, { 5, "value", c.text } });
        FactoryDefaults::applyTo (image());
        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << c.text;
        EXPECT_EQ (image().userDefinedTable()[4][1], c.expectedStatus) << "\"" << c.text << "\"";
        EXPECT_EQ (image().userDefinedTable()[4][2], c.expectedValue) << "\"" << c.text << "\"";
    }
}

TEST_F (MappingFileTest, aFileOfAnyModeBringsTheSharedSettingsAndOnlyUserDefinedItsTable)
{
    // Expected bytes: the factory header and pedal records (FactoryDefaults) with the file's
    // keyboard on channel 4 at octave code 12, the sustain pedal by loosening (7F 00) and the
    // expression pedal as note 7 on channel 2 (09 91 07).
    for (int mode = 0; mode < numDawModes; ++mode)
    {
        // The channel of control 5 is the one edit here that belongs to a table, so it may reach
        // the image only in User Defined; the other six are settings of the keyboard and the
        // pedals.
        const auto f = writeMapFile ("mode.veltro", mode,
                                     { { 5, "chan", 10 },
                                       { 31, "octave", 12 },
                                       { 31, "chan", 4 },
                                       { 32, "sustain", 1 },
                                       { 33, "type", "note" },
                                       { 33, "chan", 2 },
                                       { 33, "value", 7 } });
        FactoryDefaults::applyTo (image());
        // Copies of the bytes before the load. Comparing the tables whole catches a stray write to
        // any record, not just to record 4.
        const auto tables = image().getContents().tables;
        const auto user = image().userDefinedTable();

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << mode;
        EXPECT_EQ (image().keyboardHeader[0], 0x93) << mode;
        EXPECT_EQ (image().keyboardHeader[1], 12) << mode;
        // The file gives no transposition, so the factory's 8 is expected here.
        EXPECT_EQ (image().keyboardHeader[2], 8) << mode;
        EXPECT_EQ (image().pedalRecords[0], (ControlRecord { 0x0B, 0xB0, 0x40, 0x7F, 0x00, 0xF0 })) << mode;
        EXPECT_EQ (image().pedalRecords[1], (ControlRecord { 0x09, 0x91, 0x07, 0x00, 0x7F, 0xF0 })) << mode;
        if (mode == userDefinedMode)
        {
            EXPECT_EQ (image().userDefinedTable()[4][1], 0x99);
        }
        else
        {
            EXPECT_EQ (image().userDefinedTable(), user) << mode;
            EXPECT_EQ (image().getContents().tables, tables) << mode;
        }
    }
}

TEST_F (MappingFileTest, saveWritesTheSharedSettingsTheImageHoldsWhicheverModeIsShown)
{
    // The sustain pedal set to channel 9 in Cubase, then User Defined shown, whose own tree
    // still says channel 1: the file says what the box shows and the unit receives.
    engine->setCurrentMode (cubaseMode);
    // These setters write the image and the tree of the mode they are given, Cubase's here, so the
    // User Defined tree does not learn of the 9 or the 10.
    ControlEdits::setChannel (engine->getCurrentMap().getControlById (32), cubaseMode, 9, image());
    ControlEdits::setOctave (engine->getCurrentMap().getControlById (31), 10, image());
    engine->setCurrentMode (userDefinedMode);
    // The save has to put the image's settings into what it writes without touching the shown
    // tree, and this copy is what the tree is held against.
    const auto before = engine->getCurrentMap().getTree().createCopy();
    const auto f = file ("shown.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());

    const auto text = f.loadFileAsString();
    // The text stops before the closing mark because the sustain pedal can carry a sustain
    // attribute after its value.
    EXPECT_TRUE (text.contains ("<control id=\"32\" kind=\"pedal-and-wheel\" type=\"cc\" chan=\"9\" value=\"64\""))
        << text;
    // Octave code 10 differs from the factory's 8; curve and transposition are the factory's.
    EXPECT_TRUE (
        text.contains ("<control id=\"31\" kind=\"piano\" type=\"note\" chan=\"1\" value=\"0\" octave=\"10\"/>"))
        << text;
    EXPECT_TRUE (engine->getCurrentMap().getTree().isEquivalentTo (before)); // saving edits nothing

    // A new engine starts with factory bytes, so the 0xB8 (0xB0 + 9 - 1) and the 10 below can only
    // come from the file.
    startAgain (false);
    ASSERT_TRUE (engine->loadMapping (f).wasOk());
    EXPECT_EQ (image().pedalRecords[0][1], 0xB8);
    EXPECT_EQ (image().keyboardHeader[1], 10);
}

TEST_F (MappingFileTest, savingWithoutACurrentMapFails)
{
    // An index below the range leaves no current map, as one above it does.
    engine->setCurrentMode (-1);
    const auto f = file ("none.veltro");
    EXPECT_EQ (engine->saveMapping (f).getErrorMessage(), "Could not save current mapping to disk");
    // The missing map must be noticed before the file is opened, or an empty file would be left
    // behind.
    EXPECT_FALSE (f.exists());
}

TEST_F (MappingFileTest, aFailedWriteReportsAndLeavesNoFileBehind)
{
    // A plain file in the place of the folder makes creation fail for every user, whereas a
    // folder's permissions would not stop root.
    const auto notAFolder = file ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    const auto f = notAFolder.getChildFile ("map.veltro");
    // Takes the detail, path and system reason, while the result keeps one fixed message for each
    // kind of failure.
    juce::String why;
    EXPECT_EQ (engine->saveMapping (f, &why).getErrorMessage(), "Failed to write mapping file");
    EXPECT_EQ (why, f.getFullPathName() + ": cannot create a file in its folder (Not a directory)");
    EXPECT_FALSE (f.exists());
}

TEST_F (MappingFileTest, aWriteCutShortKeepsTheOldFileWhole)
{
    // A file-size limit makes the write stop part way, as a full disk would.
    const auto f = file ("kept.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());
    const auto original = f.loadFileAsString();
    // Makes the new content differ from the old, so that a write which did reach the file would
    // show.
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 3, nullptr);

    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // save can report.
    auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    getrlimit (RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Far less than 35 control elements need. Only the soft limit is lowered, because a process
    // without privileges cannot raise its hard limit again.
    small.rlim_cur = 512;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const auto result = engine->saveMapping (f);

    // Put back before any check runs, as the limit holds for every file the process writes, and
    // before the handler, so that no write in between can raise the signal with its default
    // action.
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_EQ (result.getErrorMessage(), "Failed to write mapping file");
    EXPECT_EQ (f.loadFileAsString(), original);
    // The one file is kept.veltro itself; a temporary file left by the broken save would make it
    // two.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (MappingFileTest, savingOverAFileKeepsItsPermissionsAndAWriteProtectedFileIsLeftAlone)
{
    const auto f = file ("shared.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());
    // A mode that a newly created file would not usually get, so a save that replaces the file has
    // to carry it over.
    ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0640), 0);
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 3, nullptr);

    ASSERT_TRUE (engine->saveMapping (f).wasOk());
    struct stat info = {};
    ASSERT_EQ (::stat (f.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type that st_mode also holds and keeps the permission bits with
    // setuid, setgid and sticky.
    EXPECT_EQ (info.st_mode & 07777, 0640u);

    // Renaming a new file over this one needs write permission only on the folder, so the save has
    // to look at the file's own permissions to respect them.
    ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = f.loadFileAsString();
    // Differs from the 3 saved before, so unchanged text means that nothing was written.
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 5, nullptr);
    juce::String why;
    EXPECT_EQ (engine->saveMapping (f, &why).getErrorMessage(), "Failed to write mapping file");
    EXPECT_EQ (why, f.getFullPathName() + ": write-protected");
    EXPECT_EQ (f.loadFileAsString(), before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

// Saved files are what the reader must take exactly as JUCE's own parser took them.
TEST_F (MappingFileTest, savedFilesReadAsTheyAlwaysDidInEveryMode)
{
    for (int mode = 0; mode < numDawModes; ++mode)
    {
        // saveMapping writes the current map, so each mode must be selected before its turn.
        engine->setCurrentMode (mode);
        auto map = ModeMap::wrapping (engine->getCurrentMap());
        map.getControlById (31).setProperty ("curve", 3, nullptr);
        map.getControlById (5).setProperty ("type", "cc", nullptr);
        // Markup characters, quotes and a line break all have to be escaped in an attribute, which
        // is where two readers are most likely to differ.
        map.getTree().setProperty ("name", "odd <&> \"name\"\n", nullptr);
        const auto f = file ("mode" + juce::String (mode) + ".veltro");
        ASSERT_TRUE (engine->saveMapping (f).wasOk());

        // JUCE's parser reads the same file as the reference, so the comparison covers the reader
        // alone and not what the save chose to write.
        const auto before = juce::ValueTree::fromXml (*juce::XmlDocument::parse (f));
        EXPECT_TRUE (MappingFile::readMapTree (f).isEquivalentTo (before)) << mode;
    }
}
