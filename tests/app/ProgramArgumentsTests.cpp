// The program's own command line, run as a user runs it. The texts are the program's help,
// version and usage lines as the README and the manual page state them.
#include "RealWindowTest.h"

namespace
{
struct Run
{
    int status;
    juce::String out, err;
};

Run runProgram (const juce::String& environment, const juce::String& arguments, const juce::File& scratch)
{
    const auto out = scratch.getChildFile ("out.txt"), err = scratch.getChildFile ("err.txt");
    const int status = shell ("cd " + scratch.getFullPathName().quoted() + " && timeout 20 env " + environment
                              + juce::String (VELTRO_APP_PATH).quoted() + " " + arguments + " >"
                              + out.getFullPathName().quoted() + " 2>" + err.getFullPathName().quoted());
    return { status, out.loadFileAsString(), err.loadFileAsString() };
}
} // namespace

TEST (ProgramArgumentsTest, helpVersionAndUnknownOptionsAnswerWithoutADisplayOrAFile)
{
    const juce::TemporaryFile folder;
    const auto scratch = folder.getFile();
    ASSERT_TRUE (scratch.createDirectory().wasOk());
    struct Case
    {
        const char* arguments;
        int status;
        const char* outStart;
        const char* err;
    };
    const Case cases[] = {
        { "--help", 0, "usage: tevrak-x-veltro [FILE.veltro]\n\nOpens the editor", "" },
        { "-h", 0, "usage: tevrak-x-veltro [FILE.veltro]\n", "" },
        { "--version", 0, "Tevrak X Veltro V1.11\n", "" },
        { "-V", 0, "Tevrak X Veltro V1.11\n", "" },
        { "--version -h", 0, "usage: tevrak-x-veltro [FILE.veltro]\n", "" }, // the help says more
        { "-x", 2, "", "tevrak-x-veltro: unknown option \"-x\"\nusage: tevrak-x-veltro [FILE.veltro]\n" },
        { "--helpme", 2, "", "tevrak-x-veltro: unknown option \"--helpme\"\nusage: tevrak-x-veltro [FILE.veltro]\n" },
        // Found by fuzzing: JUCE's path of these bytes never ended normalising its "//".
        { "\"$(printf '/tmp/caf\\351//x.veltro')\"", 2, "",
          "tevrak-x-veltro: arguments must be valid UTF-8\nusage: tevrak-x-veltro [FILE.veltro]\n" },
        { "a.veltro b.veltro", 2, "",
          "tevrak-x-veltro: one mapping file at a time, not \"b.veltro\"\nusage: tevrak-x-veltro [FILE.veltro]\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        // No DISPLAY: none of these may need one (the editor would say it cannot open it).
        const auto run = runProgram ("-u DISPLAY ", c.arguments, scratch);
        EXPECT_EQ (run.status, c.status);
        EXPECT_TRUE (run.out.startsWith (c.outStart)) << run.out;
        EXPECT_EQ (run.err, c.err);
    }
    // Nothing was read as a file, "./-h" included.
    EXPECT_EQ (scratch.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    for (const auto& line : juce::StringArray::fromLines (runProgram ("", "--help", scratch).out))
        EXPECT_LE (line.length(), 80) << line;
}

// Help or a version that could not be written (a full disk, a closed pipe) is no success.
TEST (ProgramArgumentsTest, helpOrVersionThatCannotBeWrittenFailsAndSaysSo)
{
    const juce::TemporaryFile folder;
    const auto err = folder.getFile();
    for (const auto* arguments : { "--help", "--version" })
    {
        SCOPED_TRACE (arguments);
        const int status = shell ("env -u DISPLAY " + juce::String (VELTRO_APP_PATH).quoted() + " " + arguments
                                  + " >/dev/full 2>" + err.getFullPathName().quoted());
        EXPECT_EQ (status, 1);
        EXPECT_EQ (err.loadFileAsString(), "tevrak-x-veltro: standard output could not be written\n");
    }
}

TEST_F (RealWindowTest, aSecondStartWithAFileItCannotOpenSaysWhyAndFails)
{
    appPid = startProgram();
    ASSERT_TRUE (waitForWindow ("Tevrak X Veltro V1.11").isNotEmpty());
    juce::Thread::sleep (500);

    const auto unreadable = home.getChildFile ("locked.veltro");
    ASSERT_TRUE (unreadable.replaceWithText ("<x/>"));
    ASSERT_EQ (shell ("chmod 000 " + unreadable.getFullPathName().quoted()), 0);
    ASSERT_TRUE (home.getChildFile ("folder.veltro").createDirectory().wasOk());
    // A byte over the 1 MiB Load takes: Load would refuse it too.
    ASSERT_TRUE (
        home.getChildFile ("big.veltro").replaceWithText (juce::String::repeatedString (" ", 1024 * 1024 + 1)));
    struct Case
    {
        const char* argument;
        juce::String err;
    };
    const Case cases[] = {
        { "missing.veltro",
          "tevrak-x-veltro: " + home.getChildFile ("missing.veltro").getFullPathName() + ": no such file\n" },
        { "folder.veltro",
          "tevrak-x-veltro: " + home.getChildFile ("folder.veltro").getFullPathName() + ": a folder, not a file\n" },
        { "big.veltro", "tevrak-x-veltro: " + home.getChildFile ("big.veltro").getFullPathName() + ": over 1 MiB\n" },
        // "--" ends the options: a name that starts with "-" is a file all the same.
        { "-- -gone.veltro",
          "tevrak-x-veltro: " + home.getChildFile ("-gone.veltro").getFullPathName() + ": no such file\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const auto run = runProgram (env(), c.argument, home);
        EXPECT_EQ (run.status, 1);
        EXPECT_EQ (run.err, c.err);
    }
    if (geteuid() != 0) // root reads any file
    {
        const auto run = runProgram (env(), "locked.veltro", home);
        EXPECT_EQ (run.status, 1);
        EXPECT_TRUE (run.err.endsWith ("locked.veltro: cannot be read (Permission denied)\n")) << run.err;
    }
    EXPECT_EQ (windowsNamed ("Tevrak X Veltro V1.11").size(), 1);
    EXPECT_TRUE (isRunning (appPid));
}
