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
    const CommandSpec& command;
    const juce::StringArray& args;
    CommandIo io;
};

// --record's file, checked before any unit is set up: 0, or the exit code of its refusal.
int openRecording (const Options& options, Reporter& reporter, std::unique_ptr<RecordingFile::Writer>& file)
{
    if (options.record == juce::File())
        return 0;
    // The command's own files are never written over, however their paths are spelt.
    for (const auto& input : { options.file, options.mapping, options.replay })
        if (input != juce::File() && RecordingFile::sameFile (options.record, input))
            return reporter.usageError (options.record.getFullPathName() + ": --record names a file the command reads ("
                                        + input.getFullPathName() + ")");
    if (auto opened = RecordingFile::open (options.record, file); opened.failed())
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
        return reporter.fail (1, printableText (options.record.getFullPathName()) + ": cannot be written");
    MidiPortSystem::setCurrent (&recording);
    const int exitCode = runOn (run, options, recording);
    MidiPortSystem::setCurrent (&ports);
    if (recording.finish().failed())
        return reporter.fail (1, printableText (options.record.getFullPathName())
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
    ReplayedUnit unit (ports, options.replay, ! listening, loaded);
    if (loaded.failed())
        return reporter.fail (1, loaded.getErrorMessage());
    // The command's failure waits for the replay's verdict: a departure is its cause.
    ReplayReporter holding (reporter);
    Run held { run.command, run.args, { holding, run.io.in, run.io.engine, ports, nullptr, &unit } };
    ScopedMidiPortSystem usePorts (ports);
    Options replaying (options);
    if (replaying.portName.isEmpty() && run.command.traits.sendsToOnePort)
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

int runCommand (const CommandSpec& command, const juce::StringArray& args, std::ostream& out, std::ostream& err,
                std::istream& in, Corvex* given)
{
    Options options;
    juce::String error;
    // With --json, standard output holds JSON only, usage errors included.
    const auto reporter = Reporter::make (wantsJson (args), command.name, out, err);
    if (! parseArguments (args, command, options, error))
        return reporter->usageError (error);
    if (options.help)
        return (out << commandHelp (command)), 0;

    // The command's own engine, from the factory state; it keeps no session. The ports are
    // the process's until runOn hands the command those it meets.
    std::unique_ptr<Corvex> own (given == nullptr ? new Corvex() : nullptr);
    Run run { command, args, { *reporter, in, given != nullptr ? *given : *own, MidiPortSystem::current() } };
    std::unique_ptr<RecordingFile::Writer> recording;
    if (const int refused = openRecording (options, *reporter, recording); refused != 0)
        return refused;
    if (options.emulate.isEmpty())
    {
        const int exitCode = recorded (run, options, std::move (recording));
        reporter->finish();
        return exitCode;
    }
    if (options.replay != juce::File())
        return replayed (run, options, std::move (recording));

    Rehearsal rehearsal (options);
    run.io.rehearsal = &rehearsal;
    if (options.portName.isEmpty() && command.traits.sendsToOnePort)
        options.portName = rehearsal.unit.getMode() == EmulatedTevrakUnit::Mode::upgrade
                               ? rehearsal.unit.getUpgradePortName() // the one port it shows then
                               : rehearsal.unit.getPortName();
    const int exitCode = recorded (run, options, std::move (recording));
    reporter->finish();
    // Standard output holds only the command's JSON: the rehearsal's line is commentary.
    rehearsal.report (command.traits.writes, exitCode, reporter->commentary());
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
bool isJsonWord (const juce::String& arg) { return arg == "--json" || arg.startsWith ("--json="); }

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
    juce::StringArray commandNames;
    for (const auto& command : commandTable())
        commandNames.add (command.name);
    const auto unknown = [&] (const juce::String& given) {
        return reporter->usageError ("unknown command: " + given + "; the commands are "
                                     + commandNames.joinIntoString (", "));
    };
    const bool helpWanted = name == "--help" || name == "-h" || name == "help";
    const bool versionWanted = name == "--version" || name == "-V";
    // Standard output with --json holds JSON only, and help and the version are text.
    if ((helpWanted || versionWanted) && wantsJson (argv))
        return reporter->usageError (name + " prints text: run it without --json");
    if (name == "help" && ! args.isEmpty())
    {
        // Every name is checked before any help is printed.
        for (const auto& wanted : args)
            if (wanted != "help" && findCommand (wanted) == nullptr)
                return unknown (wanted);
        for (int i = 0; i < args.size(); ++i)
            out << (i == 0 ? "" : "\n") << (args[i] == "help" ? mainHelp() : commandHelp (*findCommand (args[i])));
        return 0;
    }
    if ((helpWanted || versionWanted) && ! args.isEmpty())
        return reporter->usageError (name + " takes nothing after it: " + args.joinIntoString (" "));
    if (helpWanted)
        return (out << mainHelp()), 0;
    if (versionWanted)
        return (out << versionText()), 0;

    if (name.isEmpty() || isJsonWord (name))
        return reporter->usageError ("no command given; the commands are " + commandNames.joinIntoString (", "));
    return unknown (name);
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
