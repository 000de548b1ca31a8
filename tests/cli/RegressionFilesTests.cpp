// Inputs that once crashed, hung or exhausted the program, through the real entry points.
// The files are in tests/regressions (see its README); the larger ones are made here.

#include "CliRun.h"
#include "EngineFixture.h"
#include "cli/ScriptCommand.h"
#include "upgrader/FirmwareServer.h"
#include <sys/stat.h>

namespace
{
juce::File regressions() { return juce::File (VELTRO_SOURCE_DIR).getChildFile ("tests/regressions"); }

struct Run
{
    // Stays -1 for a command that did not exit by itself, a value that no test expects.
    int exitCode = -1;
    juce::String out, err;
};

// Without an input, the factory mapping.
Run dump (const juce::File& input, const juce::File& scratch, const juce::String& commandName = "dump")
{
    const auto out = scratch.getChildFile ("out"), err = scratch.getChildFile ("err");
    const auto argument = input == juce::File() ? juce::String() : " " + input.getFullPathName().quoted();
    const auto command = juce::String (VELTRO_CLI_PATH).quoted() + " " + commandName + argument + " >"
                         + out.getFullPathName().quoted() + " 2>" + err.getFullPathName().quoted();
    const int status = std::system (command.toRawUTF8());
    return { WIFEXITED (status) ? WEXITSTATUS (status) : -1, cliOutputIn (out), cliOutputIn (err) };
}

juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }
} // namespace

class RegressionFilesTest : public EngineFixture
{
protected:
    // Both commands that load a file as the editor does refuse it the same way.
    void expectRefused (const juce::File& input, const juce::String& what)
    {
        for (auto* command : { "dump", "describe" })
        {
            const auto run = dump (input, folder, command);
            EXPECT_EQ (run.exitCode, 1) << command << ": " << what;
            // One line naming the file and why.
            EXPECT_TRUE (run.err.startsWith ("veltro-cli: " + input.getFullPathName() + ": ")) << run.err;
            // The trailing line break is trimmed first. A second line, such as a sanitizer's
            // report or another error, would make the count 2.
            EXPECT_EQ (juce::StringArray::fromLines (run.err.trimEnd()).size(), 1) << run.err;
            EXPECT_TRUE (run.out.isEmpty()) << command << ": " << what;
        }
    }
};

TEST_F (RegressionFilesTest, mappingFilesAreRefusedOrLoadedAsWellFormedFilesAre)
{
    const auto factory = dump (juce::File(), folder).out;
    const auto files = regressions().getChildFile ("mapping").findChildFiles (juce::File::findFiles, false, "*.veltro");
    // An empty or misplaced folder would otherwise pass, since the loop would have nothing to
    // check.
    ASSERT_GE (files.size(), 8);
    for (const auto& f : files)
    {
        // The name of a file says what is expected of it: those starting with "loads-" must load,
        // and all others must be refused. A new regression file needs only the right name.
        if (f.getFileName().startsWith ("loads-"))
        {
            const auto run = dump (f, folder);
            EXPECT_EQ (run.exitCode, 0) << f.getFileName() << run.err;
            // The whole dump is compared with that of the factory mapping, so a file that loads
            // with one setting lost or changed fails too.
            EXPECT_EQ (run.out, factory) << f.getFileName(); // Cubase as the factory set it
            EXPECT_EQ (dump (f, folder, "describe").exitCode, 0) << f.getFileName();
        }
        else
        {
            expectRefused (f, f.getFileName());
        }
    }
}

TEST_F (RegressionFilesTest, largeHostileMappingFilesAreRefused)
{
    struct Case
    {
        const char* what;
        juce::String text;
    };
    juce::MemoryOutputStream attributes;
    attributes << "<map mode=\"Cubase\"";
    // The loop ends on the size, once the text reaches 1 000 000 bytes. The counter gives each
    // attribute a name of its own, a0, a1 and so on, so that a repeated name isn't what gets the
    // file refused.
    for (int i = 0; attributes.getDataSize() < 1000000; ++i)
        attributes << " a" << i << "=\"\"";
    // The elements in the first and last case are opened and never closed. The last repeats 8
    // characters 40 000 times, 320 000 bytes in all, and a parser that recurses for each element
    // would go 40 000 levels deep.
    const Case cases[] = {
        { "a stray quote, then 40 000 tags", "<map><a \"" + repeated ("<b>", 40000) },
        { "one element with attributes filling 1 MB", attributes.toString() + "/>" },
        { "40 000 nested elements inside comments that end early", "<map>" + repeated ("<!--><b>", 40000) },
    };
    for (const auto& c : cases)
    {
        const auto f = file ("big.veltro");
        ASSERT_TRUE (f.replaceWithText (c.text));
        expectRefused (f, c.what);
    }
}

TEST_F (RegressionFilesTest, devicesFifosAndFoldersAreRefusedAtOnce)
{
    // Opening a FIFO to read waits for a writer, and reading /dev/zero never comes to an end.
    // Without a check of the file's kind, the command and this test would hang rather than fail.
    const auto fifo = file ("fifo.veltro");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    expectRefused (fifo, "a FIFO with no writer");
    expectRefused (juce::File ("/dev/zero"), "an endless device");
    expectRefused (folder, "a folder");
}

// Through the function veltro-cli script runs, with its limits but a lower step limit, so
// that each ends within a second or so under the sanitizers.
TEST_F (RegressionFilesTest, hostileScriptsEndWithTheErrorTheirFirstLineNames)
{
    Script::Limits limits;
    limits.steps = 1'000'000;
    std::string bindings; // a let of 50000 names, made here for its size
    for (int i = 0; i < 50000; ++i)
        bindings += "(x" + std::to_string (i) + " 1)";
    struct Case
    {
        juce::String what;
        std::string source;
    };
    std::vector<Case> cases { { "a let with 50000 bindings in a loop",
                                "; error: step limit\n(define (loop) (let (" + bindings + ") (loop))) (loop)" } };
    const auto files = regressions().getChildFile ("script").findChildFiles (juce::File::findFiles, false, "*.scm");
    ASSERT_GE (files.size(), 10);
    for (const auto& f : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (f.loadFileAsData (bytes));
        cases.push_back (
            { f.getFileName(), std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()) });
    }

    // A save that escaped its checks would write beside the working folder.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    for (const auto& c : cases)
    {
        const std::string prefix = "; error: ";
        const auto firstLine = c.source.substr (0, c.source.find ('\n'));
        ASSERT_EQ (firstLine.rfind (prefix, 0), 0u) << c.what << ": its first line names no error";
        std::ostringstream out;
        const auto ran = runScript (*engine, c.source, false, out, limits);
        EXPECT_TRUE (ran.getErrorMessage().contains (firstLine.substr (prefix.size())))
            << c.what << ": " << ran.getErrorMessage();
    }
    previous.setAsCurrentWorkingDirectory();
    EXPECT_FALSE (folder.withFileExtension ("veltro").exists());
}

// Each command that replays a recording: send matches what it sends against it, monitor
// is played it. Both read the file before anything else runs. A file's expected error is
// beside it (NAME.error); without one it is not UTF-8.
TEST_F (RegressionFilesTest, hostileRecordingsAreRefusedWithTheirErrorBeforeAnythingRuns)
{
    const auto files =
        regressions().getChildFile ("recording").findChildFiles (juce::File::findFiles, false, "*.jsonl");
    ASSERT_GE (files.size(), 5);
    for (const auto& f : files)
    {
        for (const auto* command : { "send", "monitor" })
        {
            const auto run = dump (f, folder, juce::String (command) + " --emulate");
            // Exit code 1, not a signal: -1 here.
            EXPECT_EQ (run.exitCode, 1) << command << " " << f.getFileName() << ": " << run.err;
            const auto expected = f.withFileExtension ("error");
            const auto why =
                expected.existsAsFile() ? expected.loadFileAsString().trimEnd() : juce::String (": not UTF-8");
            EXPECT_EQ (run.err, "veltro-cli: " + f.getFullPathName() + why + "\n") << command;
            EXPECT_TRUE (run.out.isEmpty()) << command << " " << f.getFileName() << ": " << run.out;
        }
    }
}

TEST (RegressionCatalogues, hostileCataloguesAreRefusedAndWellFormedOnesRead)
{
    const auto files = regressions().getChildFile ("catalogue").findChildFiles (juce::File::findFiles, false, "*.xml");
    ASSERT_GE (files.size(), 4);
    for (const auto& f : files)
    {
        juce::MemoryBlock body;
        ASSERT_TRUE (f.loadFileAsData (body));
        // Each file gets a tree of its own, so nothing read from one catalogue can affect the
        // next.
        juce::ValueTree firmwares ("firmwares");
        const auto result = zelvor::parseFirmwareList (body, 147, firmwares);
        // The names work as for the mapping files. Every refused catalogue must give the same
        // message, whatever is wrong in it.
        if (f.getFileName().startsWith ("loads-"))
            EXPECT_TRUE (result.wasOk()) << f.getFileName() << result.getErrorMessage();
        else
            EXPECT_EQ (result.getErrorMessage(), "Error connecting to server") << f.getFileName();
    }
}
