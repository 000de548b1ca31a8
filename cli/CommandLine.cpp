#include "CommandLine.h"
#include "Arguments.h"
#include "Rehearsal.h"
#include "ReplayReporter.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "base/SafeXml.h"
#include "upgrader/FirmwareServer.h"
#include "device/MappingTransmission.h"
#include "model/Corvex.h"
#include "base/Version.h"
#include "emulator/ReplayedUnit.h"
#include "ports/RecordingFile.h"
#include "ports/RecordingMidiPorts.h"
#include <ostream>

namespace
{
// One run of a command: its row, its options, and where it reports.
struct Run
{
    // The references point at the caller's row and arguments, so a Run must not outlive the
    // runCommand call that builds it. The arguments exclude the command's name and are kept for
    // the recording's header.
    const CommandSpec& command;
    const juce::StringArray& args;
    CommandIo io;
};

// --record's file, checked before any unit is set up: 0, or the exit code of its refusal.
int openRecording (const Options& options, Reporter& reporter, std::unique_ptr<RecordingFile::Writer>& file)
{
    const auto& record = options.record.orDefault();
    if (record == juce::File())
        return 0;
    // The command's own files are never written over, however their paths are spelt.
    for (const auto& input : { options.file.orDefault(), options.mapping.orDefault(), options.replay.orDefault() })
        if (input != juce::File() && RecordingFile::sameFile (record, input))
            return reporter.usageError (record.getFullPathName() + ": --record names a file the command reads ("
                                        + input.getFullPathName() + ")");
    if (auto opened = RecordingFile::open (record, file); opened.failed())
        return reporter.fail (1, opened.getErrorMessage());
    return 0;
}

// Runs the command on these ports, its engine sending through them.
int runOn (Run& run, const Options& options, MidiPortSystem& ports)
{
    CommandIo io { run.io.reporter, run.io.in, run.io.engine, ports, run.io.rehearsal, run.io.replay };
    MappingTransmission::installInEngine (io.engine, ports);
    const int exitCode = run.command.run (options, io);
    // An engine that outlives these ports (one given) sends through the process's afterwards.
    MappingTransmission::installInEngine (io.engine);
    return exitCode;
}

// Runs the command, with its exchange with the ports written to --record's file.
int recorded (Run& run, const Options& options, std::unique_ptr<RecordingFile::Writer> file)
{
    auto& reporter = run.io.reporter;
    auto& ports = MidiPortSystem::current();
    if (file == nullptr)
        return runOn (run, options, ports);
    RecordingMidiPorts recording (
        ports, std::move (file),
        { { "program", veltroVersion() },
          { "command", run.command.name },
          { "arguments", juce::Array<juce::var> (run.args.strings.begin(), run.args.size()) } });
    if (recording.getStatus().failed())
        return reporter.fail (1, printableText (options.record().getFullPathName()) + ": cannot be written");
    MidiPortSystem::setCurrent (&recording);
    const int exitCode = runOn (run, options, recording);
    MidiPortSystem::setCurrent (&ports);
    if (recording.finish().failed())
        return reporter.fail (1, printableText (options.record().getFullPathName())
                                     + ": the recording could not be written whole");
    return exitCode;
}

// Runs the command against a recording played back; it fails where the program departs from it.
int replayed (Run& run, const Options& options, std::unique_ptr<RecordingFile::Writer> file)
{
    auto& reporter = run.io.reporter;
    VirtualMidiPorts ports;
    auto loaded = juce::Result::ok();
    // A command that only listens is played the recording; --play, which sends, goes with
    // --emulate normal alone.
    const bool listening = run.command.traits.onlyListens;
    ReplayedUnit unit (ports, options.replay(), ! listening, loaded);
    if (loaded.failed())
        return reporter.fail (1, loaded.getErrorMessage());
    // The command's failure waits for the replay's verdict: a departure is its cause.
    ReplayReporter holding (reporter);
    Run held { run.command, run.args, { holding, run.io.in, run.io.engine, ports, nullptr, &unit } };
    ScopedMidiPortSystem usePorts (ports);
    Options replaying (options);
    if (run.command.traits.sendsToOnePort && replaying.portName().isEmpty())
        replaying.portName = ports.getOutputNames()[0]; // the recorded unit's, as a rehearsal takes its own
    const int commandExit = recorded (held, replaying, std::move (file));
    const auto replay = unit.finish();
    const int exitCode = holding.end (replay, unit.hasDeparted(), commandExit);
    reporter.finish();
    if (replay.failed())
        return exitCode;
    if (listening)
        reporter.commentary() << "replay: " << (unit.getPlayed() == 1 ? "the " : "all ")
                              << ReplayedUnit::countOfRecordedMessages (unit.getPlayed()) << " played\n";
    else
        reporter.commentary() << "replay: " << (unit.getMatched() == 1 ? "the " : "all ")
                              << ReplayedUnit::countOfRecordedMessages (unit.getMatched()) << " sent as recorded\n";
    return exitCode;
}

// Runs the command whose options are parsed, with its engine: on the ports, a recording played
// back or a rehearsal. The ports are the process's until runOn hands the command those it meets.
int runParsed (const CommandSpec& command, const juce::StringArray& args, Options& options, Reporter& reporter,
               std::istream& in, Corvex& engine)
{
    Run run { command, args, { reporter, in, engine, MidiPortSystem::current() } };
    std::unique_ptr<RecordingFile::Writer> recording;
    if (const int refused = openRecording (options, reporter, recording); refused != 0)
        return refused;
    if (options.emulate.orDefault().isEmpty())
    {
        const int exitCode = recorded (run, options, std::move (recording));
        reporter.finish();
        return exitCode;
    }
    if (options.replay() != juce::File())
        return replayed (run, options, std::move (recording));

    Rehearsal rehearsal (options);
    run.io.rehearsal = &rehearsal;
    if (command.traits.sendsToOnePort && options.portName().isEmpty())
        options.portName = rehearsal.unit.getMode() == EmulatedTevrakUnit::Mode::upgrade
                               ? rehearsal.unit.getUpgradePortName() // the one port it shows then
                               : rehearsal.unit.getPortName();
    const int exitCode = recorded (run, options, std::move (recording));
    reporter.finish();
    // Standard output holds only the command's JSON: the rehearsal's line is commentary.
    rehearsal.report (command.traits.writes, exitCode, reporter.commentary());
    return exitCode;
}

int runCommand (const CommandSpec& command, const juce::StringArray& args, std::ostream& out, std::ostream& err,
                std::istream& in, Corvex* given)
{
    Options options;
    juce::String error;
    // With --json, standard output holds JSON only, usage errors included. help's errors point
    // at the program's help, as they do before any command is named.
    const auto reporter = Reporter::make (wantsJson (args), command.traits.listed ? command.name : "", out, err);
    if (! parseArguments (args, command, options, error))
        return reporter->usageError (error);
    if (options.help.orDefault())
        return (out << commandHelp (command)), 0;
    // The command's own engine, from the factory state; it keeps no session.
    std::unique_ptr<Corvex> own (given == nullptr ? new Corvex() : nullptr);
    const int exitCode = runParsed (command, args, options, *reporter, in, given != nullptr ? *given : *own);
    // A command that read an option it does not take read its default: a fault of the program,
    // said rather than left to pass for a result.
    if (! options.refusals->isEmpty())
        return reporter->fail (1, juce::String ("internal error: ") + command.name + " read "
                                      + options.refusals->joinIntoString (", ") + ", which it does not take");
    return exitCode;
}

juce::String versionText()
{
    // The libraries name themselves "libcurl/7.88.1 OpenSSL/..." and "expat_2.5.0".
    const auto curl = zelvor::downloadLibraryVersion().upToFirstOccurrenceOf (" ", false, false);
    return "veltro-cli " + juce::String (veltroVersion()) + "\n" + juce::SystemStats::getJUCEVersion() + "\n"
           + (curl.isEmpty() ? juce::String ("libcurl cannot be loaded: firmware downloads are off")
                             : curl.replaceCharacter ('/', ' '))
           + "\n" + SafeXml::parserVersion().replaceCharacter ('_', ' ') + "\n";
}
} // namespace

namespace
{
int unknownCommand (Reporter& reporter, const juce::String& given)
{
    return reporter.usageError ("unknown command: " + given + "; the commands are "
                                + listedCommandNames().joinIntoString (", "));
}

// --json, as the option table names the option that fills Options::json.
const juce::String& jsonName()
{
    static const juce::String name = [] {
        for (const auto& option : optionTable())
            if (option.field == OptionField (&Options::json))
                return juce::String (option.name);
        return juce::String();
    }();
    return name;
}

bool isJsonWord (const juce::String& arg) { return arg == jsonName() || arg.startsWith (jsonName() + "="); }

// --json before the command counts as after it: the first other word is the command.
int commandWordIndex (const juce::StringArray& argv)
{
    int leading = 0;
    while (leading < argv.size() && isJsonWord (argv[leading]))
        ++leading;
    return leading;
}
} // namespace

bool wantsJson (const juce::StringArray& args)
{
    for (const auto& arg : args)
        if (isJsonWord (arg))
            return true;
    return false;
}

int runCommandLine (const juce::StringArray& argv, std::ostream& out, std::ostream& err, std::istream& in,
                    Corvex* engine)
{
    if (isJsonWord (argv[0]))
    {
        juce::StringArray moved (argv);
        const int leading = commandWordIndex (moved);
        if (leading < moved.size())
        {
            for (int i = 0; i < leading; ++i)
                moved.move (0, moved.size() - 1);
            return runCommandLine (moved, out, err, in, engine);
        }
    }
    const auto name = argv[0];
    juce::StringArray args (argv);
    args.remove (0);

    if (const auto* command = findCommand (name))
        return runCommand (*command, args, out, err, in, engine);

    const auto reporter = Reporter::make (wantsJson (argv), {}, out, err);
    const bool helpWanted = name == "--help" || name == "-h";
    const bool versionWanted = name == "--version" || name == "-V";
    // Standard output with --json holds JSON only, and help and the version are text.
    if ((helpWanted || versionWanted) && wantsJson (argv))
        return reporter->usageError (name + " prints text: run it without --json");
    if ((helpWanted || versionWanted) && ! args.isEmpty())
        return reporter->usageError (name + " takes nothing after it: " + args.joinIntoString (" "));
    if (helpWanted)
        return (out << mainHelp()), 0;
    if (versionWanted)
        return (out << versionText()), 0;

    if (name.isEmpty() || isJsonWord (name))
        return reporter->usageError ("no command given; the commands are "
                                     + listedCommandNames().joinIntoString (", "));
    return unknownCommand (*reporter, name);
}

int helpCommand (const Options& options, CommandIo& io)
{
    auto& reporter = io.reporter;
    const auto& wanted = options.commandNames();
    // Standard output with --json holds JSON only, and help is text.
    if (wantsJson (wanted))
        return reporter.usageError ("help prints text: run it without --json");
    // Every name is checked before any help is printed.
    for (const auto& name : wanted)
        if (findCommand (name) == nullptr)
            return unknownCommand (reporter, name);
    if (wanted.isEmpty())
        reporter.report (mainHelp(), {});
    for (int i = 0; i < wanted.size(); ++i)
    {
        const auto& command = *findCommand (wanted[i]);
        // help names itself as the program's help.
        reporter.report ((i == 0 ? "" : "\n") + (command.traits.listed ? commandHelp (command) : mainHelp()), {});
    }
    return 0;
}

int exitCodeWithOutputLost (const juce::StringArray& argv, int exitCode)
{
    const auto* command = findCommand (argv[commandWordIndex (argv)]);
    if (command != nullptr && command->traits.writes != UnitWrite::nothing)
        return exitCode;
    const int trouble = command != nullptr ? command->traits.troubleCode : 1;
    // diff's 1 says the files differ, which output that never arrived did not show.
    return exitCode == 0 || (exitCode == 1 && trouble != 1) ? trouble : exitCode;
}
