// veltro-cli with setup files: each command that takes a mapping takes a setup, which
// carries its model and the mode it selects. The expected mode-select messages are
// F0 1D 03 hi lo 00 mode 7F F7 (product 151 is 01 17; mode 3 is Logic), as the unit's
// protocol has them; the rest of each stream is what the editor's Send puts on the port.
#include "CliRun.h"
#include "EngineFixture.h"
#include "TestModels.h"
#include "device/MappingMessages.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "model/ControlEdits.h"
#include "model/SetupFile.h"
#include "ports/VirtualMidiPorts.h"

// The tests meet in two places only: the engine this fixture brings, edited into a state a player
// might have, and the messages the emulated units log. Tests that make their setups with the
// script command or write them as plain text leave the engine alone.
class SetupCommandTest : public EngineFixture
{
protected:
    // The editor's state for a stage: a Tevrak 8 in Logic, with a User Defined button, the
    // keyboard and the sustain pedal of its own.
    void editAsTheEditorWould()
    {
        // The table edited here belongs to a mode other than the one selected at the end, so a
        // setup that kept only the selected mode's map would lose these settings.
        auto user = ModeMap::wrapping (engine->getMapForMode (userDefinedMode));
        ControlEdits::setType (user.getControlById (1), userDefinedMode, ccType, image());
        ControlEdits::setChannel (user.getControlById (1), userDefinedMode, 3, image());
        ControlEdits::setValue (user.getControlById (1), userDefinedMode, 7, image());
        ControlEdits::setCurve (user.getControlById (ControlId::keyboard), 5, image());
        ControlEdits::setSustain (user.getControlById (ControlId::sustainPedal), 1, image());
        // Modes count from 0 in the engine and from 1 in the messages and scripts: 2 here goes out
        // as mode 3, Logic.
        engine->setCurrentMode (2);
        // 151 is 1 * 128 + 23, so the mode-select message carries it as the two seven-bit bytes 01
        // 17.
        engine->setProductId (tevrak (8).productId);
    }

    // One line per message in the order of arrival, so comparing two of these lists compares the
    // count, the order and the bytes at once.
    static std::vector<juce::String> hexOf (const EmulatedTevrakUnit& unit)
    {
        std::vector<juce::String> lines;
        for (const auto& message : unit.getReceived())
            lines.push_back (MappingMessages::toHex (message.bytes));
        return lines;
    }
};

// The same state goes out twice, by the engine's own send and by the command from the saved setup,
// with a log for each. The first log is the reference; nothing but its opening message is written
// out here.
TEST_F (SetupCommandTest, sendAndDumpOfASetupPutOnThePortWhatTheEditorsSendDoesForTheSameState)
{
    // The units and the scoped port system are all given these ports, so the ports are declared
    // first and destroyed last.
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, tevrak (8).portName, tevrak (8).productId);
    EmulatedTevrakUnit three (ports, tevrak (3).portName, tevrak (3).productId);
    ScopedMidiPortSystem useEmulatedPorts (ports);
    // runInProcess is handed no ports and depends on the scoped system above; the engine's own
    // send gets them here.
    MappingTransmission::installInEngine (*engine, ports);

    editAsTheEditorWould();
    // Two units are plugged in, so the engine has to be told which port is meant before it sends.
    engine->setDeviceName (tevrak (8).portName);
    ASSERT_TRUE (engine->sendMapping().wasOk());
    const auto editorSent = hexOf (unit);
    // Two empty logs would compare equal further down, so a send that put nothing on the port has
    // to stop the test here. It also guards the index 0 below.
    ASSERT_FALSE (editorSent.empty());
    EXPECT_EQ (editorSent[0], "F0 1D 03 01 17 00 03 7F F7");
    const auto setup = file ("stage.veltroset");
    ASSERT_TRUE (SetupFile::save (*engine, setup).wasOk());

    // Without this the log would hold the editor's messages followed by the command's, and could
    // not equal the editor's alone.
    unit.clearLog();
    const auto sent = runInProcess ({ "send", "--port", "tevrak 8", setup.getFullPathName() });
    ASSERT_EQ (sent.exitCode, 0) << sent.err;
    EXPECT_EQ (hexOf (unit), editorSent);

    // A unit takes its own model's mapping only: a setup of another model is not sent to it.
    const auto refused = runInProcess ({ "send", "--port", "tevrak 3", setup.getFullPathName() });
    // 2 is the exit code for arguments that do not fit together; a setup that cannot be read gives
    // describe and dump a 1.
    EXPECT_EQ (refused.exitCode, 2);
    EXPECT_TRUE (refused.err.startsWith ("veltro-cli: " + setup.getFullPathName()
                                         + " is a setup of model 8 (Tevrak 8), but the port Tevrak 3X MIDI is a "
                                           "Tevrak 3's"))
        << refused.err;
    // This unit's log is never cleared, so it answers for the whole test: neither the editor's
    // send, nor the command's, nor the refused one reached it.
    EXPECT_TRUE (three.getReceived().empty());

    // dump is given no port and prints the messages instead, one to a line in the same hex form,
    // which lets its output be compared with the unit's log directly.
    const auto dumped = runInProcess ({ "dump", setup.getFullPathName() });
    ASSERT_EQ (dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ (std::vector<juce::String> (dumped.out.begin(), dumped.out.end()), editorSent);
}

// monitor names controls from a setup as the unit of its model plays them: a port of another
// model's unit is refused as send refuses it, by the port it would listen to.
TEST_F (SetupCommandTest, monitorOfASetupListensOnlyToAUnitOfTheSetupsModel)
{
    editAsTheEditorWould();
    const auto setup = file ("stage.veltroset").getFullPathName();
    ASSERT_TRUE (SetupFile::save (*engine, juce::File (setup)).wasOk());
    const auto mapping = file ("cubase.veltro").getFullPathName();
    // A mapping file names a mode but no model. In the last case below only --model can therefore
    // disagree with the port.
    ASSERT_TRUE (juce::File (mapping).replaceWithText ("<map mode=\"Cubase\"/>"));
    const auto notThree = setup + " is a setup of model 8 (Tevrak 8), but the port Tevrak 3X MIDI is a Tevrak 3's";

    struct Case
    {
        const char* what;
        bool eightToo; // a Tevrak 8 beside the Tevrak 3
        juce::StringArray args;
        int exitCode;
        juce::String says; // the start of the error, or of the first line
    };
    // The first case names no port: with one unit plugged in its port is chosen, and the model is
    // still checked against it.
    const Case cases[] = {
        { "the one unit's port, chosen", false, { "--mapping", setup }, 2, "veltro-cli: " + notThree },
        { "another model's port, named",
          true,
          { "--port", "tevrak 3", "--mapping", setup },
          2,
          "veltro-cli: " + notThree },
        { "its model's port",
          true,
          { "--port", "tevrak 8", "--mapping", setup },
          0,
          "Listening to Tevrak 8X MIDI (mode 3, Logic). Ctrl+C ends." },
        { "a --model the port does not name",
          true,
          { "--port", "tevrak 8", "--model", "3", "--mapping", mapping },
          2,
          "veltro-cli: --model 3 names a Tevrak 3, but the port Tevrak 8X MIDI is a Tevrak 8's" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VirtualMidiPorts ports;
        EmulatedTevrakUnit three (ports, tevrak (3).portName, tevrak (3).productId);
        // Made only where the case asks for it, since a second unit would change which port is
        // chosen by default. It is declared after the ports, so it is gone before they are.
        std::unique_ptr<EmulatedTevrakUnit> eight;
        if (c.eightToo)
            eight = std::make_unique<EmulatedTevrakUnit> (ports, tevrak (8).portName, tevrak (8).productId);
        ScopedMidiPortSystem useEmulatedPorts (ports);
        // The accepted case really listens, and without a time limit it would go on until Ctrl+C.
        juce::StringArray args { "monitor", "--seconds", "1" };
        args.addArray (c.args);
        const auto run = runInProcess (args);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 0)
            EXPECT_EQ (run.out[0], c.says);
        else
        {
            EXPECT_TRUE (run.err.startsWith (c.says)) << run.err;
            // A refusal has to come before the "Listening to" line; a line printed first would
            // tell the user that the port had been accepted.
            EXPECT_TRUE (run.out.isEmpty()) << run.out.joinIntoString ("\n");
        }
    }
}

// Three runs share nothing but the file: one saves the setup, one loads it into a new script, one
// describes it.
TEST_F (SetupCommandTest, aScriptsSetupLoadsAndDescribesWithItsModelModeAndUserDefinedTable)
{
    const auto setup = file ("stage.veltroset").getFullPathName();
    // The edit is made in User Defined and the mode is then set to 3, so the saved setup selects
    // one mode and carries an edit of another. Backslashes in the path are doubled because it
    // stands inside a string of the script. The name is given without its extension, which
    // save-setup adds.
    const auto saved = runInProcess ({ "script", "-e",
                                       "(model 8) (mode \"User Defined\") (set-control! 1 \"cc\" 3 7) (mode 3) "
                                       "(save-setup \""
                                           + file ("stage").getFullPathName().replace ("\\", "\\\\") + "\")" });
    ASSERT_EQ (saved.exitCode, 0) << saved.err;
    EXPECT_EQ (saved.err, "Setup of Tevrak 8, 3) Logic Pro (MCP) saved to " + setup + "\n");

    // (load) of a setup brings all of it back.
    const auto loaded = runInProcess (
        { "script", "-e", "(begin (load \"" + setup.replace ("\\", "\\\\") + "\") (mode 7) (control 1))" });
    // The setup selects mode 3, so the script goes to mode 7 before it reads control 1; the edit
    // is in that table only.
    ASSERT_EQ (loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ (loaded.out.joinIntoString ("\n"), "(\"cc\" 3 7)");

    const auto described = runInProcess ({ "describe", setup });
    ASSERT_EQ (described.exitCode, 0) << described.err;
    EXPECT_EQ (described.out[1], "Model: Tevrak 8 (from the setup)");
    EXPECT_EQ (described.out[2], "Mode: 3) Logic Pro (MCP)");
    const int table = described.out.indexOf ("User Defined table (kept for 7) User Defined (MCP)):");
    // indexOf gives -1 for a heading that is not there, so this catches a missing table as well as
    // one printed above the model and mode lines.
    ASSERT_GT (table, 2);
    EXPECT_TRUE (described.out[table + 1].startsWith ("Flip (1)")) << described.out[table + 1];
    EXPECT_TRUE (described.out[table + 1].contains ("Msg Type: 2) CC (cc) | Channel: 3")) << described.out[table + 1];
}

// The exit code sorts the outcomes: 0 for no difference, 1 for differences, 2 when the two could
// not be compared.
TEST_F (SetupCommandTest, diffOfSetupsComparesTheModelTheModeAndTheUserDefinedTable)
{
    // Each setup comes from a script run of its own, which starts at model 3 unless the program
    // says otherwise. No edit of one can leak into the next.
    const auto save = [this] (const juce::String& name, const juce::String& program) {
        const auto run = runInProcess (
            { "script", "-e",
              program + " (save-setup \"" + file (name).getFullPathName().replace ("\\", "\\\\") + "\")" });
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a lambda
        // that returns the path cannot do.
        EXPECT_EQ (run.exitCode, 0) << run.err;
        return file (name + ".veltroset").getFullPathName();
    };
    const auto base = save ("base", "(mode 3)");
    const auto eight = save ("eight", "(model 8) (mode 3)");
    const auto cubase = save ("cubase", "(mode 2)");
    // The last (mode 3) brings the selected mode back to that of base, which leaves the User
    // Defined table as the only difference.
    const auto flip = save ("flip", "(mode 7) (set-control! 1 \"note\" 4 50) (mode 3)");
    const auto missing = file ("gone.veltroset").getFullPathName();

    struct Case
    {
        const char* what;
        juce::StringArray args;
        int exitCode;
        // An empty text is the start of any text, so a case that leaves one of these empty does
        // not check that stream.
        juce::String out, err; // how the output and the diagnostic start
    };
    const Case cases[] = {
        { "a setup against itself", { base, base }, 0, "", "" },
        { "another model", { base, eight }, 1, "Model: Tevrak 3 -> Tevrak 8", "" },
        { "another mode", { base, cubase }, 1, "Mode: 3) Logic Pro (MCP) -> 2) Cubase (MCP)", "" },
        // Logic's panel shows the unit's table; the setup's User Defined table is named.
        { "a User Defined button", { base, flip }, 1, "User Defined (MCP): Flip (1)  Channel: 1 -> 4", "" },
        { "--model against a setup's",
          { "--model", "8", base, eight },
          2,
          "",
          "veltro-cli: " + base + " is a setup of model 3 (Tevrak 3), but --model names model 8 (Tevrak 8)" },
        { "a missing setup", { base, missing }, 2, "", "veltro-cli: " + missing + ": no such file" },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args ("diff");
        args.addArray (c.args);
        const auto run = runInProcess (args);
        SCOPED_TRACE (c.what);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE (run.out.joinIntoString ("\n").startsWith (c.out)) << run.out.joinIntoString ("\n");
        EXPECT_TRUE (run.err.startsWith (c.err)) << run.err;
    }
}

TEST_F (SetupCommandTest, aBrokenSetupIsRefusedWithItsReason)
{
    // Returns the path so that the table below can write each file in the row that names it.
    const auto write = [this] (const juce::String& name, const juce::String& xml) {
        file (name).replaceWithText (xml);
        return file (name).getFullPathName();
    };
    // Each row breaks one thing. The first is a well-formed mapping under a setup's extension: it
    // is refused, not read as the mapping it is.
    const std::pair<juce::String, juce::String> cases[] = {
        { write ("mapping.veltroset", "<map mode=\"Cubase\"/>"),
          "not a setup: the root element is <map>, not <setup>" },
        { write ("v2.veltroset", "<setup version=\"2\" model=\"3\" mode=\"Cubase\"/>"),
          "version \"2\" is not 1, the one this program reads" },
        { write ("model.veltroset", "<setup version=\"1\" model=\"9\" mode=\"Cubase\"/>"),
          "the model is not one of 3, 4, 5, 6 or 8" },
        { write ("cut.veltroset", "<setup version=\"1\" model=\"3\""), "not well-formed" },
    };
    for (const auto& [path, reason] : cases)
        for (const auto* command : { "describe", "dump" })
        {
            const auto run = runInProcess ({ command, path });
            EXPECT_EQ (run.exitCode, 1) << command << " " << path;
            EXPECT_TRUE (run.err.startsWith ("veltro-cli: " + path + ": " + reason)) << run.err;
        }
}

// Every command that takes a setup where it takes a mapping file asks for either.
TEST_F (SetupCommandTest, aCommandMissingItsFileAsksForAMappingOrSetupFile)
{
    // Nothing is written to either path, so the refusals below have to come from the arguments
    // alone, before a file is opened.
    const auto mapping = file ("cubase.veltro").getFullPathName();
    const auto sameAsOut = file ("named.svg").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        juce::String says;
    };
    const Case cases[] = {
        { { "card", "--out", file ("card.svg").getFullPathName() }, "card needs a mapping or setup file" },
        { { "card", sameAsOut, "--out", sameAsOut }, "--out names the mapping or setup file itself" },
        { { "describe" }, "describe needs a mapping or setup file" },
        { { "diff", mapping }, "diff needs two mapping or setup files" },
        { { "monitor", "--mapping", "" }, "--mapping takes a mapping or setup file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runInProcess (c.args);
        EXPECT_EQ (run.exitCode, 2);
        // The first argument is the command itself, so each refusal must point to the help of the
        // command that was run.
        EXPECT_EQ (run.err, "veltro-cli: " + c.says + "\nRun 'veltro-cli " + c.args[0] + " --help'.\n");
    }
}
