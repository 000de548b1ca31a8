// --record and --emulate FILE: what the program exchanged with a unit, written down and
// played back. The fixtures in tests/recordings were recorded from the emulated unit (see
// their README); the other recordings are made here.
#include "CliRun.h"
#include "EngineFixture.h"

namespace
{
juce::File recordings() { return juce::File (VELTRO_SOURCE_DIR).getChildFile ("tests/recordings"); }
} // namespace

class RecordingTest : public EngineFixture
{
protected:
    CliRun cli (const juce::StringArray& args) { return runCli (args, folder); }

    juce::File firmware (const juce::String& name, char changedAt = 0)
    {
        auto bytes = recordings().getChildFile ("tevrak_3x_fw_replay.bin");
        juce::MemoryBlock data;
        bytes.loadFileAsData (data);
        if (changedAt != 0)
            static_cast<char*> (data.getData())[(size_t) changedAt] ^= 0x55;
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
};

TEST_F (RecordingTest, theFixturesReplayAsRecorded)
{
    const auto send = cli ({ "send", "--mode", "7", "--emulate",
                             recordings().getChildFile ("send-user-defined.jsonl").getFullPathName() });
    EXPECT_EQ (send.exitCode, 0) << send.err;
    EXPECT_TRUE (send.out.contains ("replay: all 156 recorded messages were sent as recorded"))
        << send.out.joinIntoString ("\n");

    const auto upgrade = cli ({ "upgrade", "--yes", "--file", firmware ("tevrak_3x_fw_replay.bin").getFullPathName(),
                                "--emulate", recordings().getChildFile ("upgrade-512-bytes.jsonl").getFullPathName() });
    EXPECT_EQ (upgrade.exitCode, 0) << upgrade.err;
    EXPECT_TRUE (upgrade.out.contains ("Your firmware has been upgraded!"));
}

TEST_F (RecordingTest, aRecordingReplaysAndTheFirstDifferingMessageFailsIt)
{
    // A send, recorded, then replayed as it was and with one value of the mapping changed.
    const auto sent = folder.getChildFile ("send.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", sent.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (cli ({ "send", "--emulate", sent.getFullPathName() }).exitCode, 0);
    const auto changed = cli ({ "send", "--mode", "3", "--emulate", sent.getFullPathName() });
    EXPECT_EQ (changed.exitCode, 1);
    EXPECT_TRUE (
        changed.err.contains ("replay: message 1: the recording has Tevrak 3X MIDI F0 1D 03 01 13 00 02 7F F7, "
                              "the program sent Tevrak 3X MIDI F0 1D 03 01 13 00 03 7F F7"))
        << changed.err;

    // A whole upgrade: discovery, the upgrade port appearing, the transfer and the reset.
    const auto upgraded = folder.getChildFile ("upgrade.jsonl");
    const auto image = firmware ("tevrak_3x_fw.bin");
    ASSERT_EQ (cli ({ "upgrade", "--yes", "--file", image.getFullPathName(), "--emulate", "normal", "--record",
                      upgraded.getFullPathName() })
                   .exitCode,
               0);
    const auto recorded = upgraded.loadFileAsString();
    // The unit left its normal port for the upgrade port, and the recording saw it.
    EXPECT_TRUE (recorded.contains ("\"event\":\"outputs\",\"names\":[\"Zelvor firmware upgrade\"]"))
        << recorded.substring (0, 400);
    EXPECT_EQ (cli ({ "upgrade", "--yes", "--file", image.getFullPathName(), "--emulate", upgraded.getFullPathName() })
                   .exitCode,
               0);

    const auto differing = cli ({ "upgrade", "--yes", "--file", firmware ("tevrak_3x_fw.bin", 100).getFullPathName(),
                                  "--emulate", upgraded.getFullPathName() });
    EXPECT_EQ (differing.exitCode, 1);
    EXPECT_TRUE (differing.err.contains ("replay: message ")) << differing.err;
    EXPECT_TRUE (differing.err.contains (", the program sent Zelvor firmware upgrade ")) << differing.err;
}

TEST_F (RecordingTest, aReplayWithMessagesLeftUnsentFails)
{
    const auto sent = folder.getChildFile ("send.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", sent.getFullPathName() }).exitCode, 0);
    // The same send twice over: the second half is never sent.
    sent.appendText (sent.loadFileAsString().fromFirstOccurrenceOf ("\n", false, false), false, false, "\n");
    const auto run = cli ({ "send", "--emulate", sent.getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.err.contains ("replay: 156 recorded messages were not sent, from message 157")) << run.err;
}

TEST_F (RecordingTest, aFileThatIsNotARecordingIsRefusedWithTheReason)
{
    struct Case
    {
        const char* what;
        juce::String text;
        const char* reason;
    };
    const juce::String header ("{\"format\":\"veltro-recording\",\"version\":1}\n");
    const Case cases[] = {
        { "empty", "", ": empty" },
        { "another format", "{\"format\":\"x\",\"version\":1}\n", "not a recording of version 1" },
        { "a later version", "{\"format\":\"veltro-recording\",\"version\":2}\n", "not a recording of version 1" },
        { "not JSON", header + "sent 90 40 7F\n", ":2: not a JSON object" },
        { "nested deep", header + juce::String::repeatedString ("[", 100000) + "\n", ":2: not a line of a recording" },
        { "a number past any byte", header + "{\"event\":\"sent\",\"port\":\"p\",\"bytes\":[33333333333333333333]}\n",
          ":2: not a line of a recording" },
        { "an unknown event", header + "{\"event\":\"boom\"}\n", ":2: an event this program does not know" },
        { "a byte out of range", header + "{\"event\":\"sent\",\"port\":\"p\",\"bytes\":[256]}\n",
          ":2: a message without its port or bytes" },
        { "no port", header + "{\"event\":\"received\",\"bytes\":[144,60,1]}\n", ":2: a message without its port" },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("bad.jsonl");
        file.replaceWithText (c.text, false, false, "\n");
        const auto run = cli ({ "send", "--emulate", file.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << c.what;
        EXPECT_TRUE (run.err.contains (c.reason)) << c.what << ": " << run.err;
    }
}

TEST_F (RecordingTest, aUnitThatSpeaksFirstIsHeardOnceTheMonitorListens)
{
    // What a monitor records: the unit's messages, with nothing sent to it.
    const auto recording = folder.getChildFile ("monitor.jsonl");
    recording.replaceWithText (
        "{\"format\":\"veltro-recording\",\"version\":1,\"program\":\"1.11\",\"command\":\"monitor\","
        "\"arguments\":[]}\n"
        "{\"t\":0.5,\"event\":\"inputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n"
        "{\"t\":0.6,\"event\":\"outputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n"
        "{\"t\":900.1,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[144,60,100]}\n"
        "{\"t\":1200.7,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[128,60,0]}\n"
        "{\"t\":1500.2,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[176,64,127]}\n",
        false, false, "\n");
    const auto run = cli ({ "monitor", "--count", "3", "--seconds", "10", "--emulate", recording.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (run.out.joinIntoString ("\n").contains ("3 messages: 1 cc, 1 note-off, 1 note-on"))
        << run.out.joinIntoString ("\n");
}
