// veltro-cli card against describe: the card's texts, read back through the safe XML reader,
// say for every control what describe --json says it sends, in each mode and for two models.
// The PNG's header and resolution chunk are PNG's own layout (IHDR, then pHYs in dots a metre).

#include "EngineFixture.h"
#include "CliRun.h"
#include "CardTexts.h"
#include "base/Crc32.h"
#include "base/PrintableText.h"
#include "base/SafeXml.h"
#include "card/CardFiles.h"
#include "cli/JsonOutput.h"
#include <juce_graphics/juce_graphics.h>
#include <map>

namespace
{
// What follows "Caption: " in the card's line for that box.
juce::String field (const juce::StringArray& lines, const juce::String& caption)
{
    // The value is everything after the first ": ", so it may hold another one itself. A caption
    // that is not there gives a text naming it, which then shows in the failed comparison.
    for (const auto& line : lines)
        if (line.startsWith (caption + ": "))
            return line.fromFirstOccurrenceOf (": ", false, false);
    return "(no " + caption + " line)";
}

// A box's number as the JSON gives it, or "-" where the box shows nothing.
juce::String numberOrDash (const juce::var& value) { return value.isVoid() ? juce::String ("-") : value.toString(); }

// Turns a type as describe's JSON gives it into the card's wording, by finding the entry of
// messageTypes with the same JSON form and counting its place from 1, as in "2) CC". A null type
// is the dash of an empty box, and an unknown one gives a text that shows up in the failure.
juce::String typeShown (const juce::var& json)
{
    if (json.isVoid())
        return "-";
    for (int i = 0; i < numMessageTypes; ++i)
        if (JsonOutput::messageType (messageTypes[i].code) == json)
            return juce::String (i + 1) + ") " + messageTypes[i].displayName;
    return "(unknown type " + json.toString() + ")";
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 0C E4 is 12 * 256 + 228 =
// 3300. The caller must have checked that four bytes are there. Each byte is widened before its
// shift, since a high byte of 0x80 or more would not fit a signed int.
juce::uint32 bigEndian (const juce::uint8* p)
{
    return (juce::uint32) p[0] << 24 | (juce::uint32) p[1] << 16 | (juce::uint32) p[2] << 8 | p[3];
}
} // namespace

// Gives the tests paths in the fixture's folder and mappings to draw. The mappings are made by the
// program's own script command, so a test starts from files such as a user would have.
class CardTest : public EngineFixture
{
protected:
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    // A mapping of the mode with other values than the factory's in the boxes every mode has.
    juce::String mappingOf (int mode)
    {
        // The file is named by its mode alone, so a second call for the same mode writes the same
        // file again, which 'replace allows. Backslashes are doubled because the path stands
        // inside a string of the script.
        const auto name = path ("mode" + juce::String (mode) + ".veltro");
        const auto made = runCli ({ "script", "-e",
                                    "(begin (mode " + juce::String (mode) + ") (set-keyboard! 3 2 1 4)"
                                        + " (set-sustain! \"Sus\" \"by loosening\") (save \""
                                        + name.replace ("\\", "\\\\") + "\" 'replace))" },
                                  folder);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // method that returns one.
        EXPECT_EQ (made.exitCode, 0) << made.err;
        return name;
    }
};

TEST_F (CardTest, aCardSaysWhatDescribeSaysOfEveryControlInEveryModeForTwoModels)
{
    for (const auto* model : { "3", "8" })
        for (int mode = 1; mode <= numDawModes; ++mode)
        {
            SCOPED_TRACE (juce::String ("model ") + model + ", mode " + juce::String (mode));
            const auto mapping = mappingOf (mode);
            // The same card.svg is written on every round, so from the second round on this also
            // relies on a card being allowed to replace an earlier one.
            const auto card = runCli ({ "card", "--model", model, mapping, "--out", path ("card.svg") }, folder);
            ASSERT_EQ (card.exitCode, 0) << card.err;
            const auto described = runCli ({ "describe", "--json", "--model", model, mapping }, folder);
            ASSERT_EQ (described.exitCode, 0) << described.err;
            const auto json = juce::JSON::parse (described.out.joinIntoString ("\n"));

            juce::String title;
            const auto texts = textsByControl (file ("card.svg"), title);
            // The loop below goes only through describe's controls. Equal counts are what would
            // show a control that the card has and describe lacks.
            ASSERT_EQ (texts.size(), (size_t) json["controls"].size());
            for (const auto& control : *json["controls"].getArray())
            {
                const int id = control["id"];
                SCOPED_TRACE (control["name"].toString());
                ASSERT_EQ (texts.count (id), 1u);
                const auto& lines = texts.at (id);
                EXPECT_EQ (lines[0], control["name"].toString() + " (" + juce::String (id) + ")");
                EXPECT_EQ (field (lines, "Channel"), numberOrDash (control["channel"]));
                // A control with a curve has boxes for curve, octave and transposition in place of
                // a message, so the checks of type and value further down do not apply to it.
                if (control.hasProperty ("curve"))
                {
                    EXPECT_EQ (field (lines, "Velocity Curve"), "Curve " + numberOrDash (control["curve"]));
                    // The card may put a plus before a shift upwards, where the JSON has the bare
                    // number: "+2" is compared as "2". A minus is left in and so still counts.
                    EXPECT_EQ (field (lines, "Octave").removeCharacters ("+"), numberOrDash (control["octave"]));
                    EXPECT_EQ (field (lines, "Trans").removeCharacters ("+"), numberOrDash (control["transposition"]));
                    continue;
                }
                EXPECT_EQ (field (lines, "Msg Type"), typeShown (control["type"]));
                const auto& value = control["value"];
                const auto message = field (lines, "Message");
                if (value.isVoid())
                {
                    EXPECT_EQ (message, "-");
                }
                else
                {
                    // The box reads like "20) Gp Control #5". Cutting at the first bracket gives
                    // the number 20 and leaves any bracket within the label itself alone.
                    EXPECT_EQ (message.upToFirstOccurrenceOf (")", false, false), value["number"].toString());
                    EXPECT_EQ (message.fromFirstOccurrenceOf (")", false, false).trim(), value["label"].toString());
                }
                // A control without the property has no such box and is passed over; one that has
                // it as null must show the dash.
                if (control.hasProperty ("sustain"))
                {
                    EXPECT_EQ (field (lines, "Sustain"),
                               control["sustain"].isVoid() ? juce::String ("-") : control["sustain"].toString());
                }
            }
        }
}

TEST_F (CardTest, aPngCardIsTheCommonPageAtThreeHundredDotsAnInch)
{
    const auto mapping = mappingOf (7);
    const auto card = runCli ({ "card", mapping, "--out", path ("card.png") }, folder);
    ASSERT_EQ (card.exitCode, 0) << card.err;
    juce::MemoryBlock bytes;
    file ("card.png").loadFileAsData (bytes);
    // The reads below end at byte 54: 8 of signature, 25 of IHDR and 21 of pHYs. This check must
    // come before them.
    ASSERT_GT (bytes.getSize(), 70u);
    const auto* p = static_cast<const juce::uint8*> (bytes.getData());
    ASSERT_EQ (juce::MemoryBlock (p + 1, 3).toString(), "PNG");
    ASSERT_EQ (juce::MemoryBlock (p + 12, 4).toString(), "IHDR");
    // 279.4 x 210 mm at 300 dpi.
    EXPECT_EQ (bigEndian (p + 16), 3300u);
    // The width is exactly 11 inches, 11 * 300 = 3300; the height is 210 / 25.4 * 300 = 2480.3,
    // rounded to whole pixels.
    EXPECT_EQ (bigEndian (p + 20), 2480u);
    // The chunk after the header: pHYs, 11811 dots a metre both ways, the unit the metre.
    const auto* phys = p + 33;
    // Offset 33 is the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13, CRC
    // 4. The 9 bytes of data here are two densities of 4 bytes and one byte for the unit.
    ASSERT_EQ (bigEndian (phys), 9u);
    ASSERT_EQ (juce::MemoryBlock (phys + 4, 4).toString(), "pHYs");
    // 300 dots an inch are 300 / 0.0254 = 11811.02 dots a metre, and the chunk holds whole
    // numbers.
    EXPECT_EQ (bigEndian (phys + 8), 11811u);
    EXPECT_EQ (bigEndian (phys + 12), 11811u);
    EXPECT_EQ (phys[16], 1);
    // A PNG chunk's CRC covers its type and data but not its length, so it runs over 4 + 9 = 13
    // bytes from the type on and is stored right after them.
    EXPECT_EQ (bigEndian (phys + 17), Crc32::of (phys + 4, 13));
}

// A name of wide letters is wider than the average glyph the heading is sized by: the heading
// is made smaller until it ends inside the page's margin, where the PNG has no ink.
TEST_F (CardTest, aNameOfWideLettersStaysInsideThePage)
{
    // 200 letters and the extension make 207 bytes, which stays under the 255 that common file
    // systems allow for a name.
    const auto wide = file (juce::String::repeatedString ("WM", 100) + ".veltro");
    ASSERT_TRUE (juce::File (mappingOf (7)).copyFileTo (wide));
    const auto card = runCli ({ "card", wide.getFullPathName(), "--out", path ("card.png") }, folder);
    ASSERT_EQ (card.exitCode, 0) << card.err;
    const auto image = juce::ImageFileFormat::loadFrom (file ("card.png"));
    // An image that could not be loaded has width 0, and the scan below would then find no ink and
    // pass.
    ASSERT_EQ (image.getWidth(), 3300);
    // The right margin: the outer 5 mm of the page's 279.4 mm.
    const int marginStart = image.getWidth() - image.getWidth() * 50 / 2794;
    // The margin starts at column 3300 - 165000 / 2794 = 3300 - 59 = 3241. Every column from there
    // on is looked at, but only every second row, to halve the work. Pixels of brightness 0.9 or
    // more count as blank paper.
    int inked = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = marginStart; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.9f)
                ++inked;
    EXPECT_EQ (inked, 0);
}

TEST_F (CardTest, hostileTextsStayTextInTheSvg)
{
    // A file name with XML's reserved characters and controls, and texts XML cannot hold.
    const auto hostileName = juce::String ("<b>&amp;\"'") + juce::String::charToString (1) + "]]>.veltro";
    const auto mapping = file (hostileName);
    ASSERT_TRUE (juce::File (mappingOf (2)).copyFileTo (mapping));
    ASSERT_EQ (runCli ({ "card", mapping.getFullPathName(), "--out", path ("card.svg") }, folder).exitCode, 0);
    juce::String title;
    textsByControl (file ("card.svg"), title);
    EXPECT_EQ (title, printableText (hostileName));

    // This half hands a shape straight to the SVG writer, so the characters reach it without the
    // commands and their printable form in between.
    Card::Drawing drawing;
    Card::Shape text;
    text.kind = Card::Shape::Kind::text;
    // XML 1.0 allows neither U+0002 nor U+FFFE, not even as a character reference, so each is
    // expected back as a question mark; the reserved characters before them must return unchanged.
    text.text = juce::String ("a<b>&c\"d'e") + juce::String::charToString (2) + juce::String::charToString (0xfffe);
    text.controlId = 5;
    drawing.shapes.push_back (text);
    const auto svg = Card::svg (drawing);
    SafeXml::Limits limits;
    limits.text = true;
    const auto root = SafeXml::parse (svg, limits);
    ASSERT_TRUE (root.isValid());
    EXPECT_EQ (root.getChildWithName ("text")["text"].toString(), "a<b>&c\"d'e??");
}

TEST_F (CardTest, anExistingFileIsReplacedOnlyWhenItIsAnEarlierCard)
{
    const auto mapping = mappingOf (2);
    ASSERT_EQ (runCli ({ "card", mapping, "--out", path ("earlier.svg") }, folder).exitCode, 0);
    ASSERT_EQ (runCli ({ "card", mapping, "--out", path ("earlier.png") }, folder).exitCode, 0);
    file ("notes.svg").replaceWithText ("my notes");
    file ("empty.png").create();
    // Real card bytes under the other kind's extension: being a card is not enough, it must be one
    // of the kind that the name says.
    ASSERT_TRUE (file ("earlier.png").copyFileTo (file ("png-named.svg")));
    // The mapping gets a card's extension so that the extension is accepted and the refusal can
    // only come from input and output being the same file.
    ASSERT_TRUE (juce::File (mapping).copyFileTo (file ("mapping.svg")));
    ASSERT_TRUE (file ("folder.svg").createDirectory());

    // A refusal says why in the words every reader and writer of the program uses.
    const auto earlierOnly = juce::String ("exists and is no card written earlier, which alone a card replaces");
    struct Case
    {
        const char* what;
        juce::String out, in;
        int exitCode;
        juce::String says;
    };
    // Exit code 1 is for something on the disk that stands in the way, 2 for arguments that are
    // wrong in themselves. The second is also expected where --out names the input, although that
    // file exists and is no card.
    const Case cases[] = {
        { "an earlier SVG card", path ("earlier.svg"), mapping, 0, {} },
        { "an earlier PNG card", path ("earlier.png"), mapping, 0, {} },
        { "a new file", path ("new.png"), mapping, 0, {} },
        { "a text that is no card", path ("notes.svg"), mapping, 1, path ("notes.svg") + ": " + earlierOnly },
        { "an empty file", path ("empty.png"), mapping, 1, path ("empty.png") + ": " + earlierOnly },
        { "a PNG card under an SVG name", path ("png-named.svg"), mapping, 1,
          path ("png-named.svg") + ": " + earlierOnly },
        { "a folder", path ("folder.svg"), mapping, 1, path ("folder.svg") + ": a folder, not a file" },
        { "the mapping itself", path ("mapping.svg"), path ("mapping.svg"), 2, "--out names the mapping" },
        { "another kind of file", path ("card.pdf"), mapping, 2, "--out names a card by its extension" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // As bytes: JUCE's compare of two empty blocks hands memcmp a null pointer.
        const auto bytesOf = [] (const juce::File& file) {
            juce::MemoryBlock data;
            file.loadFileAsData (data);
            return juce::String::toHexString (data.getData(), (int) data.getSize(), 0);
        };
        // A missing file and a folder both read as no bytes here, so for the folder the comparison
        // below only says that it still has none.
        const auto before = bytesOf (juce::File (c.out));
        const auto run = runCli ({ "card", c.in, "--out", c.out }, folder);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        if (c.says.isEmpty())
        {
            EXPECT_EQ (run.err, "");
        }
        else
            EXPECT_TRUE (run.err.startsWith ("veltro-cli: " + c.says)) << run.err;
        if (c.exitCode != 0)
        {
            // A refusal must leave the file as it was, byte for byte, and not emptied or half
            // written.
            EXPECT_EQ (bytesOf (juce::File (c.out)), before);
        }
        else
            EXPECT_TRUE (Card::mayReplace (juce::File (c.out)));
    }
}

TEST_F (CardTest, aSetupsCardHasTheModeItSelectsAndTheUserDefinedTableItKeeps)
{
    const auto setup = path ("stage.veltroset");
    // The user defined table is changed while mode 7 is selected, and mode 2 is selected only
    // afterwards. The setup is thus saved with Cubase as its mode and the changed table beside it,
    // and the card has to show both.
    ASSERT_EQ (runCli ({ "script", "-e",
                         "(begin (model 8) (mode 7) (set-control! 1 \"cc\" 5 20) (mode 2) (save-setup \""
                             + setup.replace ("\\", "\\\\") + "\"))" },
                       folder)
                   .exitCode,
               0);
    ASSERT_EQ (runCli ({ "card", setup, "--out", path ("stage.svg") }, folder).exitCode, 0);
    const auto described = runCli ({ "describe", "--json", setup }, folder);
    ASSERT_EQ (described.exitCode, 0) << described.err;
    const auto json = juce::JSON::parse (described.out.joinIntoString ("\n"));
    // Stops here if the setup did not keep mode 2, since the table would then be that of the
    // selected mode and the rest would show little.
    ASSERT_EQ (json["mode"]["number"], juce::var (2));

    juce::String title;
    const auto texts = textsByControl (file ("stage.svg"), title);
    EXPECT_TRUE (title.contains ("the unit takes 2) Cubase (MCP)")) << title;
    const auto* table = json["userDefinedTable"].getArray();
    ASSERT_NE (table, nullptr);
    for (const auto& kept : *table)
    {
        SCOPED_TRACE (kept["name"].toString());
        const auto& lines = texts.at ((int) kept["id"]);
        // The table's entry is the last line of a control's texts, after the boxes of the selected
        // mode.
        const auto last = lines[lines.size() - 1];
        ASSERT_TRUE (last.startsWith ("User Defined: ")) << last;
        // Splits a line such as "2) CC | 5 | 20) Gp Control #5" into type, channel and numbered
        // label. With no quote characters given, a quotation mark in a label does not keep two
        // parts together.
        const auto shown = juce::StringArray::fromTokens (last.fromFirstOccurrenceOf (": ", false, false), "|", "");
        ASSERT_GE (shown.size(), 3);
        EXPECT_EQ (shown[0].trim(), typeShown (kept["type"]));
        EXPECT_EQ (shown[1].trim(), numberOrDash (kept["channel"]));
        EXPECT_EQ (shown[2].fromFirstOccurrenceOf (")", false, false).trim(), kept["value"]["label"].toString());
    }
    // The keyboard, pedals and wheels every mode shares have no line of the table.
    for (const int shared : { 31, 32, 33, 34, 35 })
        EXPECT_FALSE (texts.at (shared).joinIntoString ("\n").contains ("User Defined: "));
    // Written out by hand from the script's (set-control! 1 "cc" 5 20): the loop above compares
    // the card only with describe, and the two could be wrong in the same way.
    EXPECT_EQ (texts.at (1)[texts.at (1).size() - 1], "User Defined: 2) CC | 5 | 20) Gp Control #5");
}

// Every mode's name ends in its bracketed part: the line names the mode as describe does, in
// no brackets of its own, whichever mode it is.
TEST_F (CardTest, theLineSaysWhichModesCardWasWrittenWhereInDescribesWords)
{
    struct Case
    {
        int mode;
        const char* named;
    };
    const Case cases[] = { { 3, "3) Logic Pro (MCP)" },
                           { 6, "6) Pro Tools (HUI)" },
                           { 7, "7) User Defined (MCP)" },
                           { 11, "11) Bitwig (MCP)" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.named);
        const auto mapping = mappingOf (c.mode);
        const auto described = runInProcess ({ "describe", mapping });
        ASSERT_EQ (described.exitCode, 0) << described.err;
        // The mode is the third line that describe prints; a line added above it would have to
        // move this index.
        ASSERT_EQ (described.out[2], juce::String ("Mode: ") + c.named);
        const auto card = runInProcess ({ "card", mapping, "--out", path ("card.svg") });
        ASSERT_EQ (card.exitCode, 0) << card.err;
        // The whole output is compared, so any further line fails the test. The mapping is named
        // by its file name alone, the card by its full path.
        EXPECT_EQ (card.out.joinIntoString ("\n"), juce::String ("Card of ") + c.named + " from mode"
                                                       + juce::String (c.mode) + ".veltro written to "
                                                       + path ("card.svg"));
    }
}
