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
        if (! command.traits.listed)
            continue; // help: its words are command names, and it prints text
        Options options;
        juce::String error;
        EXPECT_TRUE (parseArguments ({ "--json" }, command, options, error)) << command.name << ": " << error;
        EXPECT_TRUE (options.json());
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

// Each row's kind reads its value into a field of the type it fills: a row that named a field
// of another type would fill nothing.
TEST (CommandTable, everyOptionsKindFillsAFieldOfItsType)
{
    for (const auto& option : optionTable())
    {
        const auto index = option.field.index(); // bool, string, file, int, as OptionField lists them
        switch (option.kind)
        {
            case OptionKind::flag:
                EXPECT_EQ (index, 0u) << option.name;
                EXPECT_TRUE (option.valueName == nullptr) << option.name << " is a switch";
                break;
            case OptionKind::text:
            case OptionKind::httpsAddress:
            case OptionKind::emulation: EXPECT_EQ (index, 1u) << option.name; break;
            case OptionKind::file: EXPECT_EQ (index, 2u) << option.name; break;
            case OptionKind::wholeNumber:
                EXPECT_LT (option.minimum, option.maximum) << option.name << " takes no number";
                [[fallthrough]];
            case OptionKind::model:
            case OptionKind::mode: EXPECT_EQ (index, 3u) << option.name; break;
        }
        EXPECT_EQ (option.kind != OptionKind::flag, option.valueName != nullptr) << option.name << " takes a value";
        // Two rows filling one field would let the second drop the first without a word.
        for (const auto& other : optionTable())
            EXPECT_TRUE (&other == &option || other.field != option.field) << option.name << " and " << other.name;
    }
}

// A command reads the options it takes; one it does not take reads as its default and is named,
// in the copies the command makes too, so that the run fails rather than pass for a result.
TEST (CommandTable, anOptionTheCommandDoesNotTakeIsRefusedWhenRead)
{
    Options options;
    juce::String error;
    ASSERT_TRUE (parseArguments ({ "--model", "8", "--emulate", "normal" }, *findCommand ("ports"), options, error))
        << error;
    EXPECT_EQ (options.productId(), keyboardModels[(size_t) keyboardModelIndexOfNumber (8)].productId);
    EXPECT_TRUE (options.productId.given());
    EXPECT_EQ (options.emulate(), "normal");
    EXPECT_TRUE (options.replay() == juce::File());
    EXPECT_TRUE (options.refusals->isEmpty()) << options.refusals->joinIntoString (", ");

    const Options copy (options);
    EXPECT_TRUE (copy.mapping() == juce::File());
    EXPECT_FALSE (copy.modeIndex.given());
    EXPECT_EQ (*options.refusals, juce::StringArray ({ "--mapping", "--mode" }));

    // What a command hands on of its own is read where it goes.
    Options handedOn (options);
    handedOn.file = juce::File ("/tmp/a.veltro");
    EXPECT_EQ (handedOn.file().getFileName(), "a.veltro");
    EXPECT_EQ (options.refusals->size(), 2);
}

// help is the table's row about the commands: it is not listed among them, and every word
// after it, options' names too, is a command whose help it prints.
TEST (CommandTable, helpIsARowThatTakesCommandNamesAndIsNotListed)
{
    const auto* help = findCommand ("help");
    ASSERT_NE (help, nullptr);
    EXPECT_FALSE (help->traits.listed);
    EXPECT_FALSE (listedCommandNames().contains ("help"));
    EXPECT_TRUE (listedCommandNames().contains ("dump"));

    Options options;
    juce::String error;
    ASSERT_TRUE (parseArguments ({ "send", "--help", "--model" }, *help, options, error)) << error;
    EXPECT_EQ (options.commandNames(), juce::StringArray ({ "send", "--help", "--model" }));
    EXPECT_FALSE (options.help.orDefault());

    const auto unknown = runInProcess ({ "help", "send", "--help" });
    EXPECT_EQ (unknown.exitCode, 2);
    EXPECT_TRUE (unknown.out.isEmpty()) << "no help before every name is known";
    EXPECT_TRUE (unknown.err.startsWith ("veltro-cli: unknown command: --help;")) << unknown.err;
    EXPECT_TRUE (unknown.err.endsWith ("\nRun 'veltro-cli --help'.\n")) << unknown.err;
}
