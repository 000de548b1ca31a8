// On a terminal, veltro-cli's diagnostics fit 80 columns; in a pipe or a log each stays one
// line. The messages are the program's own (the --mode one as Arguments writes it).

#include "CliRun.h"
#include "cli/Reporter.h"
#include <gtest/gtest.h>

namespace
{
juce::String written (const juce::String& message, int width)
{
    std::ostringstream err;
    if (width > 0)
        wrapDiagnostics (err, width);
    writeDiagnostic (err, message);
    return err.str();
}

// What the lines say once joined again, as the JSON message has it.
juce::String joined (const juce::String& text)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (text.trimEnd()))
        lines.add (line.trim());
    return lines.joinIntoString (" ");
}
} // namespace

TEST (DiagnosticWrap, aLongDiagnosticBreaksAfterItsPunctuationAndKeepsQuotesPathsAndCommandsWhole)
{
    const struct
    {
        const char* what;
        juce::String message, expected;
    } cases[] = {
        { "short", "no model \"9\"", "veltro-cli: no model \"9\"\n" },
        { "a list", "unknown command: bogus; the commands are dump, describe, send, ports, firmware-dump, upgrade",
          "veltro-cli: unknown command: bogus; the commands are dump, describe, send,\n"
          "  ports, firmware-dump, upgrade\n" },
        { "a quoted value past the width stays whole",
          "no mode \"" + juce::String::repeatedString ("x, y ", 20) + "\"; the modes are 1) Nuendo",
          "veltro-cli: no mode\n  \"" + juce::String::repeatedString ("x, y ", 20)
              + "\";\n  the modes are 1) Nuendo\n" },
        { "a bracket stays whole",
          "Load File: Firmware exception! (/tmp/a/b/c/d/e/f/g/h/i/j/k/l/m/tevrak_3x_f.bin: under 512 bytes)",
          "veltro-cli: Load File:\n"
          "  Firmware exception! (/tmp/a/b/c/d/e/f/g/h/i/j/k/l/m/tevrak_3x_f.bin: under 512 bytes)\n" },
        { "a path with spaces, longer than a line, is not broken",
          "/home/me/My Music Files/Tevrak Mappings For The Studio Session Of Next Tuesday.veltro: "
          "not well-formed XML",
          "veltro-cli: /home/me/My Music Files/Tevrak Mappings For The Studio Session Of Next "
          "Tuesday.veltro:\n  not well-formed XML\n" },
        // A line that starts with the tool's name is a command to copy (JSON takes it as one).
        { "no line starts with the tool's name unless it is a command",
          "unexpected argument: a.veltro; the usage is, as always, veltro-cli upgrade [OPTIONS] and more words",
          "veltro-cli: unexpected argument: a.veltro; the usage is,\n"
          "  as always, veltro-cli upgrade [OPTIONS] and more words\n" },
        // Found by fuzzing: the prefix stood alone on its line before a word longer than the width.
        { "a first word longer than the line stays beside the prefix",
          juce::String::repeatedString ("abcdefghij", 10) + " and then more",
          "veltro-cli: " + juce::String::repeatedString ("abcdefghij", 10) + "\n  and then more\n" },
        { "lines laid out already stay as they are",
          "stopped; the unit waits in firmware upgrade mode. Finish the upgrade with:\n  veltro-cli upgrade "
          "--recover --model 3 --file /a/very/long/path/to/the/firmware/file/tevrak_3x_1.bin",
          "veltro-cli: stopped; the unit waits in firmware upgrade mode.\n  Finish the upgrade with:\n"
          "  veltro-cli upgrade --recover --model 3 --file "
          "/a/very/long/path/to/the/firmware/file/tevrak_3x_1.bin\n" },
    };
    for (const auto& c : cases)
    {
        const auto text = written (c.message, 80);
        EXPECT_EQ (text, c.expected) << c.what;
        EXPECT_EQ (joined (text), joined (written (c.message, 0))) << c.what << ": the words changed";
    }
}

TEST (DiagnosticWrap, aStreamNotMarkedForATerminalKeepsEachDiagnosticOnOneLine)
{
    const juce::String message ("unknown command: bogus; the commands are dump, describe, send, ports, firmware-dump, "
                                "upgrade, decode, monitor, script, diff, catalogue");
    EXPECT_EQ (written (message, 0), diagnosticText (message));
}

// With --json the diagnostics are held, then written to standard error as it wraps them; the
// error document's message still has the words on one line and the command on its own.
TEST (DiagnosticWrap, heldDiagnosticsAreWrappedAsTheirStreamAndTheJsonMessageStaysOneLine)
{
    std::ostringstream out, err;
    wrapDiagnostics (err, 80);
    const auto reporter = Reporter::make (true, "upgrade", out, err);
    writeDiagnostic (reporter->diagnostics(), "stopped; the unit waits in firmware upgrade mode. Finish the upgrade "
                                              "with:\n  veltro-cli upgrade --recover --model 3 --file /tmp/f.bin");
    EXPECT_EQ (reporter->failed (3, {}), 3);
    EXPECT_EQ (juce::String (err.str()), "veltro-cli: stopped; the unit waits in firmware upgrade mode.\n"
                                         "  Finish the upgrade with:\n"
                                         "  veltro-cli upgrade --recover --model 3 --file /tmp/f.bin\n");
    const auto document = juce::JSON::parse (juce::String (out.str()));
    EXPECT_EQ (document["error"]["message"].toString(),
               "stopped; the unit waits in firmware upgrade mode. Finish the upgrade with: veltro-cli upgrade "
               "--recover --model 3 --file /tmp/f.bin");
    EXPECT_EQ (document["error"]["recoverCommand"].toString(),
               "veltro-cli upgrade --recover --model 3 --file /tmp/f.bin");
}

// The tool marks standard error when it is a terminal: run under a pseudo-terminal (script(1)),
// and in a pipe.
TEST (DiagnosticWrap, onATerminalTheToolsDiagnosticsFitEightyColumnsAndInAPipeTheyStayOneLine)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory().wasOk());
    const auto typed = folder.getFile().getChildFile ("terminal.txt");
    const auto command = "script -qec " + (juce::String (VELTRO_CLI_PATH).quoted() + " dump --mode cubse").quoted ('\'')
                         + " /dev/null >" + typed.getFullPathName().quoted();
    EXPECT_EQ (WEXITSTATUS (std::system (command.toRawUTF8())), 2);
    const auto onTerminal = typed.loadFileAsString().removeCharacters ("\r");
    const auto lines = juce::StringArray::fromLines (onTerminal.trimEnd());
    ASSERT_GE (lines.size(), 3) << onTerminal;
    EXPECT_TRUE (lines[0].startsWith ("veltro-cli: --mode takes")) << onTerminal;
    for (const auto& line : lines)
        EXPECT_LE (line.length(), 80) << line;

    const auto piped = runCli ({ "dump", "--mode", "cubse" }, folder.getFile());
    EXPECT_EQ (piped.exitCode, 2);
    const auto pipedLines = juce::StringArray::fromLines (piped.err.trimEnd());
    ASSERT_EQ (pipedLines.size(), 2) << piped.err;
    EXPECT_GT (pipedLines[0].length(), 80);
    EXPECT_EQ (joined (onTerminal), joined (piped.err));
}
