// veltro-cli monitor: what a message from the controller is, which control sends it, and the
// rehearsal in which an emulated unit moves every control of a mapping it took. Expected
// values come from the MIDI specification (status bytes) and the editor's lists (names).
#include "CliRun.h"
#include "EngineFixture.h"
#include "cli/MonitorCommand.h"
#include "cli/MonitorMessages.h"
#include "cli/Reporter.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "model/MappingFile.h"
#include <sstream>

TEST (MonitorMessages, eachMessageIsDescribedWithItsChannelNumberAndValue)
{
    struct Case
    {
        Wire::Bytes bytes;
        const char* kind;
        int channel, number, value;
        const char* text;
    };
    const Case cases[] = {
        { { 0x90, 64, 100 }, "note-on", 1, 64, 100, "note-on    ch 1   64 E(4)  velocity 100" },
        { { 0x9F, 60, 0 }, "note-off", 16, 60, 0, "note-off   ch 16  60 C(4)  velocity 0" },
        { { 0x85, 21, 40 }, "note-off", 6, 21, 40, "note-off   ch 6   21 A(0)  velocity 40" },
        { { 0xB1, 64, 127 }, "cc", 2, 64, 127, "cc         ch 2   64 Hold Pedal #1*(GM)  value 127" },
        { { 0xC9, 5 }, "program", 10, 5, -1, "program    ch 10  5" },
        { { 0xE0, 0x00, 0x40 }, "pitch-bend", 1, -1, 8192, "pitch-bend ch 1   8192" },
        { { 0xF0, 0x1D, 0x03, 0xF7 }, "sysex", 0, -1, -1, "sysex      4 bytes" },
        { { 0xFE }, "other", 0, -1, -1, "other" },
        { { 0x40 }, "other", 0, -1, -1, "other" },
        // Messages cut short say so, instead of a velocity or value of -1.
        { { 0x90 }, "note-on", 1, -1, -1, "note-on    ch 1   a status byte alone" },
        { { 0xB3 }, "cc", 4, -1, -1, "cc         ch 4   a status byte alone" },
        { { 0xB0, 7 }, "cc", 1, 7, -1, "cc         ch 1   cut short: 2 of 3 bytes" },
        { { 0xC0 }, "program", 1, -1, -1, "program    ch 1   a status byte alone" },
    };
    for (const auto& c : cases)
    {
        const auto meaning = MonitorMessages::describe (c.bytes);
        EXPECT_EQ (meaning.kind, c.kind) << Wire::toHex (c.bytes);
        EXPECT_EQ (meaning.channel, c.channel) << Wire::toHex (c.bytes);
        EXPECT_EQ (meaning.number, c.number) << Wire::toHex (c.bytes);
        EXPECT_EQ (meaning.value, c.value) << Wire::toHex (c.bytes);
        EXPECT_EQ (MonitorMessages::text (meaning, c.bytes), c.text);
    }
}

class MonitorTest : public EngineFixture
{
protected:
    // A User Defined mapping in which every control sends a message of its own: controller
    // 20 + id on channel 2 for the buttons, the fader and the jog wheel, on channel 3 for the
    // pedals and wheels.
    juce::File distinctMapping()
    {
        juce::String controls;
        for (int id = 1; id <= 35; ++id)
            if (id != 22 && (id <= 25 || id >= 32))
                controls << "<control id=\"" << id << "\" type=\"cc\" chan=\"" << (id <= 25 ? 2 : 3) << "\" value=\""
                         << (20 + id) << "\"/>";
        const auto file = folder.getChildFile ("distinct.veltro");
        file.replaceWithText ("<map mode=\"User Defined\"><controls>" + controls + "</controls></map>");
        return file;
    }
};

TEST_F (MonitorTest, aRehearsalNamesEveryMessageAsTheControlThatSentIt)
{
    const auto run = runCli (
        { "monitor", "--emulate", "normal", "--play", "--json", "--mapping", distinctMapping().getFullPathName() },
        folder);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    juce::Array<int> moved;
    for (const auto& line : run.out)
    {
        const auto event = juce::JSON::parse (line);
        if (event["event"] != juce::var ("message"))
            continue;
        const auto* controls = event["controls"].getArray();
        ASSERT_NE (controls, nullptr) << line;
        ASSERT_EQ (controls->size(), 1) << line;
        const int id = (*controls)[0]["id"];
        if (id != ControlId::keyboard)
            moved.add (id);
        if ((int) event["channel"] > 1)
        {
            EXPECT_EQ ((int) event["number"], 20 + id) << line;
        }
    }
    // Every control with a User Defined record, and the pedals and wheels, once each.
    juce::Array<int> expected;
    for (int id = 1; id <= 35; ++id)
        if (id != 22 && (id <= 25 || id >= 32))
            expected.add (id);
    moved.sort();
    EXPECT_EQ (moved, expected);
    EXPECT_TRUE (run.out[run.out.size() - 1].contains ("\"ok\":true")) << run.out.joinIntoString ("\n");
}

// The factory Cubase mapping names the modulation wheel's message as "Mod or Master", past
// 80 columns on its line: the controls go on below, under the message.
TEST_F (MonitorTest, aLineThatWouldPassEightyColumnsPutsItsControlsUnderTheMessage)
{
    const auto run = runCli ({ "monitor", "--emulate", "normal", "--play" }, folder);
    ASSERT_EQ (run.exitCode, 0) << run.err;
    for (const auto& line : run.out)
        EXPECT_LE (line.length(), 80) << line;
    const int at = run.out.indexOf (juce::String::repeatedString (" ", 23) + "Mod or Master");
    ASSERT_GT (at, 0) << run.out.joinIntoString ("\n");
    EXPECT_TRUE (run.out[at - 1].endsWith ("1 Modulation(GM)  value 127")) << run.out[at - 1];
}

TEST_F (MonitorTest, aMessageNamedAsAnotherControlFailsTheRehearsal)
{
    ASSERT_TRUE (engine->loadMapping (distinctMapping()).wasOk());
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, defaultKeyboardModel.portName);
    ScopedMidiPortSystem usePorts (ports);

    MonitorRequest request;
    request.named = true;
    request.play = [&] {
        // Control 5 claims the message of control 6.
        const std::vector<PlayedControl> played { { 5, { { 0xB1, 26, 127 } } } };
        for (const auto& input : ports.getInputDevices())
            if (input.name == unit.getPortName())
                ports.sendFromInput (input.identifier, Wire::toMidi (played[0].messages[0]));
        return played;
    };
    std::ostringstream out, err;
    TextReporter reporter ("monitor", out, err);
    EXPECT_EQ (runMonitor (*engine, ports, request, reporter), 1);
    EXPECT_TRUE (juce::String (out.str()).contains ("cc         ch 2   26")) << out.str();
    EXPECT_TRUE (juce::String (err.str()).endsWith (" sent B1 1A 7F, named otherwise\n")) << err.str();
}

TEST_F (MonitorTest, aRehearsalInWhichNoControlMovedFails)
{
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, defaultKeyboardModel.portName);
    ScopedMidiPortSystem usePorts (ports);

    MonitorRequest request;
    request.named = true;
    request.play = [] { return std::vector<PlayedControl>(); }; // as when the send failed
    std::ostringstream out, err;
    TextReporter reporter ("monitor", out, err);
    EXPECT_EQ (runMonitor (*engine, ports, request, reporter), 1);
    EXPECT_EQ (juce::String (err.str()), "veltro-cli: the unit moved no control: the mapping did not reach it\n");
}

// A signal ends the monitor as it ends the other commands: with the summary and exit code 130.
TEST_F (MonitorTest, aSignalEndsTheMonitorWithTheExitCodeOfAStoppedCommand)
{
    for (const char* signalName : { "TERM", "HUP", "INT" })
    {
        const auto out = folder.getChildFile ("monitor.out");
        out.deleteFile();
        // Sent once the command says it listens (grep quiet until the shell has made the file);
        // the shell then reports its exit code.
        const auto script = juce::String (VELTRO_CLI_PATH).quoted() + " monitor --emulate normal >"
                            + out.getFullPathName().quoted() + " 2>/dev/null & pid=$!; until grep -qs Listening "
                            + out.getFullPathName().quoted() + "; do sleep 0.05; done; kill -" + signalName
                            + " $pid; wait $pid; echo $?";
        juce::ChildProcess shell;
        ASSERT_TRUE (shell.start (juce::StringArray { "/bin/sh", "-c", script }));
        EXPECT_EQ (shell.readAllProcessOutput().trim(), "130") << signalName;
        EXPECT_TRUE (out.loadFileAsString().contains ("\n0 messages")) << signalName << ": " << out.loadFileAsString();
    }
}

// The distinct mapping with Flip sending note 50 on channel 1, the keys' channel (the factory
// header): the monitor names Flip and says a key plays it too, as the editor's line does; the
// sustain pedal's controller no key sends.
TEST_F (MonitorTest, aNoteAButtonAndAKeyBothSendNamesTheButtonOrAKey)
{
    const auto mapping = distinctMapping();
    mapping.replaceWithText (
        mapping.loadFileAsString().replace ("<control id=\"1\" type=\"cc\" chan=\"2\" value=\"21\"/>",
                                            "<control id=\"1\" type=\"note\" chan=\"1\" value=\"50\"/>"));
    const auto text =
        runCli ({ "monitor", "--emulate", "normal", "--play", "--mapping", mapping.getFullPathName() }, folder);
    ASSERT_EQ (text.exitCode, 0) << text.err;
    EXPECT_TRUE (text.out.joinIntoString ("\n").contains (
        "  90 32 64    note-on    ch 1   50 D(3)  velocity 100  Flip (or a key)\n"))
        << text.out.joinIntoString ("\n");

    const auto json = runCli (
        { "monitor", "--emulate", "normal", "--play", "--json", "--mapping", mapping.getFullPathName() }, folder);
    ASSERT_EQ (json.exitCode, 0) << json.err;
    juce::StringArray orAKey;
    for (const auto& line : json.out)
    {
        const auto event = juce::JSON::parse (line);
        if (event["event"] != juce::var ("message"))
            continue;
        const int id = (*event["controls"].getArray())[0]["id"];
        if (id == 1 || id == ControlId::sustainPedal)
            orAKey.add (juce::String (id) + ":" + ((bool) event["orAKey"] ? "yes" : "no"));
    }
    EXPECT_EQ (orAKey.joinIntoString (" "), "32:no 1:yes 1:yes") << json.out.joinIntoString ("\n");
}
