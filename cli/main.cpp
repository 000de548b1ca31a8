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
#include "UpgradeCommand.h"
#include "upgrader/FirmwareServer.h"
#include <unistd.h>
#include <alsa/asoundlib.h>
#include <zlib.h>
#include <iostream>
#include <optional>

namespace
{
const char* const dumpUsage = R"(usage: veltro-cli dump [--model {models}] [--mode NAME|INDEX] [FILE.veltro]

Starts from the factory mapping (Tevrak 3, mode Cubase), applies the model and the
mode, loads FILE as the editor's Load does, and prints every MIDI message that
sending would put on the port: one message per line, upper-case hex bytes.
NAME is a host name such as "Pro Tools"; INDEX is 0..10.
)";

const char* const describeUsage = R"(usage: veltro-cli describe [--model {models}] [--json] FILE.veltro

Loads FILE as the editor's Load does and prints, for every control the editor's panel
shows, in the panel's order, what it sends as the editor's boxes show it in the file's
mode: message type, channel and value with its name, and the curve, octave,
transposition, sustain or turning direction where the control has them ("-" where a box
shows nothing). --json prints the same as one JSON object.
)";

const char* const sendUsage =
    R"(usage: veltro-cli send --port NAME [--model {models}] [--mode NAME|INDEX] [--emulate normal|upgrade] [FILE.veltro]

Sends the mapping, prepared as for dump, to the MIDI output port NAME and prints
"Done!" or the reason it failed.
)";

const char* const firmwareDumpUsage = R"(usage: veltro-cli firmware-dump [--model {models}] FILE.bin

Runs the upgrade wizard's firmware transfer (connect, erase, write, reset) for the
model's product against an emulated unit that answers every command at once, and
prints every MIDI message the unit received: one message per line, upper-case hex
bytes. The pauses between messages are skipped; the bytes are the same. A file the
transfer refuses prints the reason on standard error, with exit code 1.
)";

const char* const upgradeUsage =
    R"(usage: veltro-cli upgrade [--port NAME] [--file FILE.bin | --server [--version V]] [--model {models}]
                          [--server-url URL] [--yes] [--force] [--emulate normal|upgrade]
       veltro-cli upgrade --recover --model {models} (--file FILE.bin | --server [--version V]) [--yes] [--force]
       veltro-cli upgrade --leave-upgrade-mode

Runs the upgrade wizard's steps without dialogs: checks the firmware (FILE, or the
version V, by default the newest, downloaded whole from the firmware server) before any
unit is touched, finds the unit (the only one of the model, or the one on port NAME as
"veltro-cli ports" prints it), asks it into upgrade mode, opens its upgrade port and
writes the firmware. Refuses when no unit or more than one unit matches. --yes answers
the wizard's questions (the launch warning among them) with yes.

A unit left waiting in upgrade mode (a transfer cut short, a power cut) is written with
--recover, taken as the model named, or let go with --leave-upgrade-mode.

Exit codes: 0 the firmware was written, 1 failed with the unit in normal mode, 2 usage,
3 a unit is left waiting in upgrade mode.
)";

const char* const decodeUsage = R"(usage: veltro-cli decode [FILE|-]

Reads MIDI messages as "veltro-cli dump" prints them (one per line, hex bytes) from FILE
or standard input and prints what the controller takes from them: the product and the
mode, the keyboard header, the four pedal and wheel records and the 25 User Defined
records, then every departure from the protocol with its line. Exits 0 only for one
complete, valid mapping transfer: "veltro-cli dump | veltro-cli decode" does.
)";

const char* const catalogueUsage = R"(usage: veltro-cli catalogue [--model {models}] [--server-url URL]

Lists the firmware versions the server offers for the model, one per line: the name
and version as the wizard shows them, a tab, and the download address.
)";

const char* const portsUsage = R"(usage: veltro-cli ports [--emulate normal|upgrade [--model {models}]]

Lists the MIDI output ports, then the MIDI input ports, one name per line.
)";

// Told under each command that takes --emulate.
const char* const emulateHelp =
    R"(
--emulate normal|upgrade rehearses the command without the controller: one emulated unit
of --model (default 3), in normal mode or already in upgrade mode, stands in for the
system's MIDI ports; the command runs exactly as it would on hardware, and its last line
says what the unit now holds.
)";

// The engine as the program starts it, with the model, the mode and the file applied.
juce::Result prepareEngine (const Options& options)
{
    auto* engine = Corvex::getInstance();
    engine->setProductId (options.productId);
    engine->setCurrentMode (options.modeIndex);
    if (options.file != juce::File())
        return engine->loadMapping (options.file);
    return juce::Result::ok();
}

// A usage text with the facts it names filled in from their tables.
juce::String usageText (const juce::String& usage) { return usage.replace ("{models}", keyboardModelNumbers ("|")); }

int usageError (const juce::String& usage, const juce::String& error)
{
    if (error.isNotEmpty())
        std::cerr << "veltro-cli: " << error << "\n";
    std::cerr << usageText (usage);
    return 2;
}

int fail (const juce::Result& result)
{
    std::cerr << result.getErrorMessage() << "\n";
    return 1;
}

// Parses a command's arguments; an exit code when the command should stop here.
std::optional<int> parseCommand (const juce::StringArray& args, int allowed, const char* usage, Options& options)
{
    juce::String error;
    if (! parseArguments (args, allowed, options, error))
        return usageError (usage, error);
    if (options.help)
        return (std::cout << usageText (usage) << ((allowed & allowEmulate) != 0 ? emulateHelp : "")), 0;
    return {};
}

juce::Result prepareAndSend (const Options& options, const juce::String& portName)
{
    if (auto loaded = prepareEngine (options); loaded.failed())
        return loaded;

    auto* engine = Corvex::getInstance();
    engine->setDeviceName (portName);
    return engine->sendMapping();
}

int runDump (const Options& options)
{
    // The real send path, into an emulated unit, so what is printed is what went out.
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, "Tevrak X dump");
    ScopedMidiPortSystem useEmulatedPorts (ports);

    if (auto sent = prepareAndSend (options, unit.getPortName()); sent.failed())
        return fail (sent);

    for (const auto& message : unit.getReceived())
        std::cout << MappingMessages::toHex (message.bytes) << "\n";
    return 0;
}

int runSend (const Options& options)
{
    if (options.portName.isEmpty())
        return usageError (sendUsage, "send needs --port NAME");

    if (auto sent = prepareAndSend (options, options.portName); sent.failed())
        return fail (sent);

    std::cout << "Done!\n";
    return 0;
}

int runFirmwareDump (const Options& options)
{
    if (options.file == juce::File())
        return usageError (firmwareDumpUsage, "firmware-dump needs a firmware file");

    juce::StringArray messages;
    if (auto result = dumpFirmwareTransfer (options.file, options.productId, messages); result.failed())
        return fail (result);

    for (const auto& message : messages)
        std::cout << message << "\n";
    return 0;
}

int runUpgradeCommand (const Options& options)
{
    if (options.leaveUpgradeMode)
    {
        if (options.fromServer || options.file != juce::File() || options.recover || options.portName.isNotEmpty())
            return usageError (upgradeUsage, "--leave-upgrade-mode takes no other option");
    }
    else if (options.fromServer == (options.file != juce::File()))
    {
        return usageError (upgradeUsage, "name a firmware file with --file, or take it from the server with --server");
    }
    if (options.version.isNotEmpty() && ! options.fromServer)
        return usageError (upgradeUsage, "--version goes with --server");
    if (options.recover && ! options.modelGiven)
        return usageError (upgradeUsage, "--recover needs --model: the waiting unit cannot say which model it is");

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
    request.interactive = isatty (STDOUT_FILENO) && isatty (STDIN_FILENO);
    return runUpgrade (request, std::cout, std::cerr, std::cin);
}

int runDecodeCommand (const Options& options)
{
    juce::MemoryBlock text;
    if (options.standardInput || options.file == juce::File())
    {
        // Read with the same cap as a file: never more than the limit and one byte.
        std::vector<char> buffer ((size_t) maxDecodeInputBytes + 1);
        std::cin.read (buffer.data(), (std::streamsize) buffer.size());
        text.append (buffer.data(), (size_t) std::cin.gcount());
        if ((juce::int64) text.getSize() > maxDecodeInputBytes)
            return fail (juce::Result::fail ("The input is over 1 MiB: not a mapping transfer"));
    }
    else if (! BoundedFile::read (options.file, maxDecodeInputBytes, text))
    {
        return fail (juce::Result::fail ("Could not read " + options.file.getFullPathName()
                                         + " (missing, not a plain file or over 1 MiB)"));
    }
    return runDecode (text, std::cout);
}

int runDescribeCommand (const Options& options)
{
    if (options.file == juce::File() || options.standardInput)
        return usageError (describeUsage, "describe needs a mapping file");
    if (auto loaded = prepareEngine (options); loaded.failed())
        return fail (loaded);
    describeCurrentMapping (options.file, options.json, std::cout);
    return 0;
}

int runCatalogueCommand (const Options& options) { return runCatalogue (options.productId, std::cout, std::cerr); }

int runPorts (const Options&)
{
    auto& ports = MidiPortSystem::current();
    const auto outputs = ports.getOutputNames(), inputs = ports.getInputNames();
    if (outputs.isEmpty() && inputs.isEmpty())
        return (std::cout << "No MIDI ports found.\n"), 0;

    std::cout << "Outputs:\n";
    for (const auto& name : outputs)
        std::cout << "  " << name << "\n";
    std::cout << "Inputs:\n";
    for (const auto& name : inputs)
        std::cout << "  " << name << "\n";
    return 0;
}

juce::String crc32Of (const juce::uint8* data, size_t size)
{
    const auto crc = crc32 (0L, data, (uInt) size);
    return juce::String::toHexString ((juce::int64) crc).paddedLeft ('0', 8).toUpperCase();
}

// A rehearsal: the command runs exactly as on hardware, pacing included, against one
// emulated unit of the model, and then says what the unit holds.
struct Rehearsal
{
    explicit Rehearsal (const Options& options)
        : unit (ports, keyboardModels[(size_t) keyboardModelIndexOfProduct (options.productId)].portName,
                options.productId)
    {
        if (options.emulate == "upgrade")
            unit.switchToUpgradeMode();
    }

    void report (const juce::String& command, int exitCode)
    {
        using Mode = EmulatedTevrakUnit::Mode;
        // A unit told to reset comes back under its normal name a moment later.
        for (int i = 0; i < 100 && exitCode == 0 && command == "upgrade" && unit.getMode() != Mode::normal; ++i)
            juce::Thread::sleep (20);

        juce::String line ("emulated unit: ");
        line << (unit.getMode() == Mode::normal ? "normal mode" : "upgrade mode");
        if (command == "upgrade")
        {
            const auto image = unit.getFirmwareImage();
            line << ", firmware "
                 << (image.empty()
                         ? juce::String ("none")
                         : juce::String ((int) image.size()) + " bytes, crc32 " + crc32Of (image.data(), image.size()));
        }
        else if (command == "send")
        {
            const auto transfers = unit.getTransfers();
            if (transfers.empty())
                line << ", mapping none";
            else
                line << ", mapping product " << transfers.back().productId << " mode " << transfers.back().modeNumber
                     << ", crc32 " << crc32Of (transfers.back().data.data(), transfers.back().data.size());
        }
        else
        {
            return;
        }
        std::cout << line << "\n";
    }

    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit;
    ScopedMidiPortSystem useEmulatedPorts { ports };
};

// Every command: its name, what it does, its options and its help.
struct Command
{
    const char* name;
    const char* summary;
    const char* usage;
    int allowed;
    int (*run) (const Options&);
};

const Command commands[] = {
    { "dump", "print the exact MIDI messages that sending the mapping puts on the port", dumpUsage,
      allowModel | allowMode | allowFile, runDump },
    { "describe", "print what each control of a mapping file sends, as the editor shows it", describeUsage,
      allowModel | allowFile | allowJson, runDescribeCommand },
    { "send", "send the mapping to a MIDI output port", sendUsage,
      allowModel | allowMode | allowPort | allowFile | allowEmulate, runSend },
    { "ports", "list MIDI output and input ports", portsUsage, allowEmulate | allowModel, runPorts },
    { "firmware-dump", "print the exact MIDI messages a firmware upgrade writes to a unit", firmwareDumpUsage,
      allowModel | allowFile, runFirmwareDump },
    { "upgrade", "write new firmware into the connected unit", upgradeUsage,
      allowModel | allowPort | allowUpgrade | allowServerUrl | allowEmulate, runUpgradeCommand },
    { "decode", "print what the controller takes from a stream in dump's format", decodeUsage, allowFile,
      runDecodeCommand },
    { "catalogue", "list the firmware versions the server offers for a model", catalogueUsage,
      allowModel | allowServerUrl, runCatalogueCommand },
};

juce::String mainUsage()
{
    juce::String text ("usage: veltro-cli COMMAND [OPTIONS]\n\nCommands:\n");
    for (const auto& command : commands)
    {
        const juce::String name (command.name);
        // Names that do not fit the column go on a line of their own.
        text << "  " << (name.length() < 8 ? name.paddedRight (' ', 8) : name + "\n          ") << command.summary
             << "\n";
    }
    return text
           + "\nRun \"veltro-cli COMMAND --help\" for the options of a command.\n"
             "Run \"veltro-cli --version\" for the version.\n";
}

int run (const juce::StringArray& argv)
{
    const auto name = argv[0];
    juce::StringArray args (argv);
    args.remove (0);

    for (const auto& command : commands)
    {
        if (name == command.name)
        {
            Options options;
            if (auto exitCode = parseCommand (args, command.allowed, command.usage, options))
                return *exitCode;
            if (options.emulate.isEmpty())
                return command.run (options);

            Rehearsal rehearsal (options);
            if (options.portName.isEmpty() && juce::String (command.name) == "send")
                options.portName = rehearsal.unit.getPortName();
            const int exitCode = command.run (options);
            rehearsal.report (command.name, exitCode);
            return exitCode;
        }
    }

    if (name == "--help" || name == "-h" || name == "help")
        return (std::cout << mainUsage()), 0;
    if (name == "--version")
        return (std::cout << "veltro-cli " << veltroVersion() << "\n"), 0;

    return usageError (mainUsage(), name.isEmpty() ? juce::String ("no command given") : "unknown command: " + name);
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
        return usageError (mainUsage(), "arguments must be valid UTF-8");

    // The engine writes a settings file when it goes; the tool keeps it away from the program's.
    juce::TemporaryFile settingsFolder;
    MappingTransmission::installInEngine();
    FunctionLabels::fillWritableTables();
    Corvex::setSettingsFolder (settingsFolder.getFile());

    const int exitCode = run (args);

    Corvex::deleteInstance();
    settingsFolder.getFile().deleteRecursively();
    return exitCode;
}
