// veltro-cli script against the mapping engine. The reference for the bytes is the editor:
// a mapping made through its boxes and the same one written by a script dump alike.

#include "cli/CliRun.h"
#include "editor/EditorFixture.h"

using ScriptAndEditorTest = EditorFixture;

// Builds one mapping twice, by driving the editor panel and by running a script, then compares the
// two files through the dump command instead of byte by byte, so a mismatch shows up as differing
// lines.
TEST_F (ScriptAndEditorTest, aScriptLoopOverButtonsDumpsAsTheSameMappingMadeThroughTheBoxes)
{
    // Through the editor's boxes: buttons 1 to 8 send notes 36 to 43 on channel 10.
    chooseMode (userDefinedMode);
    // Control id and note move together: control 1 gets note 36, control 8 gets note 43, so the
    // note is 35 + id.
    for (int id = 1; id <= 8; ++id)
    {
        // The boxes edit whichever control is selected, so this has to come before they are set.
        select (id);
        panel->getTypeBox().setSelectedId (1, juce::sendNotificationSync);     // 1) Note
        panel->getChannelBox().setSelectedId (10, juce::sendNotificationSync); // channel 10
        auto& valueBox = panel->getValueBox();
        // The box is set by item position, not by note number, so the note is first looked up in
        // the list of values on offer. Synchronous notification makes each change take effect
        // before the next iteration selects another control.
        valueBox.setSelectedItemIndex (valueBox.values.indexOf (35 + id), juce::sendNotificationSync);
    }
    const auto edited = file ("edited.veltro");
    panel->saveMappingFile (edited);

    const auto scripted = file ("scripted.veltro");
    const auto script = file ("pads.scm");
    // pads counts by recursion: (pads 1 36) sets control 1, then calls (pads 2 37), up to (pads 8
    // 43). The call with id 9 fails the test, and as the if has no else branch, the loop ends
    // there. The mode comes first because set-control! is refused outside mode 7.
    script.replaceWithText ("(mode \"User Defined\")\n"
                            "(define (pads id note)\n"
                            "  (if (<= id 8)\n"
                            "      (begin (set-control! id \"note\" 10 note)\n"
                            "             (pads (+ id 1) (+ note 1)))))\n"
                            "(pads 1 36)\n"
                            "(save \""
                            + scripted.getFullPathName() + "\")\n");
    const auto ran = runCli ({ "script", script.getFullPathName() }, folder);
    ASSERT_EQ (ran.exitCode, 0) << ran.err;
    // Neither set-control! nor save, nor the loop's final value, may print anything; a script that
    // only writes a file stays silent.
    EXPECT_TRUE (ran.out.isEmpty());

    const auto fromEditor = runCli ({ "dump", edited.getFullPathName() }, folder);
    const auto fromScript = runCli ({ "dump", scripted.getFullPathName() }, folder);
    ASSERT_EQ (fromEditor.exitCode, 0);
    EXPECT_EQ (fromScript.out, fromEditor.out);
    // Guards the comparison above: two empty or cut-off dumps would also be equal.
    EXPECT_GT (fromScript.out.size(), 20);
}

TEST_F (ScriptAndEditorTest, theMappingFunctionsReadSetLoadSaveAndDump)
{
    const auto saved = file ("m.veltro");
    const auto ran = runCli ({ "script", "-e",
                               "(model 5) (mode 7) (control 1) (set-control! 1 \"cc\" 2 7) (control 1)"
                               "(set-control! 34 \"pitch-bend\" 3 1) (control 34)"
                               "(save \""
                                   + saved.getFullPathName().dropLastCharacters (7)
                                   + "\")"
                                     "(mode 2) (control 1) (load \""
                                   + saved.getFullPathName() + "\") (control 1)" },
                             folder);
    ASSERT_EQ (ran.exitCode, 0) << ran.err;
    EXPECT_EQ (ran.out.joinIntoString ("|"), R"(("note" 1 50)|("cc" 2 7)|("pitch-bend" 3 1)|("note" 1 50)|("cc" 2 7))");
    EXPECT_TRUE (saved.existsAsFile()); // the extension added, as the editor's Save adds it

    // dump inside a script prints what the command prints for the same mapping.
    const auto dumped = runCli ({ "script", "-e", "(load \"" + saved.getFullPathName() + "\") (dump)" }, folder);
    const auto reference = runCli ({ "dump", saved.getFullPathName() }, folder);
    EXPECT_EQ (dumped.out, reference.out);
}

TEST_F (ScriptAndEditorTest, scriptErrorsNameTheControlAndTheRule)
{
    const auto existing = file ("there.veltro");
    existing.replaceWithText ("not a mapping");
    const struct
    {
        juce::String expression, error;
    } cases[] = {
        { "(set-control! 1 \"note\" 1 36)", "set-control!: control 1 in mode 2) Cubase (MCP): it can be set only in "
                                            "mode 7) User Defined (MCP)" },
        { "(mode 7) (set-control! 1 \"note\" 17 36)",
          "set-control!: control 1 in mode 7) User Defined (MCP): the channel 17 is not 1 to 16 (argument 3)" },
        { "(mode 7) (set-control! \"Flip\" \"note\" 1 \"x\")",
          "set-control!: the channel and the value are integers (argument 4)" },
        { "(mode 7) (set-control! \"Flip\" 5 1 1)",
          "set-control!: the type is a string such as \"note\", not 5 (argument 2)" },
        { "(control \"Flp\")",
          "control: no control has the legend \"Flp\" (argument 1); the legends are \"Keys\", \"Sus\"" },
        { "(control 'flip)", "control: a control is named by its number or its legend, not flip (argument 1)" },
        { "(mode 7) (set-control! 1 \"note\" 1 128)",
          "set-control!: control 1 in mode 7) User Defined (MCP): the value 128 is not one its Message box offers (0 "
          "to 127) (argument 4)" },
        { "(mode 7) (set-control! 1 \"sysex\" 1 1)", "set-control!: control 1 in mode 7) User Defined (MCP): the type "
                                                     "is one of \"note\", \"cc\", \"program\" and \"pitch-bend\"" },
        { "(mode 7) (set-control! 19 \"note\" 1 1)",
          "set-control!: control 19 in mode 7) User Defined (MCP): its type stays \"program\"" },
        { "(set-control! 31 \"note\" 1 1)", "set-control!: control 31 in mode 2) Cubase (MCP): the keyboard sends its "
                                            "notes; set-keyboard! sets its channel, curve, octave and transposition" },
        { "(control 99)", "control: there is no control 99" },
        { "(control \"rec\")", "control: \"rec\" matches \"Rec\" (9) and \"REC\" (11) (argument 1)" },
        { "(set-keyboard! 17 1 0 0)", "set-keyboard!: the channel 17 is not 1 to 16 (argument 1)" },
        { "(set-keyboard! 1 8 0 0)", "set-keyboard!: the curve 8 is not 1 to 7 (argument 2)" },
        { "(set-keyboard! 1 1 9 0)", "set-keyboard!: the octave 9 is not -4 to 8 (argument 3)" },
        { "(set-keyboard! 1 1 0 -5)", "set-keyboard!: the transposition -5 is not -4 to 8 (argument 4)" },
        { "(set-keyboard! 1 \"1\" 0 0)",
          "set-keyboard!: the channel, curve, octave and transposition are integers (argument 2)" },
        { "(set-sustain! \"Expr\" \"by loosening\")",
          "set-sustain!: control 33 in mode 2) Cubase (MCP): only Sus (32) has a Sustain box (argument 1)" },
        { "(set-sustain! 32 \"loose\")",
          "set-sustain!: the polarity is \"by treading\" or \"by loosening\", not \"loose\" (argument 2)" },
        { "(set-clockwise! 18 #f)",
          "set-clockwise!: control 18 in mode 2) Cubase (MCP): it can be set only in mode 7) User Defined (MCP)" },
        { "(mode 7) (set-clockwise! 19 #t)", "set-clockwise!: control 19 in mode 7) User Defined (MCP): only Jog "
                                             "Wheel (18) and Jog (20) have a Clockwise box (argument 1)" },
        { "(mode 7) (set-clockwise! 18 1)",
          "set-clockwise!: the direction is #t (Yes) or #f (No), not 1 (argument 2)" },
        // Drawn disabled, or not on the panel: a setting would not survive a save and a load.
        { "(mode 7) (set-control! \"Master\" \"cc\" 3 7)",
          "set-control!: control 23 in mode 7) User Defined (MCP): the editor cannot select it, so nothing sets it" },
        { "(mode 7) (set-control! 22 \"cc\" 5 0)",
          "set-control!: control 22 in mode 7) User Defined (MCP): the editor cannot select it, so nothing sets it" },
        { "(model 7)", "model: the model is 3, 4, 5, 6 or 8, not 7" },
        { "(mode 12)", "mode: the mode is a number from 1 to 11 or a mode name, not 12" },
        { "(save \"" + existing.getFullPathName() + "\")", "save: " + existing.getFullPathName() + " exists; (save \""
                                                               + existing.getFullPathName()
                                                               + "\" 'replace) replaces it" },
        { "(load \"" + existing.getFullPathName() + "\")",
          "load: " + existing.getFullPathName() + ": not well-formed XML at line 1, column 1: syntax error" },
    };
    for (const auto& c : cases)
    {
        const auto ran = runInProcess ({ "script", "-e", c.expression });
        EXPECT_EQ (ran.exitCode, 1) << c.expression;
        EXPECT_TRUE (ran.err.contains (c.error)) << ran.err;
    }
    EXPECT_EQ (existing.loadFileAsString(), "not a mapping"); // never replaced without 'replace
}

// Covers the names for which adding the extension would quietly write somewhere unexpected, and
// then a symbolic link whose target does not exist yet.
TEST_F (ScriptAndEditorTest, saveRefusesNamesOfFoldersAndReplacesALinkOnlyWhenTold)
{
    // The runs below use this as their working folder, so "." means this folder and ".." the
    // fixture's folder, both of which the test can search afterwards.
    const auto inside = folder.getChildFile ("inside");
    ASSERT_TRUE (inside.createDirectory());
    const auto in = inside.getFullPathName();
    const struct
    {
        juce::String name, error;
    } refused[] = {
        { "", "save: \"\" is empty: the file needs a name" },
        { ".", "save: \".\" names a folder, not a file" },
        { "..", "save: \"..\" names a folder, not a file" },
        { in + "/", "save: \"" + in + "/\" names a folder, not a file" },
        { in + "/.", "save: \"" + in + "/.\" names a folder, not a file" },
        { in + "/..", "save: \"" + in + "/..\" names a folder, not a file" },
    };
    for (const auto& c : refused)
    {
        const auto ran = runCli ({ "script", "-e", "(save \"" + c.name + "\")" }, inside);
        EXPECT_EQ (ran.exitCode, 1) << c.name;
        EXPECT_EQ (ran.err, "veltro-cli: -e: in the expression at line 1, column 1: " + c.error + "\n") << c.name;
    }
    // Nothing was written beside either folder, as "NAME.veltro" would have been.
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, true, "*.veltro").isEmpty());
    // The search above goes down from the folder and cannot see a file next to it, which is where
    // ".." with an extension added could end up.
    EXPECT_FALSE (folder.withFileExtension ("veltro").exists());

    // A link to a file not there yet is a file: replaced only with 'replace, through the link.
    const auto target = file ("target.veltro"), link = file ("link.veltro");
    // The target is never created, so the link dangles. A plain existence test follows the link
    // and reports nothing there, so the refusal below needs the link itself to be noticed.
    ASSERT_TRUE (target.createSymbolicLink (link, false));
    const auto name = link.getFullPathName().dropLastCharacters (7); // the extension is added
    const auto refusedLink = runCli ({ "script", "-e", "(save \"" + name + "\")" }, folder);
    EXPECT_EQ (refusedLink.exitCode, 1);
    EXPECT_TRUE (
        refusedLink.err.contains (link.getFullPathName() + " exists; (save \"" + name + "\" 'replace) replaces it"))
        << refusedLink.err;
    // The refused save must not have created the target through the link either.
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (runCli ({ "script", "-e", "(save \"" + name + "\" 'replace)" }, folder).exitCode, 0);
    EXPECT_TRUE (target.existsAsFile());
    // With 'replace the data goes to the target and the link survives; replacing the link by a
    // regular file would fail this check.
    EXPECT_TRUE (link.isSymbolicLink());
}

// An id must be checked at its full width, before it is narrowed to a smaller integer.
TEST_F (ScriptAndEditorTest, controlIdsOutsideOneTo35AreRefusedWhateverTheirSize)
{
    // 0 and 36 are the nearest values outside the range. 4294967297 is 2^32 + 1, which cut to 32
    // bits becomes 1, a valid control, so a late check would change control 1 without an error.
    // The last two are the limits of a signed 64-bit integer.
    for (const juce::String id :
         { "0", "36", "-1", "4294967297", "4294967296", "9223372036854775807", "-9223372036854775808" })
    {
        const auto ran = runInProcess ({ "script", "-e", "(mode 7) (set-control! " + id + " \"note\" 1 36)" });
        EXPECT_EQ (ran.exitCode, 1) << id;
        EXPECT_TRUE (ran.err.contains ("set-control!: there is no control " + id + " (controls are 1 to 35)"))
            << ran.err;
        // Reading a control refuses the same ids. Only the part of the message the two functions
        // share is compared.
        EXPECT_TRUE (
            runInProcess ({ "script", "-e", "(control " + id + ")" }).err.contains ("there is no control " + id));
    }
}

// Script files are checked as a whole before the first expression runs, so a bad file produces an
// error and no partial output.
TEST_F (ScriptAndEditorTest, aScriptFileThatCannotBeReadOrIsNotTextFailsBeforeRunning)
{
    const auto binary = file ("binary.scm");
    // The byte 0xff cannot occur in UTF-8, so the file is rejected however the rest reads.
    binary.replaceWithData ("\xff\xfe(", 3);
    EXPECT_EQ (runInProcess ({ "script", binary.getFullPathName() }).err,
               "veltro-cli: " + binary.getFullPathName() + ": not UTF-8 text\n");
    // A folder can be named but not read as a script, and fails with the same code as other script
    // errors.
    EXPECT_EQ (runInProcess ({ "script", folder.getFullPathName() }).exitCode, 1);

    // A NUL would end the text early: the rest would be skipped and the run would succeed.
    const auto withNul = file ("nul.scm");
    withNul.replaceWithData ("(display 1)\n  \0(display 2)", 26);
    const auto refused = runInProcess ({ "script", withNul.getFullPathName() });
    EXPECT_EQ (refused.err, "veltro-cli: " + withNul.getFullPathName() + ": a NUL byte at line 2, column 3\n");
    // The first display comes before the NUL, yet even its 1 is not printed.
    EXPECT_TRUE (refused.out.isEmpty());
    // Leaving out the script is a usage error with exit code 2, distinct from the 1 of a script
    // that fails.
    EXPECT_EQ (runInProcess ({ "script" }).exitCode, 2);
}

// script --json's document against what the text form prints for the same runs: the values,
// what was displayed, and the error typed with the interpreter's own line and column.
TEST_F (ScriptAndEditorTest, jsonHoldsTheValuesTheOutputAndTheErrorTyped)
{
    const auto withNul = file ("nul.scm");
    withNul.replaceWithData ("(display 1)\n  \0(display 2)", 26);
    const auto notText = file ("binary.scm");
    notText.replaceWithData ("\xff\xfe(", 3);
    const struct
    {
        juce::StringArray args;
        std::string input;
        juce::String values, output, kind, message;
        juce::var line, column;
    } cases[] = {
        { { "-e", "(display \"hi\") (+ 1 2) (list 1 \"a\")" }, {}, "3|(1 \"a\")", "hi", {}, {}, {}, {} },
        { { "-e", "(+ 1 2)\n  (car 5) (+ 3 4)" }, {}, "3", "", "evaluation", "car: not a pair: 5", 2, 3 },
        { { "-" }, "(display 7)\n(+ 1", {}, "", "syntax", "this list is not closed", 2, 1 },
        { { "-e", "(define (f) (f)) (display 1) (+ (f) 1)" },
          {},
          {},
          "1",
          "evaluation",
          "step limit (5000000 steps) reached",
          1,
          13 }, // the call it stopped in: (f) in f's body

        { { withNul.getFullPathName() }, {}, {}, "", "input", "a NUL byte at line 2, column 3", 2, 3 },
        { { notText.getFullPathName() }, {}, {}, "", "input", "not UTF-8 text", {}, {} },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args { "script", "--json" };
        args.addArray (c.args);
        const auto ran = runInProcess (args, c.input);
        SCOPED_TRACE (args.joinIntoString (" "));
        ASSERT_EQ (ran.out.size(), 1) << ran.err;
        const auto document = juce::JSON::parse (ran.out[0]);
        EXPECT_EQ (ran.exitCode, c.kind.isEmpty() ? 0 : 1);
        EXPECT_EQ (document["command"].toString(), "script");
        juce::StringArray values;
        for (const auto& value : *document["values"].getArray())
            values.add (value.toString());
        EXPECT_EQ (values.joinIntoString ("|"), c.values);
        EXPECT_EQ (document["output"].toString(), c.output);
        const auto error = document["error"];
        EXPECT_EQ (error["kind"].toString(), c.kind);
        EXPECT_EQ (error["message"].toString(), c.message);
        EXPECT_EQ (error["line"], c.line);
        EXPECT_EQ (error["column"], c.column);
        EXPECT_TRUE (ran.err.isEmpty()) << "standard output holds the error: " << ran.err;
    }
}

// Expected bytes: writeClockwiseBytes' reverse (64 0) and factory direction (0 64) in the User
// Defined records of the Jog Wheel (17) and Jog (19), as the editor's Clockwise box writes them.
TEST_F (ScriptAndEditorTest, theJogDirectionIsSetAsTheEditorsBoxSetsItInUserDefinedMode)
{
    const auto saved = file ("jog.veltro");
    const auto ran = runInProcess ({ "script", "-e",
                                     "(mode 7) (set-clockwise! \"Jog Wheel\" #f) (set-clockwise! 20 #t) "
                                     "(clockwise 18) (clockwise \"Jog\") (save \""
                                         + saved.getFullPathName() + "\") (mode 2) (clockwise 18)" },
                                   {}, engine); // on this engine, whose image is looked at
    ASSERT_EQ (ran.exitCode, 0) << ran.err;
    EXPECT_EQ (ran.out.joinIntoString ("|"), "#f|#t|()"); // the box shows nothing outside User Defined
    EXPECT_EQ (image().userDefinedTable()[17][3], 64);
    EXPECT_EQ (image().userDefinedTable()[17][4], 0);
    EXPECT_EQ (image().userDefinedTable()[19][3], 0);
    EXPECT_EQ (image().userDefinedTable()[19][4], 64);

    panel.reset();
    startAgain (false);
    panel = std::make_unique<ContentComponent> (*engine);
    panel->loadMappingFile (saved);
    select (ControlId::jogWheel);
    EXPECT_EQ (panel->getOptionBox().getSelectedId(), 2); // 2) No
    select (ControlId::jogButton);
    EXPECT_EQ (panel->getOptionBox().getSelectedId(), 1); // 1) Yes
}

// The legends are the panel's (describe prints them beside the ids; the README's table).
TEST_F (ScriptAndEditorTest, controlsAreNamedByTheirLegendAsWellAsTheirId)
{
    const auto ran =
        runInProcess ({ "script", "-e",
                        "(mode 7) (set-control! \"Flip\" \"note\" 10 36) (set-control! \"pan 1\" \"cc\" 3 7) "
                        "(list (control 1) (control \"FLIP\") (control 25)) (car (controls))" });
    ASSERT_EQ (ran.exitCode, 0) << ran.err;
    ASSERT_EQ (ran.out.size(), 2) << ran.out.joinIntoString ("\n");
    EXPECT_EQ (ran.out[0], R"((("note" 10 36) ("note" 10 36) ("cc" 3 7)))");

    // A legend written as one control has it picks that control, though another differs only in case.
    const auto exact = runInProcess (
        { "script", "-e", R"((mode 7) (set-control! "REC" "cc" 4 20) (list (control "REC") (control "Rec")))" });
    ASSERT_EQ (exact.exitCode, 0) << exact.err;
    EXPECT_EQ (exact.out.joinIntoString ("|"), R"((("cc" 4 20) ("note" 1 95)))");
    EXPECT_EQ (ran.out[1], R"((31 "Keys"))");

    // Every pair of (controls) names its control both ways.
    const auto pairs = runInProcess ({ "script", "-e",
                                       "(define (same? ps) (if (null? ps) #t (if (equal? (control (car (car ps))) "
                                       "(control (car (cdr (car ps))))) (same? (cdr ps)) #f))) (same? (controls)) "
                                       "(length (controls))" });
    ASSERT_EQ (pairs.exitCode, 0) << pairs.err;
    EXPECT_EQ (pairs.out.joinIntoString (" "), "#t 29");
}

// A program that names itself in a save, 'replace or not, is left as it was.
TEST_F (ScriptAndEditorTest, aSaveNeverWritesOverTheProgramBeingRun)
{
    const auto program = file ("pads.scm");
    const auto link = file ("link.scm");
    const juce::String source ("(mode 7)\n(save \"" + program.getFullPathName() + "\" 'replace)\n");
    ASSERT_TRUE (program.replaceWithText (source, false, false, "\n"));
    ASSERT_TRUE (program.createSymbolicLink (link, true));
    for (const auto& run : { program, link })
    {
        const auto ran = runCli ({ "script", run.getFullPathName() }, folder);
        EXPECT_EQ (ran.exitCode, 1);
        EXPECT_TRUE (ran.err.contains ("save: " + program.getFullPathName() + " is the program being run")) << ran.err;
        EXPECT_EQ (program.loadFileAsString(), source);
    }
}

// (control ...) answers what the editor's boxes show for the same file, whose pedals, shared by
// all modes, take a file's settings only in User Defined mode.
TEST_F (ScriptAndEditorTest, controlAnswersWhatTheEditorsBoxesShowForTheSameFile)
{
    const char* typeNames[] = { "note", "cc", "program", "pitch-bend" };
    for (const int mode : { cubaseMode, userDefinedMode })
    {
        SCOPED_TRACE (mode);
        const auto saved = file ("pedal" + juce::String (mode) + ".veltro");
        const auto made = runCli ({ "script", "-e",
                                    "(mode " + juce::String (mode + 1) + ") (set-control! \"Sus\" \"cc\" 5 5) (save \""
                                        + saved.getFullPathName() + "\")" },
                                  folder);
        ASSERT_EQ (made.exitCode, 0) << made.err;
        const auto asked = runCli (
            { "script", "-e", "(load \"" + saved.getFullPathName() + "\") (control \"Sus\") (control \"Flip\")" },
            folder);
        ASSERT_EQ (asked.exitCode, 0) << asked.err;

        panel->loadMappingFile (saved);
        juce::StringArray shown;
        for (const int id : { ControlId::sustainPedal, 1 })
        {
            select (id);
            const auto& values = panel->getValueBox().values;
            const int item = panel->getValueBox().getSelectedItemIndex();
            shown.add ("(" + juce::String (typeNames[panel->getTypeBox().getSelectedItemIndex()]).quoted() + " "
                       + juce::String (panel->getChannelBox().getSelectedId()) + " "
                       + juce::String (juce::isPositiveAndBelow (item, values.size()) ? values[item] : -1) + ")");
        }
        EXPECT_EQ (asked.out, shown);
        EXPECT_EQ (shown[0], "(\"cc\" 5 5)"); // the pedal's settings, which every mode's file carries
    }
}

// The README's example with a channel out of range: the error is where set-control! is, in
// pads, not at the top-level call that started the loop.
TEST_F (ScriptAndEditorTest, anErrorInsideAFunctionNamesItsOwnLineAndTheCallAroundIt)
{
    const std::string source = "(mode 7)\n"
                               "(define (pads id note)\n"
                               "  (if (<= id 8)\n"
                               "      (begin (set-control! id \"note\" 17 note)\n"
                               "             (pads (+ id 1) (+ note 1)))))\n"
                               "(pads 1 36)\n";
    const auto text = runInProcess ({ "script", "-" }, source);
    EXPECT_EQ (text.exitCode, 1);
    // Column 14 is where set-control! opens: six spaces and the seven characters of "(begin " come
    // before it. The call is listed on an indented line below the error.
    EXPECT_EQ (text.err, "veltro-cli: standard input: in pads at line 4, column 14: set-control!: control 1 in mode "
                         "7) User Defined (MCP): the channel 17 is not 1 to 16 (argument 3)\n"
                         "  pads called at line 6, column 1\n");

    // The same source again as JSON, where position, function and calls are separate fields and
    // need not be picked out of the message.
    const auto json = runInProcess ({ "script", "--json", "-" }, source);
    const auto error = juce::JSON::parse (json.out.joinIntoString ("\n"))["error"];
    EXPECT_EQ ((int) error["line"], 4);
    EXPECT_EQ ((int) error["column"], 14);
    EXPECT_EQ (error["function"].toString(), "pads");
    EXPECT_TRUE (error["message"].toString().startsWith ("set-control!: control 1")) << error["message"].toString();
    ASSERT_EQ (error["calls"].size(), 1);
    EXPECT_EQ (error["calls"][0].toString(), "pads called at line 6, column 1");
}

// A mapping file holds one mode: each save says which it wrote, as the editor's Save does
// ("7) User Defined (MCP) saved to F.veltro"), on standard error so that what the program
// displays pipes clean; with --json the document's "saved" says it.
TEST_F (ScriptAndEditorTest, eachSaveNamesTheModeItWroteOffTheDisplayedOutput)
{
    const auto cubase = file ("cubase.veltro");
    ASSERT_TRUE (engine->saveMapping (cubase).wasOk()); // the factory mapping: mode 2, Cubase
    // Mode 7 set, then mode 2 loaded with a file; the first name without its extension.
    const auto saving = [&] (const juce::File& user, const juce::File& copy) {
        return "(mode 7) (save \"" + user.getFullPathName().dropLastCharacters (7) + "\") (display \"hi\")" + "(load \""
               + cubase.getFullPathName() + "\") (save \"" + copy.getFullPathName() + "\")";
    };
    const auto user = file ("user.veltro"), copy = file ("copy.veltro");
    const auto text = runInProcess ({ "script", "-e", saving (user, copy) });
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_EQ (text.out.joinIntoString ("\n"), "hi");
    EXPECT_EQ (text.err, "7) User Defined (MCP) saved to " + user.getFullPathName() + "\n2) Cubase (MCP) saved to "
                             + copy.getFullPathName() + "\n");
    // The files hold the modes named.
    for (const auto& [saved, mode] : { std::pair (user, userDefinedMode), std::pair (copy, cubaseMode) })
    {
        auto* loading = engine; // the runs above made engines of their own
        ASSERT_TRUE (loading->loadMapping (saved).wasOk());
        EXPECT_EQ (loading->getCurrentMode(), mode) << saved.getFileName();
    }

    // JSON: the document alone on standard output, the saves in it, those before an error too.
    const auto user2 = file ("user2.veltro"), copy2 = file ("copy2.veltro");
    const auto json = runInProcess ({ "script", "--json", "-e", saving (user2, copy2) + " (car 5)" });
    EXPECT_EQ (json.exitCode, 1);
    EXPECT_TRUE (json.err.isEmpty()) << json.err;
    ASSERT_EQ (json.out.size(), 1) << json.out.joinIntoString ("\n");
    const auto saved = juce::JSON::parse (json.out[0])["saved"];
    ASSERT_EQ (saved.size(), 2) << json.out[0];
    EXPECT_EQ (saved[0]["file"].toString(), user2.getFullPathName());
    EXPECT_EQ ((int) saved[0]["mode"]["number"], 7);
    EXPECT_EQ (saved[0]["mode"]["name"].toString(), "User Defined");
    EXPECT_EQ (saved[1]["file"].toString(), copy2.getFullPathName());
    EXPECT_EQ ((int) saved[1]["mode"]["number"], 2);

    // A save refused writes no such line; a name from outside is printed so that it cannot
    // act on the terminal.
    const auto refused = runInProcess ({ "script", "-e", "(save \"" + user.getFullPathName() + "\")" });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_FALSE (refused.err.contains ("saved to")) << refused.err;
    const auto escaped = file ("a\x1b[2Jb.veltro");
    const auto odd = runInProcess ({ "script", "-e", "(save \"" + escaped.getFullPathName() + "\")" });
    ASSERT_EQ (odd.exitCode, 0) << odd.err;
    EXPECT_TRUE (escaped.existsAsFile());
    EXPECT_EQ (odd.err, "2) Cubase (MCP) saved to " + folder.getFullPathName() + "/a\\u001b[2Jb.veltro\n");
}

// The line and the JSON say what the save wrote, whatever extension the name was given: save
// writes a mapping file, save-setup a setup.
TEST_F (ScriptAndEditorTest, eachSaveNamesTheKindItWroteWhateverTheNamesExtension)
{
    const auto mapping = file ("mapping.veltroset"), setup = file ("setup.veltro");
    const auto source = "(mode 7) (save \"" + mapping.getFullPathName().replace ("\\", "\\\\") + "\") (save-setup \""
                        + setup.getFullPathName().replace ("\\", "\\\\") + "\")";
    const auto text = runInProcess ({ "script", "-e", source });
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_EQ (text.err, "7) User Defined (MCP) saved to " + mapping.getFullPathName()
                             + "\nSetup of Tevrak 3, 7) User Defined (MCP) saved to " + setup.getFullPathName() + "\n");
    EXPECT_TRUE (mapping.loadFileAsString().contains ("<map ")) << mapping.loadFileAsString();
    EXPECT_TRUE (setup.loadFileAsString().contains ("<setup ")) << setup.loadFileAsString();

    const auto json = runInProcess ({ "script", "--json", "-e", source.replace ("\")", "\" 'replace)") });
    ASSERT_EQ (json.exitCode, 0) << json.out.joinIntoString ("\n");
    const auto saved = juce::JSON::parse (json.out[0])["saved"];
    ASSERT_EQ (saved.size(), 2) << json.out[0];
    EXPECT_EQ (saved[0]["kind"].toString(), "mapping");
    EXPECT_FALSE (saved[0].hasProperty ("product"));
    EXPECT_EQ (saved[1]["kind"].toString(), "setup");
    EXPECT_EQ ((int) saved[1]["product"]["model"], 3);
}

// What a script displays is the user's text: on a terminal (a pseudo-terminal from script(1))
// escapes that would act on it (here an OSC 52 write to the clipboard) are shown, not sent;
// into a pipe or a file the bytes go as the script made them.
TEST_F (ScriptAndEditorTest, displayedTextReachesATerminalPrintableAndAPipeAsItIs)
{
    const juce::String program ("(display \"a\x1b]52;c;eA==\x07\")"); // the bytes as typed in the string
    const auto typed = file ("terminal.txt"), run = file ("run.sh");
    ASSERT_TRUE (run.replaceWithText (juce::String (VELTRO_CLI_PATH).quoted() + " script -e " + program.quoted ('\'')));
    const auto command = "script -qec " + ("sh " + run.getFullPathName()).quoted ('\'') + " /dev/null >"
                         + typed.getFullPathName().quoted();
    ASSERT_EQ (WEXITSTATUS (std::system (command.toRawUTF8())), 0) << command;
    const auto onTerminal = typed.loadFileAsString();
    EXPECT_TRUE (onTerminal.contains ("a\\u001b]52;c;eA==\\u0007")) << onTerminal;
    EXPECT_FALSE (onTerminal.containsChar (0x1b)) << onTerminal;

    const auto piped = runCli ({ "script", "-e", program }, folder);
    ASSERT_EQ (piped.exitCode, 0) << piped.err;
    EXPECT_EQ (piped.out.joinIntoString ("\n"), juce::String ("a\x1b]52;c;eA==\x07"));
}
