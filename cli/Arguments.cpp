/*
 * Turns a command's arguments into Options and writes the help texts, both from the same command
 * and option tables, so that what is accepted and what is explained agree. parseArguments first
 * declares which fields the command reads, then walks the arguments: an option is looked up by
 * name, its value checked by its kind and put in the field its row points to, and anything else is
 * an operand. A refusal returns false with the reason in error, and Options may by then be partly
 * filled, so it must not be used.
 */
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
    // A name without a bracket comes back whole; the trim drops the space that stood before the
    // bracket.
    return name.upToFirstOccurrenceOf ("(", false, false).trim();
}

// Finds an option by its long name or by a dash and its short letter. One that exists but is not
// for this command counts as not found, and the search goes on past it, so rows for different
// commands may share a name.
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

// The field the row fills, of the type its kind reads (the table's test holds every row to it;
// a row that did not would fill a field no command reads).
template <typename Type>
OptionValue<Type>& fieldOf (const OptionSpec& option, Options& options)
{
    // The row holds a pointer to a member of Options; get_if yields it only when its value type is
    // the one asked for.
    if (const auto* field = std::get_if<OptionValue<Type> Options::*> (&option.field))
        return options.*(*field);
    jassertfalse;
    static OptionValue<Type> unread;
    return unread;
}

juce::File fromUser (const juce::String& value)
{
    return DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), value);
}

// Takes one option's value as its kind reads it; false with the reason when it is not one the
// option takes.
bool takeValue (const OptionSpec& option, const juce::String& value, Options& options, juce::String& error)
{
    const juce::String name (option.name);
    // An empty value, as from "--name=", is refused here for each option that says what it takes;
    // without that text it goes on to its kind's own check.
    if (option.takes != nullptr && value.isEmpty())
        return (error = name + " takes " + option.takes), false;
    switch (option.kind)
    {
        case OptionKind::flag: break;
        case OptionKind::text: fieldOf<juce::String> (option, options).give (value); break;
        case OptionKind::file: fieldOf<juce::File> (option, options).give (fromUser (value)); break;
        case OptionKind::wholeNumber:
        {
            // Only digits pass, so a sign or a decimal point is refused. The length is tested
            // before the value so that a very long number cannot overflow; leading zeros count,
            // and with a maximum of 100 "0100" is refused. The range is tested as a distance from
            // the minimum: from 1 to 100, "0" gives -1 and fails, "100" gives 99 of at most 99 and
            // passes.
            const auto number = value.trim();
            const bool whole = number.isNotEmpty() && number.containsOnly ("0123456789")
                               && number.length() <= juce::String (option.maximum).length()
                               && juce::isPositiveAndNotGreaterThan (number.getLargeIntValue() - option.minimum,
                                                                     (juce::int64) option.maximum - option.minimum);
            if (! whole)
                return (error = name + " takes a whole number from " + juce::String (option.minimum) + ", not "
                                + shown (value)),
                       false;
            fieldOf<int> (option, options).give (number.getIntValue());
            break;
        }
        case OptionKind::model:
            // The -1 for an unknown model is stored before it is tested, one reason why the
            // options are of no use after a refusal.
            fieldOf<int> (option, options).give (productIdForModel (value));
            if (fieldOf<int> (option, options).orDefault() < 0)
                return (error = name + " takes " + juce::String (keyboardModelNumbers (", ", " or ")) + ": no model "
                                + shown (value)),
                       false;
            break;
        case OptionKind::mode:
            fieldOf<int> (option, options).give (modeFromArgument (value));
            if (fieldOf<int> (option, options).orDefault() < 0)
                return (error = name + " takes a number from 1 to " + juce::String (numDawModes)
                                + " or a mode name such as \"Pro Tools\": no mode " + shown (value) + "; the modes are "
                                + modeList()),
                       false;
            break;
        case OptionKind::httpsAddress:
            // The result serves only as a check: the field gets the address as it was typed.
            if (zelvor::httpsBaseUrl (value).isEmpty())
                return (error = name + " takes an https address, not " + shown (value)), false;
            fieldOf<juce::String> (option, options).give (value);
            break;
        case OptionKind::emulation:
        {
            auto& emulate = fieldOf<juce::String> (option, options);
            // One unit stands in for the ports: a second would be silently dropped.
            if (emulate.given())
                return (error = name + " given twice: one unit stands in for the ports"), false;
            emulate.give (value);
            // Anything but the two mode names is taken as the path of a recording, which fills a
            // second field, replay, beside the option's own.
            if (value != "normal" && value != "upgrade")
            {
                options.replay.give (fromUser (value));
                // A mistyped mode is not a recording to look for.
                if (! options.replay.orDefault().exists())
                    return (error = name + " takes " + option.takes + ": " + shown (value)
                                    + " is neither a mode nor a file"),
                           false;
            }
            break;
        }
    }
    return true;
}

// Each field the command reads is declared: its options' and its operand's.
void declareFields (const CommandSpec& command, Options& options)
{
    // The fields get a bare pointer to the refusals, which options goes on owning.
    auto* refusals = options.refusals.get();
    for (const auto& option : optionTable())
    {
        const bool takes = commandTakesOption (command, option);
        // The fields differ in value type, so visit calls declare on whichever one the row points
        // to. Rows the command does not take are declared as well, with false.
        std::visit ([&] (auto field) { (options.*field).declare (takes, option.name, refusals); }, option.field);
        // An emulation row fills two fields, so both are declared under its name.
        if (option.kind == OptionKind::emulation)
            options.replay.declare (takes, option.name, refusals);
    }
    const juce::String operand (command.operand);
    // The operand's text is its own small grammar: a space parts two operands, "|-" allows
    // standard input and a closing "..." means a list of command names.
    const auto operands = juce::StringArray::fromTokens (operand, " ", "");
    options.file.declare (operand.isNotEmpty(), "FILE", refusals);
    options.otherFile.declare (operands.size() == 2, "the second FILE", refusals);
    options.standardInput.declare (operand.contains ("|-"), "-", refusals);
    options.commandNames.declare (operand.endsWith ("..."), "COMMAND...", refusals);
}

// "a", "a and b", "a, b and c".
juce::String inWords (juce::StringArray items)
{
    // The list is a copy, so taking its last item off leaves the caller's alone. An empty list
    // gives an empty text.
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
    // fromTokens splits at single characters, so the two line ends between paragraphs first become
    // one character that the text does not otherwise use. The line ends left inside a paragraph
    // become spaces, because wrapped breaks only at spaces.
    for (const auto& paragraph : juce::StringArray::fromTokens (text.replace ("\n\n", "\x01"), "\x01", ""))
        result << wrapped (paragraph.replaceCharacter ('\n', ' '), 0, terminalWidth) << "\n";
    return result;
}
} // namespace

// Fills each line with as many words as fit. The width does not include the indent, so callers
// subtract it first. With a width of 10, "one two three" becomes "one two" and "three", as 7 + 1 +
// 5 is 13. A word longer than the width is not cut but gets a line of its own, and an empty text
// gives no line at all.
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

// The name must match exactly, case included. Commands that are not listed are found too; only the
// listings leave them out.
const CommandSpec* findCommand (const juce::String& name)
{
    for (const auto& command : commandTable())
        if (name == command.name)
            return &command;
    return nullptr;
}

juce::StringArray listedCommandNames()
{
    juce::StringArray names;
    for (const auto& command : commandTable())
        if (command.traits.listed)
            names.add (command.name);
    return names;
}

bool commandTakesOption (const CommandSpec& command, const OptionSpec& option)
{
    // The names are compared as whole words, so an option whose name merely begins like a listed
    // one is not taken for it.
    return option.everyCommand || juce::StringArray::fromTokens (command.options, " ", "").contains (option.name);
}

// Replaces the placeholders in the tables' texts with the current models, modes and commands, so
// that the help follows those tables when they change.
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

// Gives the product id for a model number, or -1 when there is none. Up to three digits are read
// and nothing else, not even a space around them; the limit keeps the number small enough for an
// int.
int productIdForModel (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;
    const int position = keyboardModelIndexOfNumber (text.getIntValue());
    return position < 0 ? -1 : keyboardModels[(size_t) position].productId;
}

// Modes count from 1 for the user and from 0 in the program: "3" gives 2, "0" gives -1. One or two
// digits are read as a number and never looked up as a name.
int modeFromArgument (const juce::String& text)
{
    const auto wanted = text.trim();
    // isPositiveAndNotGreaterThan lets 0 through, hence the second test.
    if (wanted.containsOnly ("0123456789") && wanted.isNotEmpty() && wanted.length() <= 2)
        return juce::isPositiveAndNotGreaterThan (wanted.getIntValue(), numDawModes) && wanted.getIntValue() > 0
                   ? wanted.getIntValue() - 1
                   : -1;
    for (int i = 0; i < numDawModes; ++i)
    {
        const auto shown = dawModeDisplayName (i);
        // Case does not matter, and the bracketed part may be left out: "logic pro" finds "Logic
        // Pro (MCP)". When two modes fit, the first wins.
        if (wanted.equalsIgnoreCase (dawModeName (i)) || wanted.equalsIgnoreCase (shown)
            || wanted.equalsIgnoreCase (withoutBrackets (shown)))
            return i;
    }
    return -1;
}

bool parseArguments (const juce::StringArray& args, const CommandSpec& command, Options& options, juce::String& error)
{
    // This comes before any value is given, so that each field already knows whether the command
    // reads it.
    declareFields (command, options);
    const juce::String operand (command.operand);
    // help takes command names, whatever they look like.
    if (operand.endsWith ("..."))
    {
        options.commandNames.give (args);
        return true;
    }
    bool haveOperand = false;
    const int operandCount = juce::StringArray::fromTokens (operand, " ", "").size(); // diff takes two files
    juce::StringArray valuesTaken; // an option that holds one value: a second would drop the first
    juce::String programArgument;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // A lone "-" is an operand, not an option.
        if (arg.startsWith ("-") && arg != "-")
        {
            // --name=value is --name value.
            const bool joined = arg.startsWith ("--") && arg.containsChar ('=');
            // Only long options are split at "="; a short one with "=" is looked up as it stands
            // and so is not found.
            const auto name = joined ? arg.upToFirstOccurrenceOf ("=", false, false) : arg;
            const auto* option = findOption (command, name);
            if (option == nullptr)
                return (error = "unknown option " + name + " for " + command.name + "; it takes "
                                + inWords (optionNames (command))),
                       false;
            // A flag is not noted in valuesTaken, so giving it twice does no harm.
            if (option->kind == OptionKind::flag)
            {
                if (joined)
                    return (error = juce::String (option->name) + " takes no value"), false;
                fieldOf<bool> (*option, options).give (true);
                continue;
            }
            // The next argument is the value whatever it looks like, even with a dash in front;
            // only the end of the list is an error.
            if (! joined && i + 1 >= args.size())
                return (error = juce::String (option->name) + " needs " + option->valueName), false;
            // The split is at the first "=", so "--name=a=b" gives "a=b". The ++i keeps the loop
            // from reading the value again as an argument.
            const auto value = joined ? arg.fromFirstOccurrenceOf ("=", false, false) : args[++i];
            // A second emulated unit has a reason of its own to be refused.
            if (valuesTaken.contains (option->name) && option->kind != OptionKind::emulation)
                return (error = name + " given twice: it takes one value"), false;
            // The table's long name is noted, so the short and the long form of an option count as
            // the same one.
            valuesTaken.add (option->name);
            if (! takeValue (*option, value, options, error))
                return false;
            continue;
        }
        // An empty otherFile means the second operand is still to come. Once it is set, a third
        // falls through to the refusal below.
        if (haveOperand && operandCount == 2 && options.otherFile.orDefault() == juce::File())
        {
            options.otherFile.give (fromUser (arg));
            continue;
        }
        if (operand.isEmpty() || haveOperand)
            return (error = "unexpected argument: " + arg + "; the usage is veltro-cli " + command.name + " [OPTIONS]"
                            + (operand.isEmpty() ? juce::String() : " " + operand)),
                   false;
        haveOperand = true;
        // Kept as typed for the message of the check after the loop.
        programArgument = arg;
        if (arg == "-" && operand.contains ("|-"))
            options.standardInput.give (true);
        else
            options.file.give (fromUser (arg));
    }
    // A second program would go unrun without a word, and any save in it with it.
    for (const auto& option : optionTable())
        if (option.alsoOperand != nullptr && haveOperand && valuesTaken.contains (option.name))
            return (error = "-" + juce::String::charToString ((juce::juce_wchar) (unsigned char) option.shortName) + " "
                            + option.alsoOperand + ", and so does " + shown (programArgument) + ": give one ("
                            + option.alsoOperandNote + ")"),
                   false;
    // A missing operand is not refused here: its field simply stays without a value.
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
        // The help stands six columns in, and the width is less by the same six, so lines end at
        // the terminal's edge.
        text << head << "\n" << wrapped (fillFacts (option.help), 6, terminalWidth - 6);
    }
    return text;
}

juce::String mainHelp()
{
    // Only listed names are measured, so a long unlisted one does not push the summaries to the
    // right.
    int nameWidth = 0;
    for (const auto& name : listedCommandNames())
        nameWidth = juce::jmax (nameWidth, name.length());
    // Two spaces, the names, two spaces, then the summaries wrapped in their column.
    const int column = nameWidth + 4;
    juce::String text ("usage: veltro-cli COMMAND [OPTIONS]\n\nCommands:\n");
    // wrapped indents each line, but the name already fills that space on the first, so substring
    // cuts the indent there and later lines keep it. With a longest name of 8 the column is 12:
    // two spaces and the name padded to 10.
    for (const auto& command : commandTable())
        if (command.traits.listed)
            text << "  " << juce::String (command.name).paddedRight (' ', nameWidth + 2)
                 << wrapped (command.summary, column, terminalWidth - column).substring (column);
    return text + "\n"
           + wrapped ("Run \"veltro-cli help COMMAND...\" or \"veltro-cli COMMAND --help\" for the options of a "
                      "command. Run \"veltro-cli --version\" (or -V) for the version and the libraries it runs on.",
                      0, terminalWidth);
}
