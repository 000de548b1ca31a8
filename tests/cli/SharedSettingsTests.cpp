// The keyboard, the pedals and the wheels are one set of settings on the unit, shared by every
// mode. An edit of one of them, made in one mode and saved in another, through the editor's
// boxes or by a script, reads back the same through every reader: the editor after a Load,
// veltro-cli describe, diff, dump, the script's own functions and monitor --mapping. The
// expected values are the edit's own (the box entries picked, the numbers the script gave);
// the expected messages are what the emulated unit plays for a control with those settings.

#include "cli/CliRun.h"
#include "editor/EditorFixture.h"

namespace
{
enum class Box
{
    type,
    channel,
    value,
    option
};

struct Pick
{
    Box box;
    int itemId; // the value box of a pedal lists value n as item n + 1
};

struct SharedEdit
{
    const char* what;
    int controlId;
    std::vector<Pick> picks; // through the editor's boxes
    juce::String script;     // the same edit as a script writes it
    juce::String describe;   // fields of describe --json for the control ("value": its number)
    juce::String read;       // a script expression reading it back ...
    juce::String readsAs;    // ... and what it prints
    int status, firstData;   // the message the unit then plays for the control (-1: any data)
};

const std::vector<SharedEdit>& sharedEdits()
{
    static const std::vector<SharedEdit> edits = {
        { "keyboard: channel 4, Curve 3, octave +2, transposition -1",
          ControlId::keyboard,
          { { Box::channel, 4 }, { Box::type, 3 }, { Box::value, 7 }, { Box::option, 4 } },
          "(set-keyboard! 4 3 2 -1)",
          R"({"channel": 4, "curve": 3, "octave": 2, "transposition": -1})",
          "(keyboard)",
          "(4 3 2 -1)",
          0x93,
          -1 },
        { "sustain pedal: cc 66 on channel 2, by loosening",
          ControlId::sustainPedal,
          { { Box::type, 2 }, { Box::channel, 2 }, { Box::value, 67 }, { Box::option, 2 } },
          R"((set-control! "Sus" "cc" 2 66) (set-sustain! "Sus" "by loosening"))",
          R"({"channel": 2, "type": "cc", "value": 66, "sustain": "by loosening"})",
          R"((list (control "Sus") (sustain "Sus")))",
          R"((("cc" 2 66) "by loosening"))",
          0xB1,
          66 },
        { "expression pedal: note 60 on channel 3",
          ControlId::expressionPedal,
          { { Box::type, 1 }, { Box::channel, 3 }, { Box::value, 61 } },
          R"((set-control! "Expr" "note" 3 60))",
          R"({"channel": 3, "type": "note", "value": 60})",
          R"((control "Expr"))",
          R"(("note" 3 60))",
          0x92,
          60 },
        { "pitch wheel: channel 5",
          ControlId::pitchWheel,
          { { Box::channel, 5 } },
          R"((set-control! "Pitch" "pitch-bend" 5 1))",
          R"({"channel": 5, "type": "pitch-bend"})",
          R"((control "Pitch"))",
          R"(("pitch-bend" 5 1))",
          0xE4,
          -1 },
        { "modulation wheel: program 10 on channel 6",
          ControlId::modulationWheel,
          { { Box::type, 3 }, { Box::channel, 6 }, { Box::value, 11 } },
          R"((set-control! "Mod" "program" 6 10))",
          R"({"channel": 6, "type": "program", "value": 10})",
          R"((control "Mod"))",
          R"(("program" 6 10))",
          0xC5,
          10 },
    };
    return edits;
}

struct Modes
{
    int edited, saved;
};
} // namespace

class SharedSettingsTest : public EditorFixture
{
protected:
    // A new start of the program, as a user loading a file into a fresh editor has it.
    void restartEditor()
    {
        panel.reset();
        startAgain (false);
        panel = std::make_unique<ContentComponent> (*engine);
    }

    MapComboBox& boxOf (Box box)
    {
        switch (box)
        {
            case Box::type: return panel->getTypeBox();
            case Box::channel: return panel->getChannelBox();
            case Box::value: return panel->getValueBox();
            case Box::option:
            default: return panel->getOptionBox();
        }
    }

    // The boxes of the selected control show each entry the edit picked.
    void expectBoxesShow (const SharedEdit& edit, const char* when)
    {
        select (edit.controlId);
        for (const auto& pick : edit.picks)
            EXPECT_EQ (boxOf (pick.box).getSelectedId(), pick.itemId) << when << ", box " << (int) pick.box;
    }

    juce::File saveThroughTheBoxes (const SharedEdit& edit, Modes modes)
    {
        restartEditor();
        chooseMode (modes.edited);
        select (edit.controlId);
        for (const auto& pick : edit.picks)
            boxOf (pick.box).setSelectedId (pick.itemId, juce::sendNotificationSync);
        chooseMode (modes.saved);
        expectBoxesShow (edit, "after the mode changed");
        const auto saved = file ("editor.veltro");
        panel->saveMappingFile (saved);
        return saved;
    }

    juce::File saveByScript (const SharedEdit& edit, Modes modes)
    {
        const auto saved = file ("script.veltro");
        saved.deleteFile();
        const auto ran =
            runCli ({ "script", "-e",
                      "(mode " + juce::String (modes.edited + 1) + ") " + edit.script + " (mode "
                          + juce::String (modes.saved + 1) + ") (save \"" + saved.getFullPathName() + "\")" },
                    folder);
        EXPECT_EQ (ran.exitCode, 0) << ran.err;
        return saved;
    }

    juce::File factoryFile (int mode)
    {
        const auto saved = file ("factory" + juce::String (mode) + ".veltro");
        if (! saved.existsAsFile())
        {
            const auto ran = runCli (
                { "script", "-e", "(mode " + juce::String (mode + 1) + ") (save \"" + saved.getFullPathName() + "\")" },
                folder);
            EXPECT_EQ (ran.exitCode, 0) << ran.err;
        }
        return saved;
    }

    void expectDescribed (const SharedEdit& edit, const juce::File& saved)
    {
        const auto ran = runCli ({ "describe", "--json", saved.getFullPathName() }, folder);
        ASSERT_EQ (ran.exitCode, 0) << ran.err;
        juce::var control;
        const auto document = juce::JSON::parse (ran.out.joinIntoString ("\n"));
        for (const auto& c : *document["controls"].getArray())
            if ((int) c["id"] == edit.controlId)
                control = c;
        const auto expected = juce::JSON::parse (edit.describe);
        for (const auto& [name, value] : expected.getDynamicObject()->getProperties())
        {
            const auto shown = name.toString() == "value" ? control["value"]["number"] : control[name];
            EXPECT_EQ (juce::JSON::toString (shown), juce::JSON::toString (value)) << "describe: " << name.toString();
        }
    }

    void expectReadByTheScript (const SharedEdit& edit, const juce::File& saved)
    {
        const auto ran = runCli ({ "script", "-e", "(load \"" + saved.getFullPathName() + "\") " + edit.read }, folder);
        ASSERT_EQ (ran.exitCode, 0) << ran.err;
        EXPECT_EQ (ran.out.joinIntoString ("\n"), edit.readsAs);

        const auto json =
            runCli ({ "script", "--json", "-e", "(load \"" + saved.getFullPathName() + "\") " + edit.read }, folder);
        EXPECT_EQ (juce::JSON::parse (json.out.joinIntoString ("\n"))["values"][0].toString(), edit.readsAs);
    }

    // monitor --mapping names the control for the message the unit plays with the new settings.
    void expectMonitorNames (const SharedEdit& edit, const juce::File& saved)
    {
        const auto ran = runCli (
            { "monitor", "--emulate", "normal", "--play", "--json", "--mapping", saved.getFullPathName() }, folder);
        EXPECT_EQ (ran.exitCode, 0) << ran.err;
        bool named = false;
        for (const auto& line : ran.out)
        {
            const auto event = juce::JSON::parse (line);
            const auto* bytes = event["bytes"].getArray();
            if (bytes == nullptr || bytes->size() < 2 || (int) (*bytes)[0] != edit.status
                || (edit.firstData >= 0 && (int) (*bytes)[1] != edit.firstData))
                continue;
            named = event["controls"].size() == 1 && (int) event["controls"][0]["id"] == edit.controlId;
        }
        EXPECT_TRUE (named) << ran.out.joinIntoString ("\n");
    }
};

TEST_F (SharedSettingsTest, anEditOfTheKeyboardPedalsOrWheelsReadsBackTheSameInEveryReaderWhateverTheModes)
{
    // Edited and saved in the same mode, and edited in one mode then saved in another.
    const Modes modes[] = { { cubaseMode, cubaseMode },
                            { cubaseMode, userDefinedMode },
                            { userDefinedMode, 7 },
                            { proToolsMode, proToolsMode } };
    for (const auto& m : modes)
    {
        for (const auto& edit : sharedEdits())
        {
            SCOPED_TRACE (juce::String (edit.what) + ", edited in mode " + juce::String (m.edited + 1)
                          + ", saved in mode " + juce::String (m.saved + 1));
            const auto fromEditor = saveThroughTheBoxes (edit, m);
            const auto fromScript = saveByScript (edit, m);
            const auto factory = factoryFile (m.saved);

            for (const auto& saved : { fromEditor, fromScript })
            {
                restartEditor();
                panel->loadMappingFile (saved);
                EXPECT_EQ (engine->getCurrentMode(), m.saved);
                expectBoxesShow (edit, "after a Load");
                expectDescribed (edit, saved);
                expectReadByTheScript (edit, saved);
            }
            expectMonitorNames (edit, fromEditor);

            EXPECT_EQ (runCli ({ "diff", fromEditor.getFullPathName(), fromScript.getFullPathName() }, folder).exitCode,
                       0);
            const auto changed = runCli ({ "diff", factory.getFullPathName(), fromScript.getFullPathName() }, folder);
            EXPECT_EQ (changed.exitCode, 1);
            EXPECT_TRUE (changed.out.joinIntoString ("\n").contains ("(" + juce::String (edit.controlId) + ")"))
                << changed.out.joinIntoString ("\n");

            const auto dumped = runCli ({ "dump", fromEditor.getFullPathName() }, folder).out;
            EXPECT_EQ (runCli ({ "dump", fromScript.getFullPathName() }, folder).out, dumped);
            EXPECT_NE (runCli ({ "dump", factory.getFullPathName() }, folder).out, dumped);
        }
    }
}
