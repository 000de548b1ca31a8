// Writes veltro-cli's manual page and its bash completion from the command and option
// tables, at build time: usage: veltro-cli-docs FOLDER

#include "Arguments.h"
#include "base/KeyboardModels.h"
#include "model/SetupFile.h"
#include <iostream>

namespace
{
// Text as roff shows it: backslashes and dashes escaped, no line taken for a request.
juce::String roff (const juce::String& text)
{
    // Backslashes go first: the other way round, the backslash put before each dash would itself
    // be escaped. "a-b\c" becomes "a\-b\ec".
    auto escaped = text.replace ("\\", "\\e").replace ("-", "\\-");
    juce::StringArray lines;
    // roff takes a line that begins with a dot or an apostrophe as a request and would not print
    // it. The "\&" in front has no width, so ".veltro" is shown unchanged.
    for (auto line : juce::StringArray::fromLines (escaped))
        lines.add (line.startsWithChar ('.') || line.startsWithChar ('\'') ? "\\&" + line : line);
    return lines.joinIntoString ("\n");
}

juce::String optionHead (const OptionSpec& option)
{
    // Builds, for example, "-x, --name VALUE", with the names in bold and the value in italics. A
    // shortName of 0 leaves out the short form, and a null valueName marks an option that takes no
    // value.
    juce::String head;
    if (option.shortName != 0)
        head << "\\fB\\-" << option.shortName << "\\fR, ";
    head << "\\fB" << roff (option.name) << "\\fR";
    if (option.valueName != nullptr)
        head << " \\fI" << roff (option.valueName) << "\\fR";
    return head;
}

juce::String manualPage()
{
    juce::String page;
    page << ".TH VELTRO-CLI 1 \"December 2026\" \"tevrak-x-veltro\" \"User Commands\"\n"
         << ".SH NAME\nveltro-cli \\- Tevrak X mappings and firmware from a terminal\n"
         << ".SH SYNOPSIS\n";
    for (const auto& command : commandTable())
    {
        const juce::String operand (command.operand);
        page << ".B veltro-cli " << roff (command.name) << "\n";
        // help takes command names, and no options.
        if (! command.traits.listed)
            page << "\\fI" << roff (operand.trimCharactersAtEnd (".")) << "\\fR...";
        else
            page << "[\\fIOPTIONS\\fR]" << (operand.isEmpty() ? "" : " \\fI" + roff (operand) + "\\fR");
        page << "\n.br\n";
    }
    page << ".B veltro-cli\n\\fB\\-\\-version\\fR | \\fB\\-V\\fR\n"
         << ".SH DESCRIPTION\n"
         << "The mapping engine and the firmware upgrader of \\fBtevrak\\-x\\-veltro\\fR(1), without a window: "
            "for scripts, support and machines without a display. Results go to standard output, "
            "diagnostics to standard error, prefixed \\(lqveltro\\-cli: \\(rq (a script's line naming the "
            "mode its save wrote goes there too, unprefixed); on a terminal a long one goes on over "
            "indented lines of 80 columns, elsewhere each is one line. Every command takes "
            "\\fB\\-\\-json\\fR: standard output then holds JSON only, each document with "
            "\\(lqschemaVersion\\(rq and \\(lqcommand\\(rq. Modes are numbered 1 to 11 as the editor shows "
            "them. \\fB\\-\\-option\\fR=\\fIvalue\\fR is \\fB\\-\\-option\\fR \\fIvalue\\fR.\n"
         << ".SH COMMANDS\n";
    for (const auto& command : commandTable())
    {
        if (! command.traits.listed)
            continue;
        page << ".SS " << roff (command.name) << "\n" << roff (fillFacts (command.description)) << "\n";
        for (const auto& option : optionTable())
        {
            if (! commandTakesOption (command, option))
                continue;
            page << ".TP\n" << optionHead (option) << "\n" << roff (fillFacts (option.help)) << "\n";
        }
    }
    page << ".SH EXIT STATUS\n"
         << "0 on success, 1 on failure, 2 for a usage error. \\fBupgrade\\fR exits with 3 when a unit is "
            "left waiting in firmware upgrade mode and with 130 when a signal stopped it before anything "
            "was sent to a unit; when a unit was asked into upgrade mode and the upgrade did not finish, "
            "standard error ends with the command that finishes it. \\fBdecode\\fR exits 0 only for one "
            "complete, valid mapping transfer. With \\fB\\-\\-json\\fR an error is "
            "{\\(dqerror\\(dq: {\\(dqcode\\(dq: \\fIEXIT STATUS\\fR, \\(dqmessage\\(dq: ...}} on standard "
            "output, with the same exit status.\n"
         << ".SH SIGNALS\n"
         << "During \\fBupgrade\\fR, SIGINT, SIGTERM and SIGHUP stop the transfer at the next packet "
            "boundary and leave the unit waiting in upgrade mode; a second signal ends the program at once. "
            "A signal during the final reset lets the reset finish.\n"
         << ".SH FILES\n.TP\n.I $XDG_CONFIG_HOME/ZelvorAudio/Tevx/upgrader.settings\n"
         << "Another firmware server (key \\fBfirmwareServerBaseUrl\\fR, an https address), as the "
            "program reads it; \\fB\\-\\-server\\-url\\fR overrides it.\n"
         << ".TP\n.I $XDG_CONFIG_HOME/ZelvorAudio/Tevx/Tevx.conf\n"
         << "The program's session; \\fBveltro\\-cli\\fR neither reads nor writes it.\n"
         << ".SH ENVIRONMENT\n.TP\n.B XDG_CONFIG_HOME\nWhere the settings are; \\fI~/.config\\fR when unset.\n"
         << ".TP\n.B TMPDIR\nWhere the tool keeps its scratch settings while it runs.\n"
         << ".SH EXAMPLES\n"
         << "Rehearse an upgrade without the controller:\n.PP\n.nf\n"
         << "veltro\\-cli upgrade \\-\\-emulate normal \\-\\-file tevrak_3x_fw_1.3.bin \\-\\-yes\n.fi\n.PP\n"
         << "Write a unit left waiting in upgrade mode:\n.PP\n.nf\n"
         << "veltro\\-cli upgrade \\-\\-recover \\-\\-model 3 \\-\\-file tevrak_3x_fw_1.3.bin \\-\\-yes\n.fi\n.PP\n"
         << "Check what a mapping file sends, and that the stream is valid:\n.PP\n.nf\n"
         << "veltro\\-cli describe \\-\\-json mysetup.veltro\n"
         << "veltro\\-cli dump \\-\\-mode \"pro tools\" mysetup.veltro | veltro\\-cli decode\n.fi\n.PP\n"
         << "Watch which control sends what, after sending a mapping:\n.PP\n.nf\n"
         << "veltro\\-cli monitor \\-\\-mapping mysetup.veltro\n"
         << "veltro\\-cli monitor \\-\\-emulate normal \\-\\-play \\-\\-mapping mysetup.veltro\n.fi\n"
         << ".SH SEE ALSO\n.BR tevrak\\-x\\-veltro (1)\n";
    return page;
}

// Words for bash's compgen.
juce::String words (const juce::StringArray& list) { return list.joinIntoString (" "); }

// What bash offers for a value as the tables name it: "normal|upgrade|FILE.jsonl" offers the
// two words, the *.jsonl files and the folders; a bare FILE any file; N, URL and the like nothing.
// A setup goes wherever a mapping file does: FILE.veltro offers both.
juce::String valueCompletion (const juce::String& valueName)
{
    juce::StringArray literal, generators, extensions;
    // Operands after the first (diff's B.veltro) are of the same kind.
    const auto first = valueName.removeCharacters ("[]").upToFirstOccurrenceOf (" ", false, false);
    for (const auto& part : juce::StringArray::fromTokens (first, "|", ""))
    {
        // "FILE", "FILE.bin", or a file by a letter of its own ("A.veltro").
        const auto stem = part.upToFirstOccurrenceOf (".", false, false);
        if (part.startsWith ("FILE") || (part.containsChar ('.') && stem.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")))
        {
            const auto extension = part.fromFirstOccurrenceOf (".", false, false);
            if (extension.isEmpty())
                generators.add ("compgen -f -- \"$cur\"");
            else
                extensions.add (extension);
            if (extension == "veltro")
                extensions.add (SetupFile::extension);
        }
        else if (part.isNotEmpty() && part.containsOnly ("abcdefghijklmnopqrstuvwxyz"))
        {
            literal.add (part);
        }
    }
    for (const auto& extension : extensions)
        generators.add ("compgen -f -X '!*." + extension + "' -- \"$cur\"");
    // The folders once, however many kinds of file.
    if (! extensions.isEmpty())
        generators.add ("compgen -d -- \"$cur\"");
    if (! literal.isEmpty())
        generators.insert (0, "compgen -W \"" + words (literal) + "\" -- \"$cur\"");
    return generators.isEmpty() ? juce::String() : "mapfile -t COMPREPLY < <(" + generators.joinIntoString ("; ") + ")";
}

juce::String completion()
{
    juce::StringArray models, modes, programRows;
    const auto commands = listedCommandNames();
    for (const auto& command : commandTable())
        if (! command.traits.listed)
            programRows.add (command.name);
    for (const auto& model : keyboardModels)
        models.add (juce::String (model.number));
    for (int i = 0; i < numDawModes; ++i)
        modes.add (juce::String (i + 1));
    for (int i = 0; i < numDawModes; ++i)
        modes.add ("'" + dawModeName (i).toLowerCase() + "'");

    juce::String script;
    script << "# bash completion for veltro-cli; written by veltro-cli-docs from the option table.\n"
           << "_veltro_cli()\n{\n"
           << "    local cur prev command i\n"
           << "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           << "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           << "    command=${COMP_WORDS[1]}\n"
           << "    COMPREPLY=()\n"
           << "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           << "        mapfile -t COMPREPLY < <(compgen -W \"" << words (commands) << " " << words (programRows)
           << " --help --version -h -V\" -- \"$cur\")\n"
           << "        return\n    fi\n"
           << "    if [ \"$command\" = " << words (programRows) << " ]; then\n"
           << "        [ \"$COMP_CWORD\" -ge 2 ] && mapfile -t COMPREPLY < <(compgen -W \"" << words (commands)
           << "\" -- \"$cur\")\n        return\n    fi\n"
           << "    case $prev in\n"
           << "        --model) mapfile -t COMPREPLY < <(compgen -W \"" << words (models)
           << "\" -- \"$cur\"); return ;;\n"
           << "        --mode)\n"
           << "            local IFS=$'\\n'\n"
           << "            mapfile -t COMPREPLY < <(compgen -W \"$(printf '%s\\n' " << words (modes)
           << ")\" -- \"$cur\")\n"
           << "            COMPREPLY=(\"${COMPREPLY[@]// /\\\\ }\")\n"
           << "            return ;;\n"
           << "        --port)\n"
           << "            local IFS=$'\\n'\n"
           << "            mapfile -t COMPREPLY < <(compgen -W \"$(veltro-cli ports 2>/dev/null | sed -n 's/^  //p' | "
              "sort -u)\" -- \"$cur\")\n"
           << "            COMPREPLY=(\"${COMPREPLY[@]// /\\\\ }\")\n"
           << "            return ;;\n";
    // Every other option's value, from what the table says it takes.
    for (const auto& option : optionTable())
    {
        const juce::String name (option.name);
        if (option.valueName == nullptr || name == "--model" || name == "--mode" || name == "--port")
            continue;
        const auto offered = valueCompletion (option.valueName);
        script << "        " << name << ") " << (offered.isEmpty() ? "" : offered + "; ") << "return ;;\n";
    }
    script << "    esac\n"
           << "    case $cur in\n"
           << "        -*)\n"
           << "            case $command in\n";
    for (const auto& command : commandTable())
    {
        if (! command.traits.listed)
            continue;
        juce::StringArray options;
        for (const auto& option : optionTable())
            if (commandTakesOption (command, option))
                options.add (option.name);
        script << "                " << command.name << ") mapfile -t COMPREPLY < <(compgen -W \"" << words (options)
               << "\" -- \"$cur\") ;;\n";
    }
    script << "            esac ;;\n"
           << "        *)\n"
           << "            case $command in\n";
    for (const auto& command : commandTable())
        if (const auto offered = valueCompletion (command.operand); command.traits.listed && offered.isNotEmpty())
            script << "                " << command.name << ") " << offered << " ;;\n";
    script << "            esac ;;\n"
           << "    esac\n"
           << "}\n"
           << "complete -F _veltro_cli veltro-cli\n";
    return script;
}
} // namespace

int main (int argc, char* argv[])
{
    // The comma operator prints the message and then yields the exit code.
    if (argc != 2)
        return (std::cerr << "usage: veltro-cli-docs FOLDER\n"), 2;
    // A relative argument is resolved against the working directory; an absolute path is used as
    // it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // Stops at the first failure, so the manual page may already be written when the completion
    // script fails. The two false arguments ask for UTF-8 without a byte order mark, and "\n"
    // keeps the line ends the same on every platform, as roff and bash need them.
    if (! folder.createDirectory()
        || ! folder.getChildFile ("veltro-cli.1").replaceWithText (manualPage(), false, false, "\n")
        || ! folder.getChildFile ("veltro-cli.bash-completion").replaceWithText (completion(), false, false, "\n"))
        return (std::cerr << "veltro-cli-docs: cannot write into " << argv[1] << "\n"), 1;
    return 0;
}
