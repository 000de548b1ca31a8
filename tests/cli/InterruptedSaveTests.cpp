// A script saving over and over, ended by a signal at a point of the save nobody chose: what
// stays beside the target is the target alone, whole.

#include "cli/CliRun.h"
#include "model/MappingFile.h"
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

// Runs the command line program as a child that saves one file in a loop, signals it after a
// pseudo-random delay, waits for it to die, then inspects the folder. The rounds share one folder
// and target, so a later round can interrupt the replacement of a file an earlier one left. The
// child must be reaped before the folder is read: until then it could still be writing.
extern char** environ;

namespace
{
pid_t start (const juce::StringArray& args)
{
    std::vector<std::string> words { VELTRO_CLI_PATH };
    for (const auto& a : args)
        words.push_back (a.toStdString());
    std::vector<char*> argv;
    // Pointers are taken only once words is complete: growing the vector moves its strings, which
    // would leave earlier pointers dangling.
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ (::posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy (&actions);
    return pid;
}
} // namespace

TEST (InterruptedSave, aSignalDuringASaveLeavesTheTargetWholeAndNothingBesideIt)
{
    const auto folder = juce::File::createTempFile ("veltro-cut-save");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("out.veltro");
    const auto program = "(define (again n) (save \"" + target.getFullPathName()
                         + "\" 'replace) (if (< n 100000) (again (+ n 1)))) (again 0)";

    std::mt19937 random (20270104); // fixed, so that a failure comes again
    std::uniform_int_distribution<int> delayMs (30, 400);
    for (const int number : { SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGTERM })
    {
        const auto pid = start ({ "script", "-e", program });
        juce::Thread::sleep (delayMs (random));
        ASSERT_EQ (::kill (pid, number), 0);
        int status = 0;
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == number) << "ends by the signal it was sent";

        const auto left =
            folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
        // This listing includes hidden entries and the one above skips them, so the counts differ
        // by exactly the hidden files left: 1 against 2 if one stayed beside the target.
        const auto all = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
        juce::StringArray names;
        for (const auto& f : all)
            names.add (f.getFileName());
        EXPECT_EQ (all.size(), left.size())
            << "no hidden temporary file is left, after signal " << number << ": " << names.joinIntoString (" ");
        // A signal sent after as little as 30 ms may come before the first save has finished, so a
        // missing target is accepted.
        if (target.existsAsFile())
        {
            EXPECT_TRUE (MappingFile::readMapTree (target).isValid()) << "the target is whole";
        }
    }
    folder.deleteRecursively();
}
