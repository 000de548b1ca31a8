// veltro-cli: the mapping engine and the port code of Tevrak X Veltro, without a window.

#include "model/Corvex.h"
#include "model/FunctionLabels.h"
#include "base/KeyboardModels.h"
#include "base/Version.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "device/MappingTransmission.h"
#include "Arguments.h"
#include "DecodeCommand.h"
#include "DescribeCommand.h"
#include "base/BoundedFile.h"
#include "FirmwareDump.h"
#include "PortNames.h"
#include "Rehearsal.h"
#include "ports/RecordingFile.h"
#include "ports/RecordingMidiPorts.h"
#include "emulator/ReplayedUnit.h"
#include "MonitorCommand.h"
#include "JsonOutput.h"
#include "UpgradeCommand.h"
#include "ScriptCommand.h"
#include "base/Utf8.h"
#include "base/PrintableText.h"
#include "upgrader/FirmwareServer.h"
#include <unistd.h>
#include <alsa/asoundlib.h>
#include <iostream>
#include <sstream>
#include <optional>

namespace
{
// The engine as the program starts it, with the model, the mode and the file applied.
juce::Result prepareEngine (const Options& options)
{
    auto* engine = Corvex::getInstance();
    engine->setProductId (options.productId);
    engine->setCurrentMode (options.modeIndex);
    if (options.file == juce::File())
        return juce::Result::ok();
    return loadMappingExplained (options.file);
}

// With --json, standard output holds JSON only, errors included.
bool jsonOutput = false;
juce::String runningCommand;

// A usage error: one line, and where the help is.
int usageError (const juce::String& commandName, const juce::String& error)
{
    if (jsonOutput)
        return JsonOutput::print (JsonOutput::error (commandName, 2, error), std::cout), 2;
    std::cerr << "veltro-cli: " << printableLines (error) << "\n"
              << "Run 'veltro-cli " << (commandName.isEmpty() ? juce::String ("--help") : commandName + " --help")
              << "'.\n";
    return 2;
}

int fail (const juce::Result& result)
{
    if (jsonOutput)
        return JsonOutput::print (JsonOutput::error (runningCommand, 1, result.getErrorMessage()), std::cout), 1;
    // Messages name ports and files from outside: nothing in them may act on the terminal.
    std::cerr << "veltro-cli: " << printableLines (result.getErrorMessage()) << "\n";
    return 1;
}

// After prepareEngine: a file of another mode than --mode names would silently win over it.
juce::String modeConflict (const Options& options)
{
    const int loaded = Corvex::getInstance()->getCurrentMode();
    if (! options.modeGiven || options.file == juce::File() || loaded == options.modeIndex)
        return {};
    const auto named = [] (int mode) { return "mode " + juce::String (mode + 1) + " (" + dawModeName (mode) + ")"; };
    return options.file.getFullPathName() + " is a mapping of " + named (loaded) + ", but --mode names "
           + named (options.modeIndex);
}

// Standard input, read with the same cap as a file: never more than the limit and one byte.
// False when it holds more than maxBytes.
bool readStandardInput (juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    std::vector<char> buffer ((size_t) maxBytes + 1);
    std::cin.read (buffer.data(), (std::streamsize) buffer.size());
    bytes.append (buffer.data(), (size_t) std::cin.gcount());
    return (juce::int64) bytes.getSize() <= maxBytes;
}

int runDump (const Options& options)
{
    if (auto loaded = prepareEngine (options); loaded.failed())
        return fail (loaded);
    if (const auto conflict = modeConflict (options); conflict.isNotEmpty())
        return usageError ("dump", conflict);
    std::vector<Wire::Bytes> messages;
    if (auto sent = dumpCurrentMapping (messages); sent.failed())
        return fail (sent);

    if (options.json)
    {
        auto document = JsonOutput::document ("dump");
        document->setProperty ("product", JsonOutput::product (options.productId));
        document->setProperty ("mode", JsonOutput::mode (Corvex::getInstance()->getCurrentMode()));
        juce::Array<juce::var> list;
        for (const auto& message : messages)
            list.add (JsonOutput::bytes (message.data(), message.size()));
        document->setProperty ("messages", list);
        return JsonOutput::print (document.get(), std::cout), 0;
    }
    for (const auto& message : messages)
        std::cout << MappingMessages::toHex (message) << "\n";
    return 0;
}

int runScriptCommand (const Options& options)
{
    constexpr juce::int64 maxScriptBytes = 1024 * 1024;
    juce::MemoryBlock bytes;
    juce::String name = "-e";
    if (options.expressionGiven)
    {
        bytes.append (options.expression.toRawUTF8(), options.expression.getNumBytesAsUTF8());
    }
    else if (options.standardInput)
    {
        name = "standard input";
        if (! readStandardInput (maxScriptBytes, bytes))
            return fail (juce::Result::fail (name + ": over 1 MiB"));
    }
    else if (options.file != juce::File())
    {
        name = printableText (options.file.getFullPathName());
        if (! BoundedFile::read (options.file, maxScriptBytes, bytes))
            return fail (juce::Result::fail (name + ": cannot be read (missing, not a plain file or over 1 MiB)"));
    }
    else
    {
        return usageError ("script", "script needs a FILE, - for standard input, or -e EXPR");
    }
    if (! isValidUtf8 (static_cast<const char*> (bytes.getData()), bytes.getSize()))
        return fail (juce::Result::fail (name + ": not UTF-8 text"));

    const std::string_view source (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (auto ran = runScript (source, options.expressionGiven, std::cout); ran.failed())
        return fail (juce::Result::fail (name + ": " + ran.getErrorMessage()));
    return 0;
}

int runSend (const Options& options)
{
    if (options.portName.isEmpty())
        return usageError ("send", "send needs --port NAME");

    juce::String reason;
    const auto outputs = MidiPortSystem::current().getOutputNames();
    const int port = matchPortName (outputs, options.portName, reason);
    if (port < 0)
        return fail (juce::Result::fail (reason));
    if (auto loaded = prepareEngine (options); loaded.failed())
        return fail (loaded);
    if (const auto conflict = modeConflict (options); conflict.isNotEmpty())
        return usageError ("send", conflict);

    if (options.json)
    {
        auto sending = JsonOutput::document ("send");
        sending->setProperty ("event", "sending");
        sending->setProperty ("port", outputs[port]);
        JsonOutput::print (sending.get(), std::cout);
    }
    auto* engine = Corvex::getInstance();
    engine->setDeviceName (outputs[port]);
    if (auto sent = engine->sendMapping(); sent.failed())
        return fail (sent);

    if (options.json)
    {
        auto done = JsonOutput::document ("send");
        done->setProperty ("event", "result");
        done->setProperty ("ok", true);
        done->setProperty ("product", JsonOutput::product (options.productId));
        done->setProperty ("mode", JsonOutput::mode (Corvex::getInstance()->getCurrentMode()));
        return JsonOutput::print (done.get(), std::cout), 0;
    }
    std::cout << "Done!\n";
    return 0;
}

int runFirmwareDump (const Options& options)
{
    if (options.file == juce::File())
        return usageError ("firmware-dump", "firmware-dump needs a firmware file");

    juce::StringArray messages;
    if (auto result = dumpFirmwareTransfer (options.file, options.productId, messages); result.failed())
        return fail (result);

    if (options.json)
    {
        auto document = JsonOutput::document ("firmware-dump");
        document->setProperty ("product", JsonOutput::product (options.productId));
        juce::Array<juce::var> bytes;
        for (const auto& message : messages)
            bytes.add (JsonOutput::bytesFromHex (message));
        document->setProperty ("messages", bytes);
        return JsonOutput::print (document.get(), std::cout), 0;
    }
    for (const auto& message : messages)
        std::cout << message << "\n";
    return 0;
}

int runUpgradeCommand (const Options& options)
{
    if (options.leaveUpgradeMode)
    {
        if (options.fromServer || options.file != juce::File() || options.recover || options.portName.isNotEmpty())
            return usageError ("upgrade", "--leave-upgrade-mode takes no other option");
    }
    else if (options.fromServer == (options.file != juce::File()))
    {
        return usageError ("upgrade", "name a firmware file with --file, or take it from the server with --server");
    }
    if (options.version.isNotEmpty() && ! options.fromServer)
        return usageError ("upgrade", "--version goes with --server");
    if (options.recover && ! options.modelGiven)
        return usageError ("upgrade", "--recover needs --model: the waiting unit cannot say which model it is");

    UpgradeRequest request;
    request.productId = options.productId;
    request.portName = options.portName;
    request.firmwareFile = options.file;
    request.fromServer = options.fromServer;
    request.assumeYes = options.assumeYes;
    request.version = options.version;
    request.recover = options.recover;
    request.leaveUpgradeMode = options.leaveUpgradeMode;
    request.force = options.force;
    request.serverUrl = options.serverUrl;
    request.interactive = isatty (STDOUT_FILENO) && isatty (STDIN_FILENO) && ! options.json;
    if (! options.json)
        return runUpgrade (request, std::cout, std::cerr, std::cin);

    // JSON: the events as they come, one a line, and the result last; the text goes to
    // standard error, and what went wrong is the error's message too.
    if (! options.assumeYes)
        return usageError ("upgrade", "--json needs --yes: nothing can be asked");
    request.onEvent = [] (const juce::String& event, const juce::NamedValueSet& details) {
        auto line = JsonOutput::document ("upgrade");
        line->setProperty ("event", event);
        for (const auto& detail : details)
            line->setProperty (detail.name, detail.value);
        JsonOutput::print (line.get(), std::cout);
    };
    std::ostringstream problems;
    const int exitCode = runUpgrade (request, std::cerr, problems, std::cin);
    std::cerr << problems.str();
    if (exitCode == 0)
    {
        auto result = JsonOutput::document ("upgrade");
        result->setProperty ("event", "result");
        result->setProperty ("ok", true);
        result->setProperty ("product", JsonOutput::product (options.productId));
        return JsonOutput::print (result.get(), std::cout), 0;
    }
    const auto message = juce::String (problems.str()).trim();
    JsonOutput::print (JsonOutput::error ("upgrade", exitCode, message.isEmpty() ? "The upgrade failed" : message),
                       std::cout);
    return exitCode;
}

int runDecodeCommand (const Options& options)
{
    juce::MemoryBlock text;
    if (options.standardInput || options.file == juce::File())
    {
        if (! readStandardInput (maxDecodeInputBytes, text))
            return fail (juce::Result::fail ("The input is over 1 MiB: not a mapping transfer"));
    }
    else if (! BoundedFile::read (options.file, maxDecodeInputBytes, text))
    {
        return fail (juce::Result::fail ("Could not read " + printableText (options.file.getFullPathName())
                                         + " (missing, not a plain file or over 1 MiB)"));
    }
    return runDecode (text, options.json, std::cout);
}

int runDescribeCommand (const Options& options)
{
    if (options.file == juce::File() || options.standardInput)
        return usageError ("describe", "describe needs a mapping file");
    if (auto loaded = prepareEngine (options); loaded.failed())
        return fail (loaded);
    describeCurrentMapping (options.file, options.json, std::cout);
    return 0;
}

int runCatalogueCommand (const Options& options)
{
    return runCatalogue (options.productId, options.serverUrl, options.json, std::cout, std::cerr);
}

int runPorts (const Options& options)
{
    auto& ports = MidiPortSystem::current();
    const auto outputs = ports.getOutputNames(), inputs = ports.getInputNames();
    if (options.json)
    {
        auto document = JsonOutput::document ("ports");
        document->setProperty ("outputs", juce::Array<juce::var> (outputs.strings.begin(), outputs.size()));
        document->setProperty ("inputs", juce::Array<juce::var> (inputs.strings.begin(), inputs.size()));
        return JsonOutput::print (document.get(), std::cout), 0;
    }
    if (outputs.isEmpty() && inputs.isEmpty())
        return (std::cout << "No MIDI ports found.\n"), 0;

    std::cout << "Outputs:\n";
    for (const auto& name : outputs)
        std::cout << "  " << printableText (name) << "\n";
    std::cout << "Inputs:\n";
    for (const auto& name : inputs)
        std::cout << "  " << printableText (name) << "\n";
    return 0;
}

// The rehearsal under way, for the monitor's --play, and the recording played back.
Rehearsal* activeRehearsal = nullptr;
ReplayedUnit* activeReplay = nullptr;

int runMonitorCommand (const Options& options)
{
    if (options.play && (activeRehearsal == nullptr || options.emulate != "normal"))
        return usageError ("monitor", "--play goes with --emulate normal");
    Options mappingOptions (options);
    mappingOptions.file = options.mapping;
    if (auto loaded = prepareEngine (mappingOptions); loaded.failed())
        return fail (loaded);

    MonitorRequest request;
    request.portName = options.portName;
    request.named = options.mapping != juce::File() || options.play;
    request.json = options.json;
    request.count = options.count;
    request.seconds = options.seconds;
    if (activeReplay != nullptr)
        request.sourceIsOver = [] { return activeReplay->isOver(); };
    if (options.play)
    {
        request.play = [] {
            auto& unit = activeRehearsal->unit;
            auto* engine = Corvex::getInstance();
            engine->setDeviceName (unit.getPortName());
            if (engine->sendMapping().failed())
                return std::vector<PlayedControl>();
            return unit.playControls();
        };
    }
    return runMonitor (request, std::cout, std::cerr);
}

// What each command of the table runs.
struct Runner
{
    const char* name;
    int (*run) (const Options&);
};

const Runner runners[] = {
    { "dump", runDump },
    { "describe", runDescribeCommand },
    { "send", runSend },
    { "ports", runPorts },
    { "firmware-dump", runFirmwareDump },
    { "upgrade", runUpgradeCommand },
    { "decode", runDecodeCommand },
    { "catalogue", runCatalogueCommand },
    { "monitor", runMonitorCommand },
    { "script", runScriptCommand },
};

// --record's file, checked before any unit is set up: 0, or the exit code of its refusal.
int openRecording (const Options& options, std::unique_ptr<RecordingFile::Writer>& file)
{
    if (options.record == juce::File())
        return 0;
    // The command's own files are never written over, however their paths are spelt.
    for (const auto& input : { options.file, options.mapping, options.replay })
        if (input != juce::File() && RecordingFile::sameFile (options.record, input))
            return usageError (runningCommand, options.record.getFullPathName()
                                                   + ": --record names a file the command reads ("
                                                   + input.getFullPathName() + ")");
    if (auto opened = RecordingFile::open (options.record, file); opened.failed())
        return fail (opened);
    return 0;
}

// Runs the command, with its exchange with the ports written to --record's file.
int recorded (const Runner& runner, const Options& options, const juce::StringArray& args,
              std::unique_ptr<RecordingFile::Writer> file)
{
    if (file == nullptr)
        return runner.run (options);
    auto& ports = MidiPortSystem::current();
    RecordingMidiPorts recording (ports, std::move (file),
                                  { { "program", veltroVersion() },
                                    { "command", runner.name },
                                    { "arguments", juce::Array<juce::var> (args.strings.begin(), args.size()) } });
    if (recording.getStatus().failed())
        return fail (juce::Result::fail (printableText (options.record.getFullPathName()) + ": cannot be written"));
    MidiPortSystem::setCurrent (&recording);
    const int exitCode = runner.run (options);
    MidiPortSystem::setCurrent (&ports);
    if (recording.getStatus().failed())
        return fail (juce::Result::fail (printableText (options.record.getFullPathName())
                                         + ": the recording could not be written whole"));
    return exitCode;
}

// Runs the command against a recording played back; it fails where the program departs from it.
int replayed (const Runner& runner, const Options& options, const juce::StringArray& args,
              std::unique_ptr<RecordingFile::Writer> file)
{
    VirtualMidiPorts ports;
    auto loaded = juce::Result::ok();
    // A monitor only listens: --play, which sends, goes with --emulate normal alone.
    const bool listening = juce::String (runner.name) == "monitor";
    ReplayedUnit unit (ports, options.replay, ! listening, loaded);
    if (loaded.failed())
        return fail (loaded);
    activeReplay = &unit;
    const juce::ScopeGuard forget { [] { activeReplay = nullptr; } };
    ScopedMidiPortSystem usePorts (ports);
    Options replaying (options);
    if (replaying.portName.isEmpty() && juce::String (runner.name) == "send")
        replaying.portName = ports.getOutputNames()[0]; // the recorded unit's, as a rehearsal takes its own
    const int exitCode = recorded (runner, replaying, args, std::move (file));
    if (const auto replay = unit.finish(); replay.failed())
        return fail (juce::Result::fail ("replay: " + replay.getErrorMessage()));
    auto& out = jsonOutput ? std::cerr : std::cout;
    if (listening)
        out << "replay: all " << unit.getPlayed() << " recorded messages were played\n";
    else
        out << "replay: all " << unit.getMatched() << " recorded messages were sent as recorded\n";
    return exitCode;
}

int runCommand (const CommandSpec& command, const juce::StringArray& args)
{
    Options options;
    juce::String error;
    runningCommand = command.name;
    jsonOutput = args.contains ("--json");
    if (! parseArguments (args, command, options, error))
        return usageError (command.name, error);
    if (options.help)
        return (std::cout << commandHelp (command)), 0;

    const auto* runner = std::find_if (std::begin (runners), std::end (runners),
                                       [&] (const Runner& r) { return juce::String (r.name) == command.name; });
    jassert (runner != std::end (runners));
    std::unique_ptr<RecordingFile::Writer> recording;
    if (const int refused = openRecording (options, recording); refused != 0)
        return refused;
    if (options.emulate.isEmpty())
        return recorded (*runner, options, args, std::move (recording));

    if (options.replay != juce::File())
        return replayed (*runner, options, args, std::move (recording));

    Rehearsal rehearsal (options);
    activeRehearsal = &rehearsal;
    const juce::ScopeGuard forget { [] { activeRehearsal = nullptr; } };
    if (options.portName.isEmpty() && juce::String (command.name) == "send")
        options.portName = rehearsal.unit.getPortName();
    const int exitCode = recorded (*runner, options, args, std::move (recording));
    // Standard output holds only the command's JSON: the rehearsal's line is a diagnostic then.
    rehearsal.report (command.name, exitCode, jsonOutput ? std::cerr : std::cout);
    return exitCode;
}

int run (const juce::StringArray& argv)
{
    const auto name = argv[0];
    juce::StringArray args (argv);
    args.remove (0);

    if (const auto* command = findCommand (name))
        return runCommand (*command, args);

    if (name == "help" && args.size() == 1)
    {
        if (const auto* command = findCommand (args[0]))
            return (std::cout << commandHelp (*command)), 0;
        return usageError ({}, "unknown command: " + args[0]);
    }
    if ((name == "--help" || name == "-h" || name == "help") && args.isEmpty())
        return (std::cout << mainHelp()), 0;
    if ((name == "--version" || name == "-V") && args.isEmpty())
        return (std::cout << "veltro-cli " << veltroVersion() << "\n"), 0;

    return usageError ({}, name.isEmpty() ? juce::String ("no command given") : "unknown command: " + name);
}
} // namespace

// The ALSA library prints its own errors (no sequencer on the machine, for one) on the
// terminal; the tool reports what matters itself.
void silentAlsaErrors (const char*, int, const char*, int, const char*, ...) {}

int main (int argc, char* argv[])
{
    snd_lib_error_set_handler (silentAlsaErrors);
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    if (! argumentsFromUtf8 (argc, argv, args))
        return usageError ({}, "arguments must be valid UTF-8");

    // The engine writes a settings file when it goes; the tool keeps it away from the program's.
    juce::TemporaryFile settingsFolder;
    MappingTransmission::installInEngine();
    FunctionLabels::fillWritableTables();
    Corvex::setSettingsFolder (settingsFolder.getFile());

    int exitCode = run (args);
    // What a command prints is its result: output that never arrived (a full disk, a closed
    // pipe) is a failure, not a success. A send or an upgrade has done its work on the unit
    // by then, and keeps its code.
    const bool unitWasWritten = args[0] == "send" || args[0] == "upgrade";
    if (! std::cout.flush() && exitCode == 0 && ! unitWasWritten)
    {
        std::cerr << "veltro-cli: standard output could not be written\n";
        exitCode = 1;
    }

    Corvex::deleteInstance();
    settingsFolder.getFile().deleteRecursively();
    return exitCode;
}
