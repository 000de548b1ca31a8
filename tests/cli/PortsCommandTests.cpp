// veltro-cli ports, and what the commands say of the ports they find.
#include "EngineFixture.h"
#include "CliRun.h"
#include "ports/VirtualMidiPorts.h"

class PortsCommandTest : public EngineFixture
{
protected:
    CliRun cli (const juce::StringArray& args) { return runCli (args, folder); }
};

// A list with nothing under it says so on its header's line (the ports of a unit that is
// only an output, as a synthesizer's port is).
TEST_F (PortsCommandTest, portsSaysWhenOneOfItsListsIsEmpty)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    ports.addOutput ("Synth Out", nullptr);
    const auto run = runInProcess ({ "ports" });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out.joinIntoString ("\n"), "Outputs:\n  Synth Out\nInputs: none");
}

// Without a MIDI system every list is empty for that reason: ports says so instead of "No MIDI
// ports found.", and --json gives it as a fact of its own.
TEST_F (PortsCommandTest, portsSaysWhenThereIsNoMidiSystem)
{
    VirtualMidiPorts ports;
    ports.setAvailable (false);
    ScopedMidiPortSystem usePorts (ports);
    const auto run = runInProcess ({ "ports" });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.out.joinIntoString ("\n"),
               "no MIDI system: the ALSA sequencer is not available; load the snd-seq module");

    const auto json = runInProcess ({ "ports", "--json" });
    EXPECT_EQ (json.out.joinIntoString ("\n"),
               "{\"schemaVersion\":1,\"command\":\"ports\",\"midiSystemAvailable\":false,\"outputs\":[],"
               "\"inputs\":[]}");

    // With the system there and nothing plugged in, the old words.
    ports.setAvailable (true);
    EXPECT_EQ (runInProcess ({ "ports" }).out.joinIntoString ("\n"), "No MIDI ports found.");
}

// Without a MIDI system, send and monitor find no port for that reason, and say so where they
// would list the ports: no unit plugged in would help.
TEST_F (PortsCommandTest, sendAndMonitorSayThereIsNoMidiSystemWhereTheyListNoPorts)
{
    VirtualMidiPorts ports;
    ports.setAvailable (false);
    ScopedMidiPortSystem usePorts (ports);
    const juce::String why (" (no MIDI system: the ALSA sequencer is not available; load the snd-seq module).");
    const std::pair<juce::StringArray, const char*> cases[] = {
        { { "send", "--port", "tevrak" }, "No MIDI port named \"tevrak\". There are no MIDI output ports" },
        { { "monitor" }, "No controller input port. There are no MIDI input ports" },
        { { "monitor", "--port", "tevrak" }, "No MIDI port named \"tevrak\". There are no MIDI input ports" },
    };
    for (const auto& [args, start] : cases)
    {
        const auto run = runInProcess (args);
        EXPECT_EQ (run.exitCode, 1) << args.joinIntoString (" ");
        EXPECT_TRUE (run.err.contains (start + why)) << args.joinIntoString (" ") << "\n" << run.err;
    }
}

// A list that is empty says which kind of port is missing: an output alone (a synthesizer's)
// is no input for monitor, and an input alone no output for send.
TEST_F (PortsCommandTest, aCommandThatFindsNoPortOfItsKindSaysWhichKindIsMissing)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    ports.addOutput ("Synth Out", nullptr);
    const auto monitor = runInProcess ({ "monitor" });
    EXPECT_EQ (monitor.exitCode, 1);
    EXPECT_TRUE (monitor.err.contains ("No controller input port. There are no MIDI input ports.")) << monitor.err;

    VirtualMidiPorts inputOnly;
    ScopedMidiPortSystem useInputOnly (inputOnly);
    inputOnly.addInput ("Drum Pads");
    const auto send = runInProcess ({ "send", "--port", "drum" });
    EXPECT_EQ (send.exitCode, 1);
    EXPECT_TRUE (send.err.contains ("No MIDI port named \"drum\". There are no MIDI output ports.")) << send.err;
}

// A unit waiting in upgrade mode, found by send or monitor: both name the commands that finish
// the job, as upgrade does, for the model given, rehearsing the unit as it was left; with
// --json the first of them on its own.
TEST_F (PortsCommandTest, sendAndMonitorNameTheCommandsThatFinishAUnitWaitingInUpgradeMode)
{
    const juce::String commands ("Write the firmware into it with:\n"
                                 "  veltro-cli upgrade --recover --model 8 --server --emulate upgrade\n"
                                 "or let it leave upgrade mode with:\n"
                                 "  veltro-cli upgrade --leave-upgrade-mode --emulate upgrade\n");
    for (const auto& command : { "send", "monitor" })
    {
        const auto waiting = cli ({ command, "--emulate", "upgrade", "--model", "8" });
        EXPECT_EQ (waiting.exitCode, 1) << command;
        EXPECT_TRUE (waiting.err.contains (commands)) << command << "\n" << waiting.err;
        const auto json = cli ({ command, "--emulate", "upgrade", "--model", "8", "--json" });
        EXPECT_TRUE (json.out.joinIntoString ("\n").contains (
            "\"recoverCommand\":\"veltro-cli upgrade --recover --model 8 --server --emulate upgrade\""))
            << command << "\n"
            << json.out.joinIntoString ("\n");
    }
}
