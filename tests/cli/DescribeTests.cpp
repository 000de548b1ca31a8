// veltro-cli describe against the editor itself: for every control, the tool prints what
// the editor's boxes show after the editor's own Load of the same file.

#include "CliRun.h"
#include "editor/EditorFixture.h"
#include "cli/DescribeCommand.h"
#include "cli/Reporter.h"
#include <sstream>

namespace
{
// The exit code stays -1 unless the tool ended normally, so a crash cannot pass for one of its own
// codes.
struct Described
{
    int exitCode = -1;
    juce::String out, err;
};

Described describe (const juce::StringArray& args, const juce::File& scratch)
{
    const auto out = scratch.getChildFile ("describe.out"), err = scratch.getChildFile ("describe.err");
    juce::String command = juce::String (VELTRO_CLI_PATH).quoted() + " describe";
    for (const auto& a : args)
        command << " " << a.quoted();
    command << " >" << out.getFullPathName().quoted() << " 2>" << err.getFullPathName().quoted();
    const int status = std::system (command.toRawUTF8());
    return { WIFEXITED (status) ? WEXITSTATUS (status) : -1, cliOutputIn (out), cliOutputIn (err) };
}
} // namespace

class DescribeTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // createTempFile only picks an unused name; the folder exists once createDirectory has
        // run.
        scratch = juce::File::createTempFile ("veltro-describe");
        scratch.createDirectory();
    }

    void TearDown() override
    {
        scratch.deleteRecursively();
        EditorFixture::TearDown();
    }

    // Selects the control in the panel (the shared button flips until it shows the one asked for).
    void showControl (int id)
    {
        // Two tries are enough for two controls on one button: if the first select shows the other
        // control, the second flips to the one wanted.
        for (int i = 0; i < 2; ++i)
            if (select (id).controlNumber == id)
                return;
    }

    // The synchronous notification lets the panel react before pick returns, so the next pick or
    // save sees the change. The index counts from zero: index 1 of the type box is the entry shown
    // as "2) CC".
    void pick (MapComboBox& box, int index) { box.setSelectedItemIndex (index, juce::sendNotificationSync); }

    juce::File scratch;
};

TEST_F (DescribeTest, everyControlIsDescribedAsTheEditorsBoxesShowItAfterItsLoad)
{
    // What the panel shows after loading the file, against what the tool prints for it.
    auto compareWithPanel = [this] (const juce::File& file) {
        const auto text = describe ({ file.getFullPathName() }, scratch);
        const auto run = describe ({ "--json", file.getFullPathName() }, scratch);
        ASSERT_EQ (run.exitCode, 0) << run.err;
        const auto described = juce::JSON::parse (run.out);
        ASSERT_TRUE (described.isObject()) << run.out;

        panel->loadMappingFile (file);
        const int mode = engine->getCurrentMode();
        EXPECT_TRUE (
            text.out.contains ("\nMode: " + juce::String (mode + 1) + ") " + dawModeDisplayName (mode) + "\n"));
        EXPECT_EQ ((int) described["mode"]["number"], mode + 1);
        const auto* controls = described["controls"].getArray();
        ASSERT_NE (controls, nullptr);
        EXPECT_EQ (controls->size(), 29); // every control but 22 and 26..30, the shared button's two included
        const auto lines = juce::StringArray::fromLines (text.out);
        for (const auto& control : *controls)
        {
            const int id = control["id"];
            showControl (id);
            const std::pair<juce::String, MapComboBox*> boxes[] = {
                { panel->getTypeLabel().getText(), &panel->getTypeBox() },
                { "Channel", &panel->getChannelBox() },
                { panel->getValueLabel().getText(), &panel->getValueBox() },
                { panel->getOptionLabel().getText(), &panel->getOptionBox() },
            };
            // The text of the control: its name, then "Caption: shown" per box, on lines that go
            // on indented where they would pass 80 columns.
            juce::String controlLine;
            for (int l = 0; l < lines.size(); ++l)
                if (lines[l].startsWith (control["name"].toString() + " (" + control["id"].toString() + ")  "))
                    for (controlLine = lines[l]; lines[l + 1].startsWithChar (' ');)
                        controlLine << " | " << lines[++l].trim();
            ASSERT_TRUE (controlLine.isNotEmpty()) << control["name"].toString();
            for (const auto& [caption, box] : boxes)
            {
                const auto shown = box->getText().isEmpty() ? juce::String ("-") : box->getText();
                // A control without an option leaves the fifth caption empty.
                const bool listed = caption.isNotEmpty() && controlLine.contains (caption + ": ");
                if (box == &panel->getOptionBox() && ! listed)
                    continue; // no option for this control
                EXPECT_TRUE (controlLine.contains (caption + ": " + shown))
                    << file.getFileName() << " control " << id << " " << caption << ": " << controlLine;
            }

            // The typed values say the same as the boxes.
            const auto channel = panel->getChannelBox().getText();
            EXPECT_EQ (control["channel"].isVoid() ? juce::String() : control["channel"].toString(), channel) << id;
            if (id == ControlId::keyboard)
                continue;
            const auto value = panel->getValueBox().getText();
            EXPECT_EQ (control["value"].isVoid() ? juce::String() : control["value"]["label"].toString(),
                       value.fromFirstOccurrenceOf (")", false, false).trim())
                << id;
            const auto type = panel->getTypeBox().getText();
            EXPECT_EQ (control["type"].isVoid(), type.isEmpty()) << id;
        }
    };

    // Pro Tools as the factory set it; then a User Defined mapping edited through the boxes.
    chooseMode (proToolsMode);
    const auto proTools = scratch.getChildFile ("protools.veltro");
    panel->saveMappingFile (proTools);
    compareWithPanel (proTools);

    chooseMode (userDefinedMode);
    showControl (1);
    pick (panel->getTypeBox(), 1);    // CC
    pick (panel->getChannelBox(), 4); // channel 5
    pick (panel->getValueBox(), 11);
    showControl (ControlId::jogWheel);
    pick (panel->getOptionBox(), 1); // turning the other way
    showControl (ControlId::keyboard);
    pick (panel->getValueBox(), 6); // octave +2
    const auto userDefined = scratch.getChildFile ("user.veltro");
    panel->saveMappingFile (userDefined);
    compareWithPanel (userDefined);
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    // The text form, read as a person would. The name is from the controller-name table (11
    // is "Expression*(GM)").
    const auto text = describe ({ userDefined.getFullPathName() }, scratch).out;
    EXPECT_TRUE (text.contains ("Mode: 7) User Defined (MCP)\n")) << text;
    EXPECT_TRUE (text.contains ("\nFlip (1)        Msg Type: 2) CC (cc) | Channel: 5 | Message: 11) Expression*(GM)\n"))
        << text;
    // The type as the box shows it and as the JSON names it; the fields that would pass 80
    // columns on the next line, under the first.
    EXPECT_TRUE (text.contains ("\nFader (21)      Msg Type: 4) Pitch Bend (pitch-bend) | Channel: 1\n"
                                "                Message: 28) --\n"))
        << text;
    EXPECT_TRUE (text.contains ("| Octave: +2 |")) << text;
    EXPECT_TRUE (text.contains ("Clockwise: 2) No")) << text;
}

TEST_F (DescribeTest, aFileThatDoesNotLoadIsAClearErrorAndOneWithoutControlsIsDescribed)
{
    struct Case
    {
        const char* what;
        juce::StringArray args;
        int exitCode;
        juce::String error;
    };
    const auto garbage = scratch.getChildFile ("garbage.veltro");
    garbage.replaceWithText ("<map mode=\"Cubase\"><controls><control id=\"1\" type=\"<\"/></controls></map>");
    const auto empty = scratch.getChildFile ("empty.veltro");
    empty.replaceWithText ("<map mode=\"User Defined\"/>");
    const auto run = describe ({ empty.getFullPathName() }, scratch);
    EXPECT_EQ (run.exitCode, 0) << "a map without controls loads in the editor too";
    EXPECT_TRUE (run.out.contains ("\nPlay ")) << run.out;

    const Case cases[] = {
        { "not well-formed",
          { garbage.getFullPathName() },
          1,
          "veltro-cli: " + garbage.getFullPathName() + ": not well-formed XML at line 1, column 52: invalid token\n" },
        { "missing",
          { scratch.getChildFile ("missing.veltro").getFullPathName() },
          1,
          "veltro-cli: " + scratch.getChildFile ("missing.veltro").getFullPathName() + ": no such file\n" },
        { "no file", {}, 2, "veltro-cli: describe needs a mapping or setup file\n" },
    };
    for (const auto& c : cases)
    {
        const auto outcome = describe (c.args, scratch);
        EXPECT_EQ (outcome.exitCode, c.exitCode) << c.what;
        EXPECT_TRUE (outcome.err.startsWith (c.error)) << c.what << ": " << outcome.err;
        EXPECT_TRUE (outcome.out.isEmpty()) << c.what;
    }
}

TEST_F (DescribeTest, jsonEscapesEveryControlCharacterOfTheFileName)
{
    juce::String name;
    for (juce::juce_wchar c = 1; c < 0x20; ++c)
        name += juce::String::charToString (c);
    name += juce::String::charToString (0x7F) + ".veltro";
    const auto file = scratch.getChildFile (name);
    ASSERT_TRUE (engine->saveMapping (file).wasOk());

    std::ostringstream out, err;
    JsonReporter reporter ("describe", out, err);
    describeCurrentMapping (*engine, file, false, reporter);
    const auto text = juce::String (out.str()).trimEnd();
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        ASSERT_TRUE (c >= 0x20 && c != 0x7F) << "raw control character " << (int) c;
    }
    EXPECT_TRUE (text.contains ("\\u0007"));
    EXPECT_EQ (juce::JSON::parse (text)["file"].toString(), file.getFullPathName());
}

// A mapping file holds no model: the header and the JSON say so, and which model was assumed.
TEST_F (DescribeTest, theHeaderSaysTheFileHoldsNoModelAndWhichWasAssumed)
{
    const auto file = scratch.getChildFile ("any.veltro");
    ASSERT_TRUE (engine->saveMapping (file).wasOk());
    struct Case
    {
        juce::StringArray args;
        const char* modelLine;
        int productId;
        const char* from;
    };
    const Case cases[] = {
        { {}, "Model: Tevrak 3 (assumed: the file holds no model; --model names one)", 147, "default" },
        { { "--model", "8" }, "Model: Tevrak 8 (from --model: the file holds no model)", 151, "--model" },
    };
    for (const auto& c : cases)
    {
        auto args = c.args;
        args.add (file.getFullPathName());
        const auto text = describe (args, scratch);
        ASSERT_EQ (text.exitCode, 0) << text.err;
        EXPECT_EQ (juce::StringArray::fromLines (text.out)[1], c.modelLine);
        args.insert (0, "--json");
        const auto json = juce::JSON::parse (describe (args, scratch).out);
        EXPECT_EQ ((int) json["product"]["productId"], c.productId) << c.from;
        EXPECT_FALSE ((bool) json["modelStored"]) << c.from;
        EXPECT_TRUE (json.hasProperty ("modelStored")) << c.from;
        EXPECT_EQ (json["modelFrom"].toString(), c.from);
    }
}
