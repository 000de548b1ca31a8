#include "Arguments.h"
#include "ScriptCommand.h"
#include "upgrader/FirmwareServer.h"
#include "base/DiskPath.h"
#include "base/Utf8.h"
#include "base/PrintableText.h"
#include <cstring>

namespace
{
// A mode's name without its bracketed part: "Logic Pro (MCP)" -> "Logic Pro".
juce::String withoutBrackets (const juce::String& name)
{
    return name.upToFirstOccurrenceOf ("(", false, false).trim();
}

const OptionSpec* findOption (const CommandSpec& command, const juce::String& arg)
{
    for (const auto& option : optionTable())
    {
        const bool named =
            arg == option.name || (option.shortName != 0 && arg == juce::String ("-") + option.shortName);
        if (named && commandTakesOption (command, option))
            return &option;
    }
    return nullptr;
}

// A value as given, quoted and printable: it may be anything, a file name among them.
juce::String shown (const juce::String& value) { return printableText (value).quoted(); }

// "1) Nuendo, 2) Cubase, ...", as the editor lists them.
juce::String modeList()
{
    juce::StringArray modes;
    for (int i = 0; i < numDawModes; ++i)
        modes.add (juce::String (i + 1) + ") " + withoutBrackets (dawModeDisplayName (i)));
    return modes.joinIntoString (", ");
}

// Takes one option's value; false with the reason when it is not one the option takes.
bool takeValue (const juce::String& name, const juce::String& value, Options& options, juce::String& error)
{
    if (name == "--model")
    {
        options.productId = productIdForModel (value);
        options.modelGiven = true;
        if (options.productId < 0)
            return (error = "--model takes " + juce::String (keyboardModelNumbers (", ", " or ")) + ": no model "
                            + shown (value)),
                   false;
    }
    else if (name == "--mode")
    {
        options.modeIndex = modeFromArgument (value);
        options.modeGiven = true;
        if (options.modeIndex < 0)
            return (error = "--mode takes a number from 1 to " + juce::String (numDawModes)
                            + " or a mode name such as \"Pro Tools\": no mode " + shown (value) + "; the modes are "
                            + modeList()),
                   false;
    }
    else if (name == "--expression")
    {
        options.expression = value;
        options.expressionGiven = true;
    }
    else if (name == "--port")
    {
        if (value.isEmpty())
            return (error = "--port takes a port name"), false;
        options.portName = value;
    }
    else if (name == "--emulate")
    {
        if (value.isEmpty())
            return (error = "--emulate takes normal, upgrade or a recording"), false;
        // One unit stands in for the ports: a second would be silently dropped.
        if (options.emulate.isNotEmpty())
            return (error = "--emulate given twice: one unit stands in for the ports"), false;
        options.emulate = value;
        if (value != "normal" && value != "upgrade")
        {
            options.replay = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
            // A mistyped mode is not a recording to look for.
            if (! options.replay.exists())
                return (error = "--emulate takes normal, upgrade or a recording: " + shown (value)
                                + " is neither a mode nor a file"),
                       false;
        }
    }
    else if (name == "--version")
    {
        if (value.isEmpty())
            return (error = "--version takes a firmware version from the catalogue"), false;
        options.version = value;
    }
    else if (name == "--file")
    {
        if (value.isEmpty())
            return (error = "--file takes a firmware file"), false;
        options.file = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
    }
    else if (name == "--mapping")
    {
        if (value.isEmpty())
            return (error = "--mapping takes a mapping file"), false;
        options.mapping = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
    }
    else if (name == "--record")
    {
        if (value.isEmpty())
            return (error = "--record takes a file to write"), false;
        options.record = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
    }
    else if (name == "--out")
    {
        if (value.isEmpty())
            return (error = "--out takes a file to write"), false;
        options.out = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
    }
    else if (name == "--count" || name == "--seconds")
    {
        const auto number = value.trim();
        if (number.isEmpty() || number.length() > 9 || ! number.containsOnly ("0123456789") || number.getIntValue() < 1)
            return (error = name + " takes a whole number from 1, not " + shown (value)), false;
        if (name == "--count")
            options.count = number.getIntValue();
        else
            options.seconds = number.getIntValue();
    }
    else if (name == "--server-url")
    {
        if (zelvor::httpsBaseUrl (value).isEmpty())
            return (error = "--server-url takes an https address, not " + shown (value)), false;
        options.serverUrl = value;
    }
    return true;
}

void takeSwitch (const juce::String& name, Options& options)
{
    if (name == "--help")
        options.help = true;
    else if (name == "--json")
        options.json = true;
    else if (name == "--server")
        options.fromServer = true;
    else if (name == "--yes")
        options.assumeYes = true;
    else if (name == "--recover")
        options.recover = true;
    else if (name == "--force")
        options.force = true;
    else if (name == "--leave-upgrade-mode")
        options.leaveUpgradeMode = true;
    else if (name == "--play")
        options.play = true;
}

// "a", "a and b", "a, b and c".
juce::String inWords (juce::StringArray items)
{
    const auto last = items.strings.removeAndReturn (items.size() - 1);
    return items.isEmpty() ? last : items.joinIntoString (", ") + " and " + last;
}

// "--help, --json, --model", as the command takes them.
juce::StringArray optionNames (const CommandSpec& command)
{
    juce::StringArray names;
    for (const auto& option : optionTable())
        if (commandTakesOption (command, option))
            names.add (option.name);
    return names;
}

// Text as written in the table, its paragraphs (apart by an empty line) wrapped to the terminal.
juce::String paragraphs (const juce::String& text)
{
    juce::String result;
    for (const auto& paragraph : juce::StringArray::fromTokens (text.replace ("\n\n", "\x01"), "\x01", ""))
        result << wrapped (paragraph.replaceCharacter ('\n', ' '), 0, terminalWidth) << "\n";
    return result;
}
} // namespace

juce::String wrapped (const juce::String& text, int indent, int width)
{
    juce::String result, line;
    for (const auto& word : juce::StringArray::fromTokens (text, " ", ""))
    {
        if (line.isNotEmpty() && line.length() + 1 + word.length() > width)
        {
            result << juce::String::repeatedString (" ", indent) << line << "\n";
            line = {};
        }
        line << (line.isEmpty() ? "" : " ") << word;
    }
    if (line.isNotEmpty())
        result << juce::String::repeatedString (" ", indent) << line << "\n";
    return result;
}

const CommandSpec* findCommand (const juce::String& name)
{
    for (const auto& command : commandTable())
        if (name == command.name)
            return &command;
    return nullptr;
}

bool commandTakesOption (const CommandSpec& command, const OptionSpec& option)
{
    return option.everyCommand || juce::StringArray::fromTokens (command.options, " ", "").contains (option.name);
}

juce::String fillFacts (const juce::String& text)
{
    juce::StringArray modes;
    for (int i = 0; i < numDawModes; ++i)
        modes.add (juce::String (i + 1) + " " + withoutBrackets (dawModeDisplayName (i)));
    juce::StringArray reportingAsTheyGo;
    for (const auto& command : commandTable())
        if (command.traits.reportsAsItGoes)
            reportingAsTheyGo.add (command.name);
    return withScriptFacts (text)
        .replace ("{models}", keyboardModelNumbers (", ", " or "))
        .replace ("{modes}", modes.joinIntoString (", "))
        .replace ("{reportingAsTheyGo}", inWords (reportingAsTheyGo));
}

int productIdForModel (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;
    const int position = keyboardModelIndexOfNumber (text.getIntValue());
    return position < 0 ? -1 : keyboardModels[(size_t) position].productId;
}

int modeFromArgument (const juce::String& text)
{
    const auto wanted = text.trim();
    if (wanted.containsOnly ("0123456789") && wanted.isNotEmpty() && wanted.length() <= 2)
        return juce::isPositiveAndNotGreaterThan (wanted.getIntValue(), numDawModes) && wanted.getIntValue() > 0
                   ? wanted.getIntValue() - 1
                   : -1;
    for (int i = 0; i < numDawModes; ++i)
    {
        const auto shown = dawModeDisplayName (i);
        if (wanted.equalsIgnoreCase (dawModeName (i)) || wanted.equalsIgnoreCase (shown)
            || wanted.equalsIgnoreCase (withoutBrackets (shown)))
            return i;
    }
    return -1;
}

bool parseArguments (const juce::StringArray& args, const CommandSpec& command, Options& options, juce::String& error)
{
    const juce::String operand (command.operand);
    bool haveOperand = false;
    const int operandCount = juce::StringArray::fromTokens (operand, " ", "").size(); // diff takes two files
    juce::StringArray valuesTaken; // an option that holds one value: a second would drop the first
    juce::String programArgument;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg.startsWith ("-") && arg != "-")
        {
            // --name=value is --name value.
            const bool joined = arg.startsWith ("--") && arg.containsChar ('=');
            const auto name = joined ? arg.upToFirstOccurrenceOf ("=", false, false) : arg;
            const auto* option = findOption (command, name);
            if (option == nullptr)
                return (error = "unknown option " + name + " for " + command.name + "; it takes "
                                + inWords (optionNames (command))),
                       false;
            if (option->valueName == nullptr)
            {
                if (joined)
                    return (error = juce::String (option->name) + " takes no value"), false;
                takeSwitch (option->name, options);
                continue;
            }
            if (! joined && i + 1 >= args.size())
                return (error = juce::String (option->name) + " needs " + option->valueName), false;
            const auto value = joined ? arg.fromFirstOccurrenceOf ("=", false, false) : args[++i];
            if (valuesTaken.contains (option->name) && juce::String (option->name) != "--emulate")
                return (error = name + " given twice: it takes one value"), false;
            valuesTaken.add (option->name);
            if (! takeValue (option->name, value, options, error))
                return false;
            continue;
        }
        if (haveOperand && operandCount == 2 && options.otherFile == juce::File())
        {
            options.otherFile = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), arg);
            continue;
        }
        if (operand.isEmpty() || haveOperand)
            return (error = "unexpected argument: " + arg + "; the usage is veltro-cli " + command.name + " [OPTIONS]"
                            + (operand.isEmpty() ? juce::String() : " " + operand)),
                   false;
        haveOperand = true;
        programArgument = arg;
        if (arg == "-" && operand.contains ("|-"))
            options.standardInput = true;
        else
            options.file = DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), arg);
    }
    // A second program would go unrun without a word, and any save in it with it.
    if (options.expressionGiven && haveOperand)
        return (error = "-e gives the program, and so does " + shown (programArgument)
                        + ": give one (one -e holds any number of expressions)"),
               false;
    return true;
}

juce::String commandHelp (const CommandSpec& command)
{
    const juce::String operand (command.operand);
    juce::String text;
    text << "usage: veltro-cli " << command.name << " [OPTIONS]" << (operand.isEmpty() ? "" : " " + operand) << "\n\n"
         << paragraphs (fillFacts (command.description)) << "\nOptions:\n";
    for (const auto& option : optionTable())
    {
        if (! commandTakesOption (command, option))
            continue;
        juce::String head ("  ");
        if (option.shortName != 0)
            head << "-" << option.shortName << ", ";
        head << option.name << (option.valueName != nullptr ? juce::String (" ") + option.valueName : "");
        text << head << "\n" << wrapped (fillFacts (option.help), 6, terminalWidth - 6);
    }
    return text;
}

juce::String mainHelp()
{
    int nameWidth = 0;
    for (const auto& command : commandTable())
        nameWidth = juce::jmax (nameWidth, (int) std::strlen (command.name));
    // Two spaces, the names, two spaces, then the summaries wrapped in their column.
    const int column = nameWidth + 4;
    juce::String text ("usage: veltro-cli COMMAND [OPTIONS]\n\nCommands:\n");
    for (const auto& command : commandTable())
        text << "  " << juce::String (command.name).paddedRight (' ', nameWidth + 2)
             << wrapped (command.summary, column, terminalWidth - column).substring (column);
    return text + "\n"
           + wrapped ("Run \"veltro-cli help COMMAND...\" or \"veltro-cli COMMAND --help\" for the options of a "
                      "command. Run \"veltro-cli --version\" (or -V) for the version and the libraries it runs on.",
                      0, terminalWidth);
}
