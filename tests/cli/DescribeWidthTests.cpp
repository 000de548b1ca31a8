// veltro-cli describe's text fits a terminal's 80 columns: a control whose fields would pass
// them goes on below, indented to where its fields start. The expected fields are what
// describeControls gives for the same file: the editor's boxes (DescribeTests ties the two).

#include "EngineFixture.h"
#include "CliRun.h"
#include "cli/CommandSupport.h"
#include "cli/DescribeCommand.h"
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/Surface.h"

namespace
{
// In User Defined mode, every control whose boxes can be set sends the type on channel 16,
// with the value whose name is the longest its Message box offers: the widest fields a file
// can give.
void setWidestFields (Corvex& engine, int typeCode)
{
    auto& image = engine.getImage();
    for (const auto& shown : Surface::shownControls())
    {
        const int id = shown.controlId;
        if (isKeyboard (id))
            continue; // it sends its notes; its boxes hold no type or value
        auto control = engine.getCurrentMap().getControlById (id);
        const auto boxesNow = [&] {
            return ControlBoxes::forControl (userDefinedMode, id, Surface::kindOf (id), control, image);
        };
        const auto before = boxesNow();
        if (before.type.editable)
            ControlEdits::setType (control, userDefinedMode, typeCode, image);
        if (before.channel.editable)
            ControlEdits::setChannel (control, userDefinedMode, 16, image);
        const auto value = boxesNow().value;
        if (! value.editable || value.values.isEmpty())
            continue;
        int widest = 0;
        for (int i = 1; i < value.entries.size(); ++i)
            if (value.entries[i].length() > value.entries[widest].length())
                widest = i;
        ControlEdits::setValue (control, userDefinedMode, value.values[widest], image);
    }
}
} // namespace

class DescribeWidthTest : public EngineFixture
{
};

TEST_F (DescribeWidthTest, fieldsPastEightyColumnsGoOnTheNextLineUnderTheFirstField)
{
    const auto start = juce::String ("Sus (32)").paddedRight (' ', 16);
    const auto field = [] (int width) { return juce::String::repeatedString ("x", width); };
    const struct
    {
        const char* what;
        juce::StringArray fields;
        juce::String text;
    } cases[] = {
        { "one field", { "A: 1" }, start + "A: 1\n" },
        { "up to column 80 on one line", { field (30), field (31) }, start + field (30) + " | " + field (31) + "\n" },
        { "one column more breaks before the field",
          { field (30), field (32) },
          start + field (30) + "\n" + juce::String::repeatedString (" ", 16) + field (32) + "\n" },
        { "a field wider than the room stands whole, alone",
          { "A: 1", field (70), "B: 2" },
          start + "A: 1\n" + juce::String::repeatedString (" ", 16) + field (70) + "\n"
              + juce::String::repeatedString (" ", 16) + "B: 2\n" },
        { "the first field wider than the room too", { field (70) }, start + field (70) + "\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (withFields (start, c.fields), c.text) << c.what;
}

TEST_F (DescribeWidthTest, everyLineOfEveryModeAndModelFitsEightyColumnsWithEveryFieldWhole)
{
    struct Case
    {
        juce::String what, model;
        juce::File file;
    };
    std::vector<Case> cases;
    FunctionLabels::fillWritableTables(); // as the program fills them at its start
    for (int mode = 0; mode < numDawModes; ++mode)
    {
        // The factory mapping of each mode, as the editor saves it.
        startAgain (false);
        engine->setCurrentMode (mode);
        const auto saved = file ("mode" + juce::String (mode + 1) + ".veltro");
        ASSERT_TRUE (engine->saveMapping (saved).wasOk());
        for (const auto* model : { "3", "8" })
            cases.push_back ({ "mode " + juce::String (mode + 1) + ", model " + model, model, saved });
    }
    for (const auto& type : messageTypes)
    {
        startAgain (false);
        engine->setCurrentMode (userDefinedMode);
        setWidestFields (*engine, type.code);
        const auto saved = file ("widest-" + juce::String (type.fileName) + ".veltro");
        ASSERT_TRUE (engine->saveMapping (saved).wasOk());
        cases.push_back ({ "User Defined, the widest " + juce::String (type.fileName), "3", saved });
    }

    int continued = 0;
    for (const auto& c : cases)
    {
        const auto run = runInProcess ({ "describe", "--model", c.model, c.file.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << c.what << ": " << run.err;
        for (const auto& line : run.out)
            EXPECT_LE (line.length(), terminalWidth) << c.what << ": " << line;

        // What the tool prints, control by control, against the fields the boxes give.
        Options options;
        options.productId = productIdForModel (c.model);
        options.file = c.file;
        Corvex loaded; // as fresh as the tool's
        ASSERT_TRUE (prepareEngine (loaded, options).wasOk());
        const auto described = describeControls (loaded);
        int at = 3; // after File, Model and Mode
        for (const auto& control : described)
        {
            ASSERT_LT (at, run.out.size()) << c.what;
            const auto& first = run.out[at];
            ASSERT_TRUE (first.startsWith (legendWithId (control) + "  ")) << c.what << ": " << first;
            int column = legendWithId (control).length();
            while (first[column] == ' ')
                ++column;
            const auto indent = juce::String::repeatedString (" ", column);
            juce::StringArray parts { first.substring (column) };
            while (at + 1 < run.out.size() && run.out[at + 1].startsWith (indent))
            {
                const auto& next = run.out[++at];
                EXPECT_NE (next[column], ' ') << c.what << ": indented past the fields: " << next;
                // A break only where the next field would have passed the width.
                EXPECT_GT (run.out[at - 1].length() + 3
                               + next.substring (column).upToFirstOccurrenceOf (" | ", false, false).length(),
                           terminalWidth)
                    << c.what << ": " << run.out[at - 1];
                parts.add (next.substring (column));
                ++continued;
            }
            ++at;
            juce::StringArray fields;
            for (int i = 0; i < control.captions.size(); ++i)
                fields.add (control.captions[i] + ": " + control.printed[i]);
            // Every field whole and in order: a field cut at a break would not join back.
            EXPECT_EQ (parts.joinIntoString (" | "), fields.joinIntoString (" | ")) << c.what << ": " << first;
        }
        EXPECT_EQ (at, run.out.size()) << c.what << ": lines after the last control";
    }
    EXPECT_GT (continued, 0) << "no control went on below: the fields never passed 80 columns";
}
