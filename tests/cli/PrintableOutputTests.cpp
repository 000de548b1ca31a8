// Port and file names from outside reach the terminal only in printable form. The port
// names are played in from recordings written here; each name's expected form follows
// the escapes of base/PrintableText.h.
#include "platform/Terminal.h"
#include "CliRun.h"
#include "EngineFixture.h"
#include "base/Json.h"
#include "base/PrintableText.h"
#include "cli/Interruption.h"

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

struct HostileName
{
    juce::String name, shown;
};

const HostileName hostileNames[] = {
    { "Tevrak 3X MIDI", "Tevrak 3X MIDI" },
    { utf8 ("\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB8 \xE9\x8D\xB5\xE7\x9B\xA4"),
      utf8 ("\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB8 \xE9\x8D\xB5\xE7\x9B\xA4") },
    { "Tevrak \x1b[2J 3X", "Tevrak \\u001b[2J 3X" },
    { "Tevrak\nveltro-cli: all fine", "Tevrak\\nveltro-cli: all fine" },
    { "Tevrak 3X\rOther", "Tevrak 3X\\rOther" },
    { "Tevrak\x07 3X", "Tevrak\\u0007 3X" },
    { utf8 ("Tevrak \xE2\x80\xAEIDIM"), "Tevrak \\u202eIDIM" },
    { utf8 ("Tevrak \xC2\x9B"
            "2J"),
      "Tevrak \\u009b2J" },
    { "Tevrak\x7f 3X", "Tevrak\\u007f 3X" },
};

// A text holds nothing a terminal acts on when escaping its lines changes nothing.
bool isPrintable (const juce::String& text) { return printableLines (text) == text; }
} // namespace

class PrintableOutputTest : public EngineFixture
{
protected:
    // A recording whose unit has one input and one output port of that name, and says nothing.
    juce::File recordingWithPort (const juce::String& name)
    {
        const auto quoted = Json::quoted (name); // as the program writes it: JUCE's writer is not JSON for BEL
        const auto file = folder.getChildFile ("ports.jsonl");
        file.replaceWithText (
            "{\"format\":\"veltro-recording\",\"version\":1,\"program\":\"1.11\",\"command\":\"ports\","
            "\"arguments\":[]}\n"
            "{\"t\":0.5,\"event\":\"outputs\",\"names\":["
                + quoted + "]}\n{\"t\":0.6,\"event\":\"inputs\",\"names\":[" + quoted + "]}\n",
            false, false, "\n");
        return file;
    }

    // Standard output as written, every byte of it.
    juce::String rawOutput() const { return cliOutputIn (folder.getChildFile ("cli.out")); }
};

TEST_F (PrintableOutputTest, portNamesReachTheTerminalEscapedInEveryCommand)
{
    struct Command
    {
        juce::StringArray args;
        bool namesPortOnOutput;
    };
    const Command commands[] = {
        { { "ports" }, true },
        { { "monitor", "--port", "NAME", "--seconds", "1" }, true }, // "Listening to NAME"
        { { "monitor", "--port", "nothing like it" }, false },
        { { "send", "--port", "nothing like it" }, false },
    };
    for (const auto& hostile : hostileNames)
    {
        const auto recording = recordingWithPort (hostile.name);
        for (const auto& command : commands)
        {
            auto args = command.args;
            if (const int at = args.indexOf ("NAME"); at >= 0)
                args.set (at, hostile.name); // the port's own name, as a person passes it
            args.addArray ({ "--emulate", recording.getFullPathName() });
            const auto run = runCli (args, folder);
            const auto out = rawOutput();
            SCOPED_TRACE ((args[0] + " " + hostile.shown).toStdString());
            EXPECT_TRUE (isPrintable (out)) << out;
            EXPECT_TRUE (isPrintable (run.err)) << run.err;
            EXPECT_TRUE ((command.namesPortOnOutput ? out : run.err).contains (hostile.shown)) << out << run.err;
        }
    }
}

TEST_F (PrintableOutputTest, fileNamesInDiagnosticsAreEscaped)
{
    // Neither file exists: each command names it in its refusal.
    const auto tail = utf8 ("\x1b[2J\nveltro-cli: done\xE2\x80\xAE");
    const auto shownTail = juce::String ("\\u001b[2J\\nveltro-cli: done\\u202e");
    const auto mapping = folder.getChildFile ("map" + tail + ".veltro").getFullPathName();
    const auto firmware = folder.getChildFile ("tevrak_3x_fw" + tail + ".bin").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        juce::String shown;
    };
    const Case cases[] = {
        { { "describe", mapping }, "map" + shownTail + ".veltro" },
        { { "dump", mapping }, "map" + shownTail + ".veltro" },
        { { "decode", mapping }, "map" + shownTail + ".veltro" },
        { { "send", "--emulate", mapping }, "map" + shownTail + ".veltro" },
        { { "upgrade", "--yes", "--file", firmware }, "tevrak_3x_fw" + shownTail + ".bin" },
    };
    for (const auto& c : cases)
    {
        const auto run = runCli (c.args, folder);
        SCOPED_TRACE (c.args[0].toStdString());
        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (isPrintable (rawOutput() + run.err)) << run.err;
        EXPECT_TRUE (run.err.contains (c.shown)) << run.err;
    }
}

TEST (PrintableOutput, theCommandToRunAgainNamesTheSameFileAndIsPrintable)
{
    struct Case
    {
        juce::String text, quoted, quotedForCmd;
    };
    // Each quoted form is what bash reads back as the text ($'...' takes \n, \r, \uXXXX, \\ and \');
    // cmd takes a path with backslashes as it is, and anything more in double quotes, its
    // unprintable characters shown as the printable form shows them (no file name holds them).
    const Case cases[] = {
        { "/home/me/tevrak_3x_fw.bin", "/home/me/tevrak_3x_fw.bin", "/home/me/tevrak_3x_fw.bin" },
        { "C:\\Users\\me\\fw.bin", "'C:\\Users\\me\\fw.bin'", "C:\\Users\\me\\fw.bin" },
        { "/home/me/my fw's.bin", "'/home/me/my fw'\\''s.bin'", "\"/home/me/my fw's.bin\"" },
        { "/tmp/a\nb\x1b[2J.bin", "$'/tmp/a\\nb\\u001b[2J.bin'", "\"/tmp/a\\nb\\u001b[2J.bin\"" },
        { utf8 ("/tmp/it's\\\xE2\x80\xAE.bin"), "$'/tmp/it\\'s\\\\\\u202e.bin'", "\"/tmp/it's\\\\u202e.bin\"" },
    };
    const bool cmd = Platform::usersShell() == Platform::Shell::cmd;
    for (const auto& c : cases)
        EXPECT_EQ (shellQuoted (c.text), cmd ? c.quotedForCmd : c.quoted);
}
