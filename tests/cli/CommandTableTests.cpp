// veltro-cli's command table: every row runs, takes options the option table has, and says
// in its help what the interpreter and the rows themselves hold.

#include "CliRun.h"
#include "EngineFixture.h"
#include "cli/Arguments.h"
#include "cli/Reporter.h"
#include "script/Script.h"
#include <type_traits>

// A row without a runner, or with a null one, does not build.
using Text = const char*;
static_assert (std::is_constructible_v<CommandSpec, Text, Text, Text, Text, Text, CommandTraits, CommandRunner&>);
static_assert (! std::is_constructible_v<CommandSpec, Text, Text, Text, Text, Text, CommandTraits>);
static_assert (! std::is_constructible_v<CommandSpec, Text, Text, Text, Text, Text, CommandTraits, std::nullptr_t>);
static_assert (! std::is_constructible_v<CommandSpec, Text, Text, Text, Text, Text, CommandTraits, CommandRunner*>);

TEST (CommandTable, everyOptionARowNamesIsInTheOptionTable)
{
    for (const auto& command : commandTable())
        for (const auto& name : juce::StringArray::fromTokens (command.options, " ", ""))
        {
            const auto& options = optionTable();
            const auto option =
                std::find_if (options.begin(), options.end(), [&] (const OptionSpec& o) { return name == o.name; });
            ASSERT_NE (option, options.end()) << command.name << " names " << name;
            EXPECT_FALSE (option->everyCommand) << command.name << " names " << name << ", which every command takes";
            const auto head =
                " " + name + (option->valueName != nullptr ? " " + juce::String (option->valueName) : "\n");
            EXPECT_TRUE (commandHelp (command).contains (head)) << command.name << "'s help lacks " << name;
        }
}

TEST (CommandTable, everyCommandTakesJsonAndItsHelpSaysSo)
{
    for (const auto& command : commandTable())
    {
        Options options;
        juce::String error;
        EXPECT_TRUE (parseArguments ({ "--json" }, command, options, error)) << command.name << ": " << error;
        EXPECT_TRUE (options.json);
        EXPECT_TRUE (commandHelp (command).contains ("  --json\n")) << command.name;
    }
    // The rows that report as they go, as --json's help names them.
    const auto json = std::find_if (optionTable().begin(), optionTable().end(),
                                    [] (const OptionSpec& o) { return juce::String (o.name) == "--json"; });
    EXPECT_TRUE (fillFacts (json->help).contains ("or for send, upgrade and monitor one object a line"));
}

// The script's help against the interpreter: the functions a new one has, and its limits.
TEST (CommandTable, theScriptHelpListsTheInterpretersFunctionsAndLimits)
{
    // Read as words: the help is wrapped to the terminal's width wherever the words fall.
    const auto help = commandHelp (*findCommand ("script")).replaceCharacter ('\n', ' ');
    const auto functions = Script::Interpreter().builtinNames();
    ASSERT_TRUE (functions.contains ("equal?"));
    EXPECT_TRUE (help.contains ("Functions: " + functions.joinIntoString (" ") + ". ")) << help;
    const Script::Limits limits;
    for (const auto& fact : { juce::String (limits.readerDepth) + " lists and quotes",
                              juce::String (limits.evaluationDepth) + " calls waiting",
                              juce::String (limits.steps) + " steps", juce::String ("128 MiB of memory"),
                              juce::String ("64 KiB a string"), juce::String ("1 MiB of source and of output"),
                              "values " + juce::String (Script::maxValueDepth) + " lists deep" })
        EXPECT_TRUE (help.contains (fact)) << fact;
    EXPECT_FALSE (fillFacts (findCommand ("script")->description).containsAnyOf ("{}")) << "a fact left unfilled";
}

TEST (Diagnostics, aDiagnosticIsOneLineOfPrintableTextAfterThePrefix)
{
    const struct
    {
        juce::String message, written;
    } cases[] = {
        { "plain", "veltro-cli: plain\n" },
        { "ends in a newline\n", "veltro-cli: ends in a newline\n" },
        { "two\n  lines", "veltro-cli: two\n  lines\n" },
        { "port \x1b[2Jname\ttab", "veltro-cli: port \\u001b[2Jname\\ttab\n" },
    };
    for (const auto& c : cases)
    {
        std::ostringstream err;
        writeDiagnostic (err, c.message);
        EXPECT_EQ (juce::String (err.str()), c.written);
    }
}

using CommandLineTest = EngineFixture;

// In-process runs against the same command lines run as a process: the bytes on both streams
// and the exit code are the program's.
TEST_F (CommandLineTest, aRunInProcessPrintsWhatTheProgramPrints)
{
    const juce::StringArray lines[] = {
        { "dump", "--mode", "7" },
        { "dump", "--json", "--model", "8" },
        { "ports", "--emulate", "normal" },
        { "ports", "--json", "--emulate", "normal" },
        { "send", "--emulate", "normal" },
        { "send", "--json", "--emulate", "normal" },
        { "send" },
        { "dump", "--mode", "12" },
        { "dump", "--json", "--mode", "12" },
        { "nosuch" },
        { "help", "script" },
        { "script", "-e", "(display 1) (car 5)" },
        { "script", "--json", "-e", "(display 1) (car 5)" },
    };
    for (const auto& args : lines)
    {
        const auto inProcess = runInProcess (args), asProcess = runCli (args, folder);
        EXPECT_EQ (inProcess.exitCode, asProcess.exitCode) << args.joinIntoString (" ");
        EXPECT_EQ (inProcess.out, asProcess.out) << args.joinIntoString (" ");
        EXPECT_EQ (inProcess.err, asProcess.err) << args.joinIntoString (" ");
    }
}
