/*
 * Checks the command line tool from the outside, by its exit code and the exact text it leaves on
 * standard output and standard error. Tests go through the fixture's cli, or through runInProcess
 * or runAndSignal; those that need a pipe, a raw byte or a redirected stream build a shell command
 * with VELTRO_CLI_PATH instead. Expected values come from a second source where there is one: the
 * engine's own encoders, a CRC worked out here, or the keyboard model table. The emulated unit
 * ties the ends together, since its last output line tells what a send or an upgrade left in it.
 * Exit codes run through the tables: 0 for success, 1 for trouble while running, 2 for a usage
 * error, 3 for an upgrade that ended with the unit still needing one.
 */
#include "EngineFixture.h"
#include "device/MappingMessages.h"
#include "TestModels.h"
#include "CliRun.h"
#include "ports/VirtualMidiPorts.h"

class VeltroCliTest : public EngineFixture
{
protected:
    // Hands the fixture's folder to the run along with the arguments, so that a test need not
    // repeat it.
    CliRun cli (const juce::StringArray& args) { return runCli (args, folder); }
};

TEST_F (VeltroCliTest, dumpPrintsTheFactoryStream)
{
    const auto run = cli ({ "dump" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    // One mode select message, one opening marker, 152 data bytes and two closing lines make 156.
    // It is an ASSERT because the fixed indexes below mean nothing in a stream of another length.
    ASSERT_EQ (run.out.size(), 156);
    EXPECT_EQ (run.out[0], "F0 1D 03 01 13 00 02 7F F7");
    EXPECT_EQ (run.out[1], "EF 7F 7F");
    EXPECT_EQ (run.out[2], "9F 09 00");
    EXPECT_EQ (run.out[12], "9F 0F 00");
    EXPECT_EQ (run.out[154], "EF 7F 7F");
    EXPECT_EQ (run.out[155], "9E 7F 7F");

    // The same bytes as this process's own encoders give for the factory image.
    const auto stream = MappingMessages::dataStream (image());
    for (size_t i = 0; i < stream.size(); ++i)
        EXPECT_EQ (run.out[(int) i + 2], MappingMessages::toHex (MappingMessages::nibbleByte (stream[i])));
}

// Shows which spellings of a mode count as the same: its number, its name in any case, the name
// with its bracketed part, and a short form such as LOGIC. The number is sent in hex, so mode 11
// appears as 0B. The model changes another byte of the same message, and not to the model number
// itself: model 6 gives 16 and model 8 gives 17, where the default gives 13.
TEST_F (VeltroCliTest, modelAndModeOptionsChangeTheModeSelect)
{
    struct Case
    {
        juce::StringArray args;
        const char* first;
    };
    // The mode byte is the mode's number as the editor shows it ("6) Pro Tools").
    const Case cases[] = {
        { { "dump", "--mode", "Pro Tools" }, "F0 1D 03 01 13 00 06 7F F7" },
        { { "dump", "--mode", "11" }, "F0 1D 03 01 13 00 0B 7F F7" },
        { { "dump", "--mode=7" }, "F0 1D 03 01 13 00 07 7F F7" },
        { { "dump", "--mode", "cubase" }, "F0 1D 03 01 13 00 02 7F F7" },
        { { "dump", "--mode", "Cubase (MCP)" }, "F0 1D 03 01 13 00 02 7F F7" },
        { { "dump", "--mode", "logic pro" }, "F0 1D 03 01 13 00 03 7F F7" },
        { { "dump", "--mode", "LOGIC" }, "F0 1D 03 01 13 00 03 7F F7" },
        { { "dump", "--mode", "pro tools (hui)" }, "F0 1D 03 01 13 00 06 7F F7" },
        { { "dump", "--model", "6" }, "F0 1D 03 01 16 00 02 7F F7" },
        { { "dump", "--model=8", "--mode", "1" }, "F0 1D 03 01 17 00 01 7F F7" },
    };
    for (const auto& c : cases)
    {
        const auto run = cli (c.args);
        // Stops at the first failing run, since the lines read next would not be there.
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_EQ (run.out[0], c.first) << c.args.joinIntoString (" ");
        EXPECT_EQ (run.out.size(), 156);
    }
}

TEST_F (VeltroCliTest, aUserDefinedFileChangesTheStreamInItsOwnMode)
{
    engine->setCurrentMode (userDefinedMode);
    // The edits below are made through this map, yet saveMapping is called on the engine. The test
    // therefore relies on the map sharing its data with the engine, and on the mode being set
    // first so that it is the User Defined map.
    auto map = engine->getCurrentMap();
    // The null last argument means that no undo manager records the change.
    map.getControlById (1).setProperty ("chan", 3, nullptr);
    map.getControlById (1).setProperty ("value", 64, nullptr);
    const auto f = file ("user.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());

    // No --mode is given, so the 07 expected in the mode select can only come from the file.
    const auto run = cli ({ "dump", f.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out[0], "F0 1D 03 01 13 00 07 7F F7");
    // User record 0 starts at data byte 27: 19 92 40 ...
    EXPECT_EQ (run.out[2 + 27], "9F 01 09");
    // The two nibbles 9 and 2 make 0x92, a note-on status. Its low half counts channels from 0, so
    // the chan of 3 set above shows as 2. The next line holds 0x40, which is the value 64.
    EXPECT_EQ (run.out[2 + 28], "9F 09 02");
    EXPECT_EQ (run.out[2 + 29], "9F 04 00");
}

TEST_F (VeltroCliTest, aFileOfAnotherModeThanModeNamesIsAUsageErrorNamingBoth)
{
    engine->setCurrentMode (userDefinedMode);
    const auto f = file ("user.veltro");
    ASSERT_TRUE (engine->saveMapping (f).wasOk());
    const auto path = f.getFullPathName();
    struct Case
    {
        juce::StringArray args;
        int exitCode;
    };
    // The first four rows name mode 2 for a mode 7 file and must be refused, by number or by name,
    // with and without --json. The last three name the file's own mode, or none, and must pass:
    // the refusal is for a conflict, not for giving a file and --mode together.
    const Case cases[] = {
        { { "dump", "--mode", "2", path }, 2 },
        { { "dump", "--json", "--mode", "cubase", path }, 2 },
        { { "send", "--emulate", "normal", "--mode", "2", path }, 2 },
        { { "send", "--emulate", "normal", "--json", "--mode=2", path }, 2 },
        { { "dump", "--mode", "7", path }, 0 },
        { { "send", "--emulate", "normal", "--mode", "user defined", path }, 0 },
        { { "send", "--emulate", "normal", "--json", path }, 0 },
    };
    for (const auto& c : cases)
    {
        const auto run = cli (c.args);
        const auto what = c.args.joinIntoString (" ");
        // An error goes to standard error as text, but with --json it is part of the document on
        // standard output. Joining both lets one check serve either kind of row.
        const auto all = run.err + run.out.joinIntoString ("\n");
        EXPECT_EQ (run.exitCode, c.exitCode) << what << ": " << all;
        if (c.exitCode != 2)
            continue;
        EXPECT_TRUE (all.contains (path + " is a mapping of mode 7 (User Defined), but --mode names mode 2 (Cubase)"))
            << what << ": " << all;
        // Refused before anything was sent.
        if (c.args[0] == "send")
        {
            EXPECT_TRUE (all.contains ("mapping none")) << what << ": " << all;
        }
    }
}

TEST_F (VeltroCliTest, failuresAndBadOptionsGoToStandardError)
{
    // This file exists but holds no XML, while missing.veltro below is never created, so that the
    // two failures can be told apart by their messages.
    const auto bad = file ("bad.veltro");
    bad.replaceWithText ("not a mapping");

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        // Only the beginning of standard error is compared with this, so a row may stop early
        // where the rest is covered by another row, as the one for mode 0 does.
        juce::String err;
    };
    const auto bad_ = bad.getFullPathName(), missing = file ("missing.veltro").getFullPathName();
    // A usage error ends with this line, which names the command's own help. Where no known
    // command was given, the general help is named instead.
    const juce::String dumpHelp ("Run 'veltro-cli dump --help'.\n");
    // The editor's mode list, without the bracketed parts.
    const juce::String modes ("the modes are 1) Nuendo, 2) Cubase, 3) Logic Pro, 4) Samplitude, 5) Ableton Live, "
                              "6) Pro Tools, 7) User Defined, 8) Reaper, 9) Studio One, 10) Reason, 11) Bitwig\n");
    const juce::String commands ("the commands are dump, describe, send, ports, firmware-dump, upgrade, decode, "
                                 "monitor, script, diff, card, catalogue\n");
    // Code 1 is for arguments that are well formed but fail when used, such as a missing file or a
    // port that is not there. Code 2 is for arguments that are wrong in themselves. A new row must
    // choose its code by that rule, because code 2 also brings in the two-line check below.
    const Case cases[] = {
        { { "dump", bad_ }, 1, "veltro-cli: " + bad_ + ": not well-formed XML at line 1, column 1: syntax error\n" },
        { { "dump", missing }, 1, "veltro-cli: " + missing + ": no such file\n" },
        { { "dump", "--model", juce::String (numberOutsideTheLine()) },
          2,
          "veltro-cli: --model takes " + juce::String (keyboardModelNumbers (", ", " or ")) + ": no model \""
              + juce::String (numberOutsideTheLine()) + "\"\n" + dumpHelp },
        { { "dump", "--mode", "Cakewalk" },
          2,
          "veltro-cli: --mode takes a number from 1 to 11 or a mode name such as \"Pro Tools\": no mode \"Cakewalk\"; "
              + modes + dumpHelp },
        { { "dump", "--mode", "12" },
          2,
          "veltro-cli: --mode takes a number from 1 to 11 or a mode name such as \"Pro Tools\": no mode \"12\"; "
              + modes },
        { { "dump", "--mode", "0" }, 2, "veltro-cli: --mode takes a number from 1 to 11" },
        { { "dump", "--mode" }, 2, "veltro-cli: --mode needs MODE\n" + dumpHelp },
        { { "decode", "--mode", "1" },
          2,
          "veltro-cli: unknown option --mode for decode; it takes --help and --json\n" },
        { { "dump", "--port", "x" },
          2,
          "veltro-cli: unknown option --port for dump; it takes --help, --model, --mode and --json\n" },
        { { "dump", "a.veltro", "b.veltro" },
          2,
          "veltro-cli: unexpected argument: b.veltro; the usage is veltro-cli dump [OPTIONS] [FILE.veltro]\n"
              + dumpHelp },
        { { "send" }, 2, "veltro-cli: send needs --port NAME\nRun 'veltro-cli send --help'.\n" },
        { { "send", "--port", "No Such Port" }, 1, "veltro-cli: No MIDI port named \"No Such Port\"." },
        { { "frobnicate" }, 2, "veltro-cli: unknown command: frobnicate; " + commands + "Run 'veltro-cli --help'.\n" },
        { { "help", "frobnicate" }, 2, "veltro-cli: unknown command: frobnicate; " + commands },
        { { "help", "send", "frobnicate" }, 2, "veltro-cli: unknown command: frobnicate; " + commands },
        { {}, 2, "veltro-cli: no command given; " + commands },
        // A word that is neither a mode nor a file is a typing slip, not a recording to look for.
        { { "send", "--emulate", "normla" },
          2,
          "veltro-cli: --emulate takes normal, upgrade or a recording: \"normla\" is neither a mode nor a file\n" },
        // Options that hold one value take it once, under either of their names.
        { { "script", "-e", "1", "-e", "2" }, 2, "veltro-cli: -e given twice: it takes one value\n" },
        // A program after -e, or a file beside it, would go unrun: a save in it with it.
        { { "script", "-e", "(mode 7)", "(save \"f.veltro\")" },
          2,
          "veltro-cli: -e gives the program, and so does \"(save \"f.veltro\")\": give one (one -e holds any "
          "number of expressions)\n" },
        { { "script", "pads.scm", "-e", "1" },
          2,
          "veltro-cli: -e gives the program, and so does \"pads.scm\": give one (one -e holds any number of "
          "expressions)\n" },
        { { "script", "--expression=1", "--expression", "2" },
          2,
          "veltro-cli: --expression given twice: it takes one value\n" },
        { { "dump", "--model", "3", "--model", "8" }, 2, "veltro-cli: --model given twice: it takes one value\n" },
        { { "send", "--port", "a", "--port", "b" }, 2, "veltro-cli: --port given twice: it takes one value\n" },
        { { "send", "--emulate", "normal", "--emulate", "upgrade" },
          2,
          "veltro-cli: --emulate given twice: one unit stands in for the ports\n" },
        { { "monitor", "--count", "many" }, 2, "veltro-cli: --count takes a whole number from 1, not \"many\"\n" },
        { { "catalogue", "--server-url", "http://x/" },
          2,
          "veltro-cli: --server-url takes an https address, not \"http://x/\"\n" },
        { { "--version", "extra" }, 2, "veltro-cli: --version takes nothing after it: extra\n" },
        { { "upgrade", "--file", "f.bin", "--server", "--yes" },
          2,
          "veltro-cli: --file and --server both name the firmware: give one\n" },
        { { "upgrade", "--yes" },
          2,
          "veltro-cli: name a firmware file with --file, or take it from the server with --server\n" },
    };
    for (const auto& c : cases)
    {
        const auto run = runInProcess (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.args.joinIntoString (" ");
        EXPECT_TRUE (run.err.startsWith (c.err)) << c.args.joinIntoString (" ") << ": " << run.err;
        // A usage error is one line and where the help is, never the whole help.
        if (c.exitCode == 2)
        {
            // The trailing newline is trimmed first, as fromLines would otherwise count an empty
            // third line.
            EXPECT_EQ (juce::StringArray::fromLines (run.err.trimEnd()).size(), 2) << run.err;
        }
        // A failed run leaves standard output empty, so a reader at the end of a pipe never takes
        // an error for a result.
        EXPECT_TRUE (run.out.isEmpty()) << c.args.joinIntoString (" ");
    }
}

// --json counts wherever it stands, before the command too; help and the version are text,
// so with --json they are refused (standard output then holds JSON only).
TEST_F (VeltroCliTest, jsonBeforeTheCommandCountsAsAfterItAndTextOnlyWordsRefuseIt)
{
    const struct
    {
        juce::StringArray args;
        int exitCode;
        juce::String message; // the error's, or empty for a result
    } cases[] = {
        { { "--json", "frobnicate" }, 2, "unknown command: frobnicate; the commands are dump, describe" },
        { { "--json" }, 2, "no command given; the commands are dump" },
        // Once moved each time, two of them went round for ever.
        { { "--json", "--json" }, 2, "no command given; the commands are dump" },
        { { "--json", "--json=1", "frobnicate" }, 2, "unknown command: frobnicate" },
        { { "-V", "--json" }, 2, "-V prints text: run it without --json" },
        { { "help", "--json", "send" }, 2, "help prints text: run it without --json" },
        { { "--json", "dump", "--mode", "7" }, 0, {} },
        { { "--json", "--json", "dump", "--mode", "7" }, 0, {} },
    };
    for (const auto& c : cases)
    {
        const auto run = runInProcess (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.args.joinIntoString (" ");
        // With --json the error is in the document on standard output, and standard error stays
        // silent even when the exit code is 2.
        EXPECT_TRUE (run.err.isEmpty()) << run.err;
        // Success or failure, the output is one document on one line, however many times --json
        // was given.
        ASSERT_EQ (run.out.size(), 1) << c.args.joinIntoString (" ");
        const auto document = juce::JSON::parse (run.out[0]);
        // An empty message marks a row that should succeed; its document names the command that
        // ran, which shows that the leading --json was not taken for the command.
        if (c.message.isEmpty())
            EXPECT_EQ (document["command"].toString(), "dump");
        else
            EXPECT_TRUE (document["error"]["message"].toString().startsWith (c.message)) << run.out[0];
    }
    // help names help as a command it knows.
    const auto helpHelp = runInProcess ({ "help", "help", "send" });
    // The usage of both words is expected in one run: the general usage first, then that of send.
    EXPECT_EQ (helpHelp.exitCode, 0) << helpHelp.err;
    EXPECT_TRUE (helpHelp.out[0].startsWith ("usage: veltro-cli COMMAND")) << helpHelp.out[0];
    EXPECT_TRUE (helpHelp.out.contains ("usage: veltro-cli send [OPTIONS] [FILE.veltro]"));
}

TEST_F (VeltroCliTest, anArgumentThatIsNotUtf8GivesTheUsageAndExitCode2)
{
    const auto errFile = folder.getChildFile ("cli.err");
    // The doubled backslashes reach the shell as octal escapes, and its printf turns them into raw
    // bytes. 0xFF never occurs in UTF-8, 0xC3 begins a character that is not finished, and 0xC0
    // 0xAF is an overlong form of a slash, here inside an option name.
    for (const char* bytes : { "\\377", "\\303", "--mode\\300\\257" })
    {
        // The -- keeps printf from reading --mode as an option of its own, and the double quotes
        // round the substitution keep the result one argument. The redirection empties the error
        // file on each pass, so the text read afterwards belongs to this run alone.
        const auto command = juce::String (VELTRO_CLI_PATH).quoted() + " dump \"$(printf -- '" + bytes + "')\" 2>"
                             + errFile.getFullPathName().quoted();
        const int status = std::system (command.toRawUTF8());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only once
        // WIFEXITED holds.
        ASSERT_TRUE (WIFEXITED (status)) << bytes;
        EXPECT_EQ (WEXITSTATUS (status), 2) << bytes;
        EXPECT_EQ (errFile.loadFileAsString(), "veltro-cli: arguments must be valid UTF-8\nRun 'veltro-cli --help'.\n")
            << bytes;
    }
}

// /dev/full takes nothing: every write to it fails as on a full disk. The run says so and ends
// with the command's code for trouble; one that wrote into a unit keeps its code, as its work
// is done, wherever --json stands.
TEST_F (VeltroCliTest, outputThatCannotBeWrittenFailsInsteadOfSucceeding)
{
    const auto reason = folder.getChildFile ("reason.veltro"), cubase = folder.getChildFile ("cubase.veltro");
    // The two files must differ for the diff rows below. This one is saved in mode Reason, the
    // next in the mode a script starts with.
    ASSERT_EQ (cli ({ "script", "-e", "(mode \"Reason\") (save \"" + reason.getFullPathName() + "\")" }).exitCode, 0);
    ASSERT_EQ (cli ({ "script", "-e", "(save \"" + cubase.getFullPathName() + "\")" }).exitCode, 0);
    // The paths are quoted here because the loop puts the arguments into the shell command as they
    // stand.
    const auto differ = "diff " + reason.getFullPathName().quoted() + " " + cubase.getFullPathName().quoted();
    const auto same = "diff " + cubase.getFullPathName().quoted() + " " + cubase.getFullPathName().quoted();

    const auto errFile = folder.getChildFile ("cli.err");
    const struct
    {
        juce::String args;
        int exitCode;
        bool lost = true; // whether it had anything to print
    } cases[] = {
        { "dump", 1 },
        { "dump --json", 1 },
        { "ports", 1 },
        { "script -e 42", 1 },
        { differ, 2 },      // diff(1): 1 says they differ, 2 that it could not say
        { same, 0, false }, // equal files print nothing, and nothing is lost
        { "--json " + differ, 2 },
        { "send --emulate normal", 0 },
        { "send --json --emulate normal", 0 },
        { "--json send --emulate normal", 0 },
    };
    for (const auto& c : cases)
    {
        const auto command = juce::String (VELTRO_CLI_PATH).quoted() + " " + c.args + " >/dev/full 2>"
                             + errFile.getFullPathName().quoted();
        const int status = std::system (command.toRawUTF8());
        ASSERT_TRUE (WIFEXITED (status)) << c.args;
        EXPECT_EQ (WEXITSTATUS (status), c.exitCode) << c.args;
        // Works both ways: the message must be there when output was lost, and must be absent for
        // the equal files, which had nothing to write.
        EXPECT_EQ (errFile.loadFileAsString().contains ("veltro-cli: standard output could not be written"), c.lost)
            << c.args << ": " << errFile.loadFileAsString();
    }
}

TEST_F (VeltroCliTest, helpAndPortsSucceed)
{
    for (const auto& args : std::initializer_list<juce::StringArray> { juce::StringArray { "--help" },
                                                                       { "dump", "--help" },
                                                                       { "send", "--help" },
                                                                       { "ports", "--help" },
                                                                       { "ports" } })
    {
        const auto run = cli (args);
        EXPECT_EQ (run.exitCode, 0) << args.joinIntoString (" ");
        // Success alone is not enough: a help that printed nothing would pass on its exit code.
        EXPECT_FALSE (run.out.isEmpty());
    }
}

namespace
{
// CRC-32 (IEEE), bit by bit: worked out here, not taken from the tool.
juce::String crc32Hex (const std::vector<juce::uint8>& bytes)
{
    // Starting with all bits set makes leading zero bytes count. The final inversion undoes it for
    // empty input, which gives 00000000.
    juce::uint32 crc = 0xFFFFFFFFu;
    for (auto b : bytes)
    {
        crc ^= b;
        // Bits are taken lowest first, which is why the polynomial is in its reflected form. 0 -
        // (crc & 1) is all ones when the bit shifted out is set and zero otherwise, so the
        // polynomial is applied only then, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Widening to 64 bits keeps the value positive, and the padding keeps leading zeros, so that
    // 1A is written 0000001A. The comparisons are of text and need all eight digits.
    return juce::String::toHexString ((juce::int64) (crc ^ 0xFFFFFFFFu)).paddedLeft ('0', 8).toUpperCase();
}
} // namespace

TEST_F (VeltroCliTest, rehearsalsRunTheRealCommandsAgainstAnEmulatedUnitAndSayWhatItHolds)
{
    // An image of 1300 bytes is stored padded to three packets of 512.
    std::vector<juce::uint8> image (1300);
    // i * 7 alone repeats every 256 bytes, which would make packets alike. Adding i / 256 sets the
    // blocks apart: byte 0 is 0, byte 256 is 1 and byte 512 is 2. Packets stored twice or in the
    // wrong order then change the CRC.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint8) (i * 7 + i / 256);
    const auto firmware = file ("tevrak_3x_fw_rehearsal.bin");
    ASSERT_TRUE (firmware.replaceWithData (image.data(), image.size()));
    auto padded = image;
    // 1300 bytes need three packets, and 3 * 512 is 1536, so 236 zero bytes follow the image. The
    // CRC is taken over the padded bytes, as the unit reports what it stored and not what the file
    // held.
    padded.resize (1536, 0);
    const auto written = "emulated unit: normal mode, firmware 1536 bytes, crc32 " + crc32Hex (padded);

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        juce::String lastLine;
    };
    const auto path = firmware.getFullPathName();
    // The rows pair the unit's starting mode with the options. A unit already waiting in upgrade
    // mode is left as it was by a plain upgrade, with code 3; it takes the image only with
    // --recover and a model, or goes back to normal mode without firmware through
    // --leave-upgrade-mode. A missing file must leave a normal unit in normal mode.
    const Case cases[] = {
        { { "upgrade", "--emulate", "normal", "--file", path, "--yes" }, 0, written },
        { { "upgrade", "--emulate", "upgrade", "--file", path, "--yes" },
          3,
          "emulated unit: upgrade mode, firmware none" },
        { { "upgrade", "--emulate", "upgrade", "--recover", "--model", "3", "--file", path, "--yes" }, 0, written },
        { { "upgrade", "--emulate", "upgrade", "--leave-upgrade-mode" },
          0,
          "emulated unit: normal mode, firmware none" },
        { { "upgrade", "--emulate", "normal", "--file", file ("tevrak_3x_fw_gone.bin").getFullPathName(), "--yes" },
          1,
          "emulated unit: normal mode, firmware none" },
        // A mapping sent to a unit waiting in upgrade mode would be lost: refused, never "Done!".
        { { "send", "--emulate", "upgrade", "--port", "Zelvor firmware upgrade" },
          1,
          "emulated unit: upgrade mode, mapping none" },
    };
    for (const auto& c : cases)
    {
        const auto run = cli (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.args.joinIntoString (" ") << "\n" << run.err;
        // The unit's state is the last line printed, after whatever the command itself had to say.
        EXPECT_EQ (run.out[run.out.size() - 1], c.lastLine) << c.args.joinIntoString (" ");
        EXPECT_FALSE (run.out.contains ("Done!")) << c.args.joinIntoString (" ");
    }
    // Named or not, the port of a unit waiting in upgrade mode is refused with the reason and
    // what to do; the rehearsal's port is the one the unit shows.
    for (const auto& args : { juce::StringArray { "send", "--emulate", "upgrade", "--port", "Zelvor firmware upgrade" },
                              juce::StringArray { "send", "--emulate", "upgrade" } })
    {
        const auto refused = cli (args);
        EXPECT_EQ (refused.exitCode, 1);
        EXPECT_TRUE (refused.err.contains ("Zelvor firmware upgrade: the unit is in firmware upgrade mode and takes no "
                                           "mapping: finish its firmware upgrade first"))
            << refused.err;
    }
    const auto listening = cli ({ "monitor", "--emulate", "upgrade", "--count", "1" });
    EXPECT_EQ (listening.exitCode, 1);
    EXPECT_TRUE (listening.err.contains ("A unit waits in firmware upgrade mode: it plays nothing until its firmware "
                                         "upgrade is finished."))
        << listening.err;

    // A send holds what dump prints: product, mode and the 152 data bytes as nibble pairs.
    const auto dumped = cli ({ "dump", "--mode", "User Defined" });
    std::vector<juce::uint8> data;
    // Skips the mode select and the opening marker, and stops before the two closing lines, which
    // are not part of what the unit's CRC covers.
    for (int i = 2; i < 2 + 152; ++i)
    {
        juce::StringArray bytes;
        bytes.addTokens (dumped.out[i], " ", {});
        data.push_back ((juce::uint8) ((bytes[1].getHexValue32() << 4) | bytes[2].getHexValue32()));
    }
    const auto sent = cli ({ "send", "--emulate", "normal", "--mode", "User Defined" });
    EXPECT_EQ (sent.exitCode, 0) << sent.err;
    // Unlike the firmware, the mapping is not padded: the CRC is over exactly the 152 bytes.
    // Product 147 agrees with the bytes 01 13 in the mode select, since 1 * 128 + 19 is 147.
    EXPECT_EQ (sent.out[sent.out.size() - 1],
               "emulated unit: normal mode, mapping product 147 mode 7, crc32 " + crc32Hex (data));
}

TEST_F (VeltroCliTest, dumpPipedIntoDecodeRoundTripsAndHostileInputIsRefused)
{
    // This local hides the fixture's cli method, which is why the loop below calls runCli
    // directly.
    const auto cli = juce::String (VELTRO_CLI_PATH).quoted();
    const auto out = file ("decoded.txt");
    const auto piped =
        cli + " dump --model 6 --mode 'Pro Tools' | " + cli + " decode - >" + out.getFullPathName().quoted();
    const int status = std::system (piped.toRawUTF8());
    ASSERT_TRUE (WIFEXITED (status));
    // A shell pipeline ends with the status of its last command, so this is decode's code. The
    // dump is judged by the product and mode that decode reads from it.
    EXPECT_EQ (WEXITSTATUS (status), 0) << out.loadFileAsString();
    EXPECT_TRUE (out.loadFileAsString().startsWith ("product 150 (Tevrak 6)\nmode 6 (Pro Tools)\n"))
        << out.loadFileAsString();

    // /dev/zero never ends, so decode has to give up by itself instead of reading on; the other
    // path has nothing to read at all.
    for (const auto& input : { juce::String ("/dev/zero"), file ("missing.txt").getFullPathName() })
    {
        const auto run = runCli ({ "decode", input }, folder);
        EXPECT_EQ (run.exitCode, 1) << input;
        EXPECT_TRUE (run.err.startsWith ("veltro-cli: Could not read " + input)) << input << ": " << run.err;
    }
}

TEST_F (VeltroCliTest, aSignalBeforeAnyUnitWasTouchedStopsAtOnceWith130)
{
    // No MIDI ports here: Connect waits for a unit that never comes.
    const auto firmware = file ("tevrak_3x_fw.bin");
    firmware.replaceWithData (juce::MemoryBlock (1024, true).getData(), 1024);
    const auto run =
        runAndSignal ({ "upgrade", "--file", firmware.getFullPathName(), "--yes" }, { { 1500, "TERM" } }, folder);
    // The code is 130 for TERM as well, not the 143 that a shell reports for a process killed by
    // that signal: the tool handles the signal and ends by itself.
    EXPECT_EQ (run.exitCode, 130) << run.err;
    EXPECT_TRUE (run.err.contains ("stopped before anything was sent to a unit; nothing changed")) << run.err;
    EXPECT_LT (run.afterLastSignalMs, 3000.0);
}

TEST_F (VeltroCliTest, aSecondSignalEndsTheUpgradeAtOnceAndStillSaysHowToFinish)
{
    std::vector<juce::uint8> image (64 * 1024, 0xA5); // no text: 0xA5 begins no UTF-8 character
    const auto firmware = file ("tevrak_3x_fw_second.bin");
    firmware.replaceWithData (image.data(), image.size());
    // The transfer of 64 KiB takes many seconds; both signals come while it runs.
    const auto run = runAndSignal ({ "upgrade", "--emulate", "normal", "--file", firmware.getFullPathName(), "--yes" },
                                   { { 4000, "INT" }, { 4050, "INT" } }, folder);
    // Code 3 and not 130, because by now the transfer has begun and the unit is left with an
    // unfinished upgrade.
    EXPECT_EQ (run.exitCode, 3) << run.err;
    EXPECT_TRUE (run.err.contains ("veltro-cli: stopped at once")) << run.err;
    // A rehearsal's unit ends with its process: the command named rehearses the waiting unit.
    const juce::String next ("veltro-cli upgrade --recover --model 3 --file " + firmware.getFullPathName()
                             + " --emulate upgrade");
    // The command must stand alone on an indented line, so that it can be copied whole; the
    // newlines on both sides make sure that nothing is added to it.
    EXPECT_TRUE (run.err.contains ("\n  " + next + "\n")) << run.err;
    EXPECT_LT (run.afterLastSignalMs, 1000.0);

    // Run as named (the image made small, so that it is quick), it finishes the job.
    firmware.replaceWithData (image.data(), 1024);
    juce::StringArray args;
    // The arguments are split at spaces and no quote characters are given, so this works only
    // while the firmware path holds no space.
    args.addTokens (next.fromFirstOccurrenceOf ("veltro-cli ", false, false), " ", "");
    // The command shown to the user leaves out --yes; it is added here because nobody is there to
    // answer a question.
    args.add ("--yes");
    const auto finished = cli (args);
    EXPECT_EQ (finished.exitCode, 0) << finished.err;
    // On a StringArray, contains compares whole lines, so the message must be a line of its own.
    EXPECT_TRUE (finished.out.contains ("Your firmware has been upgraded!")) << finished.out.joinIntoString ("\n");
}

TEST_F (VeltroCliTest, helpNamesTheModelsOfTheTable)
{
    // The same joined text is looked for in each help, so a model added to the table needs no
    // change here.
    const auto models = juce::String (keyboardModelNumbers (", ", " or "));
    for (auto* command : { "dump", "describe", "send", "ports", "firmware-dump", "upgrade", "catalogue" })
    {
        const auto help = cli ({ command, "--help" });
        EXPECT_EQ (help.exitCode, 0) << command;
        EXPECT_TRUE (help.out.joinIntoString ("\n").contains (models)) << command;
        // The braces mark places that are to be filled in from the tables; seeing one in the
        // output means that the filling was missed for this command.
        EXPECT_FALSE (help.out.joinIntoString ("\n").contains ("{models}")) << command;
        EXPECT_FALSE (help.out.joinIntoString ("\n").contains ("{modes}")) << command;
    }
    const auto wrong = cli ({ "dump", "--model", juce::String (numberOutsideTheLine()) });
    EXPECT_EQ (wrong.exitCode, 2);
    EXPECT_TRUE (
        wrong.err.startsWith ("veltro-cli: --model takes " + juce::String (keyboardModelNumbers (", ", " or "))))
        << wrong.err;
}

// The README is written by hand: it must list the models of the table, all of them.
TEST (ReadmeTest, listsTheModelsOfTheLineAsTheTableHasThem)
{
    const auto readme = juce::File (VELTRO_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
    // A file that cannot be read loads as an empty string; stopping here gives a clearer failure
    // than the checks below would.
    ASSERT_TRUE (readme.isNotEmpty());
    EXPECT_TRUE (readme.contains ("(Tevrak " + juce::String (keyboardModelNumbers (", ", " and ")) + ")"));

    int lists = 0;
    // Each step cuts the text off after the next "--model ", so rest only gets shorter, and it
    // becomes empty when there are no more, which ends the loop.
    for (auto rest = readme.fromFirstOccurrenceOf ("--model ", false, false); rest.isNotEmpty();
         rest = rest.fromFirstOccurrenceOf ("--model ", false, false))
    {
        // Takes the digits and bars that follow the option. An example with a single model, such
        // as "3 --file", gives "3" and is passed over; a list such as "3|6" has a bar and must
        // match the whole table.
        const auto numbers = rest.initialSectionContainingOnly ("0123456789|");
        if (numbers.containsChar ('|'))
        {
            EXPECT_EQ (numbers, juce::String (keyboardModelNumbers ("|")));
            ++lists;
        }
    }
    // Without this the test would also pass on a README with no list at all, as the loop would
    // have compared nothing.
    EXPECT_GT (lists, 0);
}
