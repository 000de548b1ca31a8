// --record and --emulate FILE: what the program exchanged with a unit, written down and
// played back. The fixtures in tests/recordings were recorded from the emulated unit (see
// their README); the other recordings are made here.
#include "CliRun.h"
#include "EngineFixture.h"
#include "ports/RecordingFile.h"
#include "platform/Files.h"
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The path is fixed when the tests are built, so the fixtures are found whatever folder the tests
// run in.
juce::File recordings() { return juce::File (VELTRO_SOURCE_DIR).getChildFile ("tests/recordings"); }

// An outputs event listing that many ports, one line.
juce::String portList (int ports)
{
    // The names are port 0, port 1 and so on, each already in its JSON quotes, so joining them
    // with commas gives the inside of the array.
    juce::StringArray names;
    for (int i = 0; i < ports; ++i)
        names.add (("port " + juce::String (i)).quoted());
    // The time is 1 in every list. Lists repeated after each other therefore never go back in
    // time, while an event at 0.5 after one does.
    return "{\"t\":1,\"event\":\"outputs\",\"names\":[" + names.joinIntoString (",") + "]}\n";
}
} // namespace

// Runs the command-line program in the fixture's own folder, where the tests also make their
// recordings, mappings and firmware images. Most tests record a run against the emulated unit,
// then replay or damage that file and check the exit code and the text on both streams.
class RecordingTest : public EngineFixture
{
protected:
    CliRun cli (const juce::StringArray& args) { return runCli (args, folder); }

    // Copies the fixture image into the test's folder under the given name, replacing a file
    // already there. A changedAt of 0 means no change, so the first byte cannot be altered. The
    // offset is a char: keep it from 1 to 127 and inside the image, as it is used as an index
    // unchecked.
    juce::File firmware (const juce::String& name, char changedAt = 0)
    {
        auto bytes = recordings().getChildFile ("tevrak_3x_fw_replay.bin");
        juce::MemoryBlock data;
        bytes.loadFileAsData (data);
        // An exclusive or with a value that is not zero changes the byte whatever it held, so the
        // altered image is sure to differ from the fixture.
        if (changedAt != 0)
            static_cast<char*> (data.getData())[(size_t) changedAt] ^= 0x55;
        const auto file = folder.getChildFile (name);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }
};

TEST_F (RecordingTest, theFixturesReplayAsRecorded)
{
    // The mode has to be the one the fixture was recorded with: its first message carries 07, and
    // a send with --mode 3 departs from it there.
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

// Both commands are recorded first and then replayed twice, once unchanged and once with a
// difference. The unchanged replay shows that the failure after it comes from the difference and
// not from the recording.
TEST_F (RecordingTest, aRecordingReplaysAndTheFirstDifferingMessageFailsIt)
{
    // A send, recorded, then replayed as it was and with one value of the mapping changed.
    const auto sent = folder.getChildFile ("send.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", sent.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (cli ({ "send", "--emulate", sent.getFullPathName() }).exitCode, 0);
    // The recording was made without --mode and its first message has 02 before the final 7F F7.
    // With --mode 3 that byte is 03, so the replay must stop at message 1 and show both versions.
    const auto changed = cli ({ "send", "--mode", "3", "--emulate", sent.getFullPathName() });
    EXPECT_EQ (changed.exitCode, 1);
    EXPECT_TRUE (
        changed.err.contains ("replay: message 1: the recording has Tevrak 3X MIDI F0 1D 03 01 13 00 02 7F F7, "
                              "the program sent Tevrak 3X MIDI F0 1D 03 01 13 00 03 7F F7"))
        << changed.err;

    // A whole upgrade: discovery, the upgrade port appearing, the transfer and the reset.
    const auto upgraded = folder.getChildFile ("upgrade.jsonl");
    // The altered image further down is written to this same path, so every run that needs the
    // unaltered image has to come before it.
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

    // The same file name with the byte at offset 100 changed: only the contents of the image
    // differ from what was recorded, not the arguments.
    const auto differing = cli ({ "upgrade", "--yes", "--file", firmware ("tevrak_3x_fw.bin", 100).getFullPathName(),
                                  "--emulate", upgraded.getFullPathName() });
    EXPECT_EQ (differing.exitCode, 1);
    EXPECT_TRUE (differing.err.contains ("replay: message ")) << differing.err;
    // The number of the differing message is left open, but its port is not: the departure must
    // come in what is sent to the upgrade port, after discovery has matched.
    EXPECT_TRUE (differing.err.contains (", the program sent Zelvor firmware upgrade ")) << differing.err;
}

// The recording's port names its model: a Tevrak 8's send replays without --model, and a
// --model that names another is refused before anything is sent.
TEST_F (RecordingTest, aRecordingReplaysWithTheModelOfItsPort)
{
    const auto sent = folder.getChildFile ("send-8.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--model", "8", "--record", sent.getFullPathName() }).exitCode, 0);
    // The file has its bytes in decimal and the replay's messages have them in hex: these are F0
    // 1D 03 01 17 00 02 7F F7. The fifth byte is 17 where a Tevrak 3X has 13, so this also proves
    // that --model 8 took effect before the replay relies on it.
    ASSERT_TRUE (
        sent.loadFileAsString().contains ("\"port\":\"Tevrak 8X MIDI\",\"bytes\":[240,29,3,1,23,0,2,127,247]"));

    const auto replayed = cli ({ "send", "--emulate", sent.getFullPathName() });
    EXPECT_EQ (replayed.exitCode, 0) << replayed.err;
    EXPECT_TRUE (replayed.out.contains ("replay: all 156 recorded messages were sent as recorded"))
        << replayed.out.joinIntoString ("\n") << replayed.err;

    const auto refused = cli ({ "send", "--model", "3", "--emulate", sent.getFullPathName() });
    // Exit code 2 is for a command line that cannot be used as given; 1 is for a command that was
    // accepted and then failed. A model that contradicts the recording counts as the first kind.
    EXPECT_EQ (refused.exitCode, 2);
    EXPECT_EQ (refused.err, "veltro-cli: --model 3 names a Tevrak 3, but the port Tevrak 8X MIDI is a Tevrak 8's: "
                            "give --model 8 or leave it out\nRun 'veltro-cli send --help'.\n");
    EXPECT_TRUE (refused.out.isEmpty()) << refused.out.joinIntoString ("\n");
}

// A departure is the cause and the command's failure its consequence: the replay's line comes
// first, and with --json both are one error.
TEST_F (RecordingTest, aDepartureIsToldBeforeTheFailureItCaused)
{
    const auto recording = recordings().getChildFile ("send-user-defined.jsonl").getFullPathName();
    const juce::String departure ("replay: message 1: the recording has Tevrak 3X MIDI F0 1D 03 01 13 00 07 7F F7, "
                                  "the program sent Tevrak 3X MIDI F0 1D 03 01 13 00 03 7F F7");
    // Once a message departs from the recording, the command sees its device as gone. Alone, this
    // line would send the user looking for a loose cable, which is why the departure has to be
    // told with it.
    const juce::String consequence ("Tevrak 3X MIDI: device disconnected during transfer");

    const auto text = cli ({ "send", "--mode", "3", "--emulate", recording });
    EXPECT_EQ (text.exitCode, 1);
    // The whole of the error output is compared, so the order of the two lines counts and a third
    // line would fail the test.
    EXPECT_EQ (text.err, "veltro-cli: " + departure + "\nveltro-cli: " + consequence + "\n");

    const auto json = cli ({ "send", "--mode", "3", "--json", "--emulate", recording });
    EXPECT_EQ (json.exitCode, 1);
    // With --json the error goes to standard output. The lines that hold one are collected and
    // counted, so a second error object fails the test even if the first is right.
    juce::StringArray errors;
    for (const auto& line : json.out)
        if (line.contains ("\"error\""))
            errors.add (line);
    ASSERT_EQ (errors.size(), 1) << json.out.joinIntoString ("\n");
    // Both texts are in the one message, cause first, with a single space between them.
    EXPECT_EQ (errors[0], "{\"schemaVersion\":1,\"command\":\"send\",\"error\":{\"code\":1,\"message\":\"" + departure
                              + " " + consequence + "\"}}");

    // A usage error stands alone, one error too: the command never ran, so the recording it
    // left unplayed says nothing.
    const auto usage = cli ({ "upgrade", "--json", "--file", "tevrak_3x_fw.bin", "--emulate", recording });
    EXPECT_EQ (usage.exitCode, 2);
    // The only line on standard output is the error. A second line about the unplayed recording
    // would make the output two errors for one mistake.
    ASSERT_EQ (usage.out.size(), 1) << usage.out.joinIntoString ("\n");
    EXPECT_TRUE (usage.out[0].contains ("--json needs --yes")) << usage.out[0];
}

// Matching every message sent is not enough for a replay to pass: the recording must also be used
// up when the command ends.
TEST_F (RecordingTest, aReplayWithMessagesLeftUnsentFails)
{
    const auto sent = folder.getChildFile ("send.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", sent.getFullPathName() }).exitCode, 0);
    // The same send twice over, a second later: the second half is never sent.
    juce::StringArray again;
    // Everything after the first line break, so the header is left out. A second header in the
    // middle of the file would not be an event.
    again.addLines (sent.loadFileAsString().fromFirstOccurrenceOf ("\n", false, false));
    again.removeEmptyStrings();
    for (auto& line : again)
    {
        // Takes the number between the opening key and the first comma, so this relies on t being
        // the first key of each event. With 12.5 as the time, the line is rebuilt with 1012.5 and
        // everything from that comma on is kept.
        const auto t = line.fromFirstOccurrenceOf ("{\"t\":", false, false).upToFirstOccurrenceOf (",", false, false);
        line = "{\"t\":" + juce::String (t.getDoubleValue() + 1000.0) + line.fromFirstOccurrenceOf (",", true, false);
    }
    // Times may not go back within a file. The shift of 1000 ms keeps to that as long as the
    // recorded send itself lasts less than a second.
    sent.appendText (again.joinIntoString ("\n") + "\n", false, false, "\n");
    const auto run = cli ({ "send", "--emulate", sent.getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    // One send is 156 messages, so the doubled recording has 312. The command sends the first half
    // and the first one missing is 156 + 1 = 157.
    EXPECT_TRUE (run.err.contains ("replay: 156 recorded messages were not sent, from message 157")) << run.err;
}

// The text cases go through whole files with one thing wrong in each; the byte cases after them
// need contents that a juce::String cannot carry, such as a NUL. Each run must end with exit code
// 1 and a reason that tells the user where to look.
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
        { "version 1.0", "{\"format\":\"veltro-recording\",\"version\":1.0}\n", "not a recording of version 1" },
        { "version \"1\"", "{\"format\":\"veltro-recording\",\"version\":\"1\"}\n", "not a recording of version 1" },
        { "version true", "{\"format\":\"veltro-recording\",\"version\":true}\n", "not a recording of version 1" },
        { "not JSON", header + "sent 90 40 7F\n", ":2: not a line of a recording (not JSON)" },
        { "not an object", header + "[144, 60, 1]\n", ":2: not a JSON object" },
        { "a time going back", header + portList (1) + "{\"t\":0.5,\"event\":\"outputs\",\"names\":[]}\n",
          ":3: t: 0.5 ms is before the line above" },
        { "an event without a time", header + "{\"event\":\"outputs\",\"names\":[]}\n",
          ":2: an event without its time (t)" },
        { "nested deep", header + juce::String::repeatedString ("[", 100000) + "\n", ":2: not a line of a recording" },
        { "a number past any byte", header + "{\"event\":\"sent\",\"port\":\"p\",\"bytes\":[33333333333333333333]}\n",
          ":2: not a line of a recording" },
        { "text after the object", header + "{\"event\":\"boom\"}xyz\n", ":2: not a line of a recording" },
        { "a second object", header + "{\"event\":\"boom\"} {}\n", ":2: not a line of a recording" },
        { "a header with text after it", "{\"format\":\"veltro-recording\",\"version\":1}]\n",
          ":1: not a line of a recording" },
        { "an unknown event", header + "{\"event\":\"boom\"}\n", ":2: an event this program does not know" },
        { "an unknown event, spaces after it", header + "{\"event\":\"boom\"} \t\n",
          ":2: an event this program does not know" },
        { "a byte out of range", header + "{\"event\":\"sent\",\"port\":\"p\",\"bytes\":[256]}\n",
          ":2: a message without its port or bytes" },
        { "no port", header + "{\"event\":\"received\",\"bytes\":[144,60,1]}\n", ":2: a message without its port" },
        { "too many ports in a list", header + portList (257), ":2: a port list of over 256 ports" },
        { "too many list changes", header + juce::String::repeatedString (portList (1), 10001),
          ":10002: over 10000 port list changes" },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("bad.jsonl");
        // The line ending is given because JUCE's default is CR LF, which would put a carriage
        // return at the end of every line.
        file.replaceWithText (c.text, false, false, "\n");
        const auto run = cli ({ "send", "--emulate", file.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << c.what;
        EXPECT_TRUE (run.err.contains (c.reason)) << c.what << ": " << run.err;
    }

    // Bytes, checked whole before any line is read: JUCE's own UTF-8 check stops at a NUL, and
    // a line read as text ends at one, so what follows a NUL went unchecked.
    const std::string start ("{\"format\":\"veltro-recording\",\"version\":1}");
    // The first 40 characters end inside the port's name, after Tevra. The overlong case cuts the
    // line there, so its two bad bytes stand within a string of otherwise sound JSON.
    const std::string ports ("{\"t\":0,\"event\":\"outputs\",\"names\":[\"Tevrak 3X MIDI\"]}");
    // E2 82 is the start of a three-byte sequence without its third byte, and C0 AF is a slash
    // written in two bytes where one is enough. The second case has both a NUL and a cut sequence
    // and must be reported as not UTF-8, so the encoding of the whole file is judged before the
    // NUL. The header is 41 bytes long, which puts a NUL right after it at column 42, counted from
    // 1.
    const struct
    {
        const char* what;
        std::string bytes;
        juce::String reason;
    } byteCases[] = {
        { "a cut sequence at a line's end", start + "\n" + ports + "\xE2\x82\n", ": not UTF-8\n" },
        { "the same after a NUL", start + std::string (1, '\0') + "\n" + ports + "\xE2\x82\n", ": not UTF-8\n" },
        { "an overlong form, which JUCE takes", start + "\n" + ports.substr (0, 40) + "\xC0\xAF\"]}\n",
          ": not UTF-8\n" },
        { "a NUL after the header", start + std::string (1, '\0') + "x\n" + ports + "\n",
          ": a NUL byte at line 1, column 42\n" },
    };
    for (const auto& c : byteCases)
    {
        const auto file = folder.getChildFile ("bytes.jsonl");
        // Written with its length, so the bytes after a NUL reach the file too.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const auto run = cli ({ "send", "--emulate", file.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << c.what;
        EXPECT_EQ (run.err, "veltro-cli: " + file.getFullPathName() + c.reason) << c.what;
    }
}

TEST_F (RecordingTest, aMonitorsRecordingPlaysAtItsTimesAndEndsWithIt)
{
    // What a monitor records: the unit's messages, with nothing sent to it.
    const auto recording = folder.getChildFile ("monitor.jsonl");
    recording.replaceWithText (
        "{\"format\":\"veltro-recording\",\"version\":1,\"program\":\"1.11\",\"command\":\"monitor\","
        "\"arguments\":[]}\n"
        "{\"t\":0.5,\"event\":\"inputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n"
        "{\"t\":0.6,\"event\":\"outputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n"
        "{\"t\":300.1,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[144,60,100]}\n"
        "{\"t\":600.7,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[128,60,0]}\n"
        "{\"t\":900.2,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[176,64,127]}\n",
        false, false, "\n");
    struct Case
    {
        juce::StringArray bounds;
        int exitCode;
        const char* summary;
        const char* replay;
    };
    // Without a count the monitor must end by itself when the recording does. A count of 3 takes
    // all the messages and passes as well; a count of 2 leaves the third, 176 64 127 or B0 40 7F,
    // and that alone turns the exit code to 1.
    const Case cases[] = {
        { {}, 0, "3 messages: 1 cc, 1 note-off, 1 note-on", "replay: all 3 recorded messages were played" },
        { { "--count", "3" }, 0, "3 messages: 1 cc, 1 note-off, 1 note-on", "replay: all 3" },
        { { "--count", "2" },
          1,
          "2 messages: 1 note-off, 1 note-on",
          "replay: 1 recorded message was not played, from message 3: Tevrak 3X MIDI B0 40 7F" },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args { "monitor", "--emulate", recording.getFullPathName() };
        args.addArray (c.bounds);
        const auto run = cli (args);
        const auto out = run.out.joinIntoString ("\n");
        EXPECT_EQ (run.exitCode, c.exitCode) << args.joinIntoString (" ") << ": " << run.err;
        EXPECT_TRUE (out.contains (c.summary)) << out;
        // Both streams are searched because the line moves: a complete replay is told on standard
        // output, an incomplete one on standard error.
        EXPECT_TRUE ((out + run.err).contains (c.replay)) << out << run.err;
    }

    // Three messages at one moment are all played at once; a count that takes one of them
    // heard one, and the replay says so rather than that all were played.
    const auto atOnce = folder.getChildFile ("at-once.jsonl");
    // All three times become 300. Equal times are allowed, since only a time before the line above
    // is refused.
    atOnce.replaceWithText (
        recording.loadFileAsString().replace ("300.1", "300").replace ("600.7", "300").replace ("900.2", "300"), false,
        false, "\n");
    const auto one = cli ({ "monitor", "--emulate", atOnce.getFullPathName(), "--count", "1" });
    EXPECT_EQ (one.exitCode, 1) << one.err;
    EXPECT_TRUE (
        one.err.contains ("replay: 2 recorded messages were not played, from message 2: Tevrak 3X MIDI 80 3C 00"))
        << one.err << one.out.joinIntoString ("\n");
    // The failure says "were not played", which does not contain these words, so this catches only
    // a claim that all were played.
    EXPECT_FALSE ((one.out.joinIntoString ("\n") + one.err).contains ("were played")) << one.out.joinIntoString ("\n");
}

// A rehearsal is recorded live and then replayed with the same mapping, and the two outputs must
// match line for line once the times are taken off, as those differ from run to run.
TEST_F (RecordingTest, aRecordedMonitorRehearsalReplaysAsTheSameNamedLines)
{
    // The mapping is saved to a file because the command runs as a program of its own and cannot
    // see this engine. Both runs are given that file, so they name the controls alike.
    engine->setCurrentMode (userDefinedMode);
    const auto mapping = folder.getChildFile ("user.veltro");
    ASSERT_TRUE (engine->saveMapping (mapping).wasOk());
    const auto recording = folder.getChildFile ("monitor.jsonl");
    const auto live = cli ({ "monitor", "--emulate", "normal", "--play", "--mapping", mapping.getFullPathName(),
                             "--record", recording.getFullPathName() });
    ASSERT_EQ (live.exitCode, 0) << live.err;
    const auto replay =
        cli ({ "monitor", "--emulate", recording.getFullPathName(), "--mapping", mapping.getFullPathName() });
    ASSERT_EQ (replay.exitCode, 0) << replay.err;

    // The lines without their times (the first column, 9 characters and two spaces); a
    // message is a line with a time (its controls may go on below it).
    int messages = 0;
    // Works on a copy of the lines and starts the count again at each call, so afterwards messages
    // belongs to the last output passed in.
    const auto withoutTimes = [&messages] (juce::StringArray lines) {
        messages = 0;
        // A line without a time, such as the rest of a message's controls or a summary, is left
        // whole and not counted. The check for an empty column is needed because containsOnly is
        // true of an empty string, so an indented line would otherwise pass for a message.
        for (auto& line : lines)
            if (line.substring (0, 9).trim().containsOnly ("0123456789.") && line.substring (0, 9).trim().isNotEmpty())
            {
                line = line.substring (11);
                ++messages;
            }
        return lines;
    };
    auto replayed = withoutTimes (replay.out);
    // This call has to come second: the count it leaves is that of the live run, and the replay's
    // summary is then checked against it rather than against the replay's own lines.
    const auto played = withoutTimes (live.out);
    // Two nearly empty outputs would be equal as well, so the comparison below means something
    // only if the rehearsal really printed its messages.
    ASSERT_GT (played.size(), 30) << played.joinIntoString ("\n");
    EXPECT_EQ (replayed[replayed.size() - 1],
               "replay: all " + juce::String (messages) + " recorded messages were played");
    // Only the replay prints this summary, so it has to go before the two outputs are compared.
    replayed.remove (replayed.size() - 1);
    EXPECT_EQ (replayed, played);
}

// Two commands recording into one file once wrote over each other and left runs of NUL bytes.
TEST_F (RecordingTest, aRecordingAnotherCommandIsWritingIsLeftToIt)
{
    const auto busy = folder.getChildFile ("busy.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", busy.getFullPathName() }).exitCode, 0);
    const auto before = busy.loadFileAsString();

    // Held as a running --record holds it.
    const int held = Platform::openFile (busy.getFullPathName().toRawUTF8(), Platform::readWrite);
    ASSERT_GE (held, 0);
    // If the lock were not held here, the command below would simply record, and the test would
    // fail for a reason that has nothing to do with the refusal.
    ASSERT_EQ (Platform::lockFile (held), Platform::Lock::held);
    const auto refused = cli ({ "monitor", "--emulate", "normal", "--count", "1", "--record", busy.getFullPathName() });
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.err.contains (busy.getFullPathName() + ": in use: another command is recording into it"))
        << refused.err;
    // The contents must be as before, so the command may not empty the file before it has the
    // lock.
    EXPECT_EQ (busy.loadFileAsString(), before);
    // Closing the file gives up the lock. The send after it shows that the refusal came from the
    // lock and left nothing behind that blocks later recordings.
    Platform::closeFile (held);

    EXPECT_EQ (cli ({ "send", "--emulate", "normal", "--record", busy.getFullPathName() }).exitCode, 0);
}

TEST_F (RecordingTest, recordRefusesWhatIsNotAnEarlierRecordingAndLeavesItAsItWas)
{
    const auto notes = folder.getChildFile ("notes.txt");
    notes.replaceWithText ("my notes\n", false, false, "\n");
    const auto empty = folder.getChildFile ("empty.jsonl");
    ASSERT_TRUE (empty.create().wasOk());
    const auto fifo = folder.getChildFile ("fifo.jsonl");
    // Opening a FIFO for writing normally waits until someone reads from it, so the command has to
    // find out what the path is without getting stuck on it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto device = folder.getChildFile ("null.jsonl");
    ASSERT_EQ (::symlink ("/dev/null", device.getFullPathName().toRawUTF8()), 0);
    const auto dangling = folder.getChildFile ("dangling.jsonl");
    ASSERT_EQ (::symlink ("nowhere.jsonl", dangling.getFullPathName().toRawUTF8()), 0);
    const auto directory = folder.getChildFile ("folder.jsonl");
    ASSERT_TRUE (directory.createDirectory().wasOk());
    // A recording's header, then a NUL: JUCE's UTF-8 check and the line read both stop there.
    const auto nul = folder.getChildFile ("nul.jsonl");
    // An array, so that sizeof counts past the NUL in the middle. The 1 taken off is the
    // terminator the compiler adds, which must not get into the file.
    const char withNul[] = "{\"format\":\"veltro-recording\",\"version\":1}\0\xE2\x82\n";
    ASSERT_TRUE (nul.replaceWithData (withNul, sizeof (withNul) - 1));
    const auto kept = folder.getChildFile ("kept.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", kept.getFullPathName() }).exitCode, 0);
    // This one is a sound recording that could be replaced but for its permissions, so the refusal
    // can only come from those.
    ASSERT_EQ (::chmod (kept.getFullPathName().toRawUTF8(), 0444), 0);
    const auto keptText = kept.loadFileAsString();

    struct Case
    {
        juce::File file;
        const char* reason;
    };
    const Case cases[] = {
        { notes, "not a recording" },        { empty, "not a recording" },
        { nul, "not a recording" },          { fifo, "not a regular file" },
        { device, "not a regular file" },    { dangling, "a symbolic link to no file" },
        { directory, "not a regular file" }, { kept, "write-protected" },
    };
    for (const auto& c : cases)
    {
        const auto run = cli ({ "send", "--emulate", "normal", "--record", c.file.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << c.file.getFileName();
        EXPECT_TRUE (run.err.contains (c.file.getFullPathName() + ": " + c.reason)) << run.err;
        // Refused before the emulated unit was set up: nothing went out.
        EXPECT_TRUE (run.out.isEmpty()) << run.out.joinIntoString ("\n");
    }

    // lstat looks at the entry itself and does not follow a link, so a FIFO that had been swapped
    // for something else would be noticed.
    struct stat info = {};
    EXPECT_EQ (notes.loadFileAsString(), "my notes\n");
    EXPECT_EQ (empty.getSize(), 0);
    EXPECT_EQ (nul.getSize(), (juce::int64) sizeof (withNul) - 1);
    EXPECT_TRUE (::lstat (fifo.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode));
    // Writing a new file and renaming it over the path would leave a regular file here in place of
    // the link, so the link and its target are both checked.
    EXPECT_TRUE (device.isSymbolicLink() && device.getLinkedTarget() == juce::File ("/dev/null"));
    EXPECT_TRUE (dangling.isSymbolicLink());
    // Opening a dangling link with leave to create makes the file it points to. Its absence shows
    // that the refusal came before any such open.
    EXPECT_FALSE (folder.getChildFile ("nowhere.jsonl").exists());
    EXPECT_TRUE (directory.isDirectory());
    EXPECT_EQ (kept.loadFileAsString(), keptText);
}

// Emptying a file for the recording before the command has read it would destroy the user's input.
// Each case reaches such a file by another route: the same path, a detour through a subfolder, a
// symbolic link or a hard link.
TEST_F (RecordingTest, recordRefusesTheCommandsOwnFilesHoweverTheirPathsAreSpelt)
{
    const auto mapping = folder.getChildFile ("mine.veltro");
    ASSERT_TRUE (engine->saveMapping (mapping).wasOk());
    // The folder has to exist, because the system walks through sub before it goes back up;
    // without it the other spelling would lead nowhere.
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory().wasOk());
    const auto otherSpelling = folder.getFullPathName() + "/sub/../mine.veltro";
    const auto link = folder.getChildFile ("link.veltro");
    ASSERT_EQ (::symlink ("mine.veltro", link.getFullPathName().toRawUTF8()), 0);
    const auto image = firmware ("tevrak_3x_fw.bin");
    const auto recording = folder.getChildFile ("send.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", recording.getFullPathName() }).exitCode, 0);
    const auto hardLink = folder.getChildFile ("same.jsonl");
    // A hard link is a second name for the same file, with no link to resolve. Tidied paths still
    // differ, so only the identity of the file itself can show that the two are one.
    ASSERT_EQ (::link (recording.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);

    const juce::File inputs[] = { mapping, image, recording };
    juce::MemoryBlock before[3];
    for (int i = 0; i < 3; ++i)
        inputs[i].loadFileAsData (before[i]);

    const juce::StringArray cases[] = {
        { "send", "--emulate", "normal", "--record", mapping.getFullPathName(), mapping.getFullPathName() },
        { "send", "--emulate", "normal", "--record", otherSpelling, mapping.getFullPathName() },
        { "send", "--emulate", "normal", "--json", "--record", link.getFullPathName(), mapping.getFullPathName() },
        { "monitor", "--emulate", "normal", "--seconds", "1", "--mapping", mapping.getFullPathName(), "--record",
          otherSpelling },
        { "upgrade", "--yes", "--emulate", "normal", "--file", image.getFullPathName(), "--record",
          image.getFullPathName() },
        { "send", "--emulate", recording.getFullPathName(), "--record", hardLink.getFullPathName() },
    };
    for (const auto& args : cases)
    {
        const auto run = cli (args);
        EXPECT_EQ (run.exitCode, 2) << args.joinIntoString (" ");
        // The case with --json reports its error on standard output and the others on standard
        // error, so the two are searched together.
        EXPECT_TRUE ((run.err + run.out.joinIntoString ("\n")).contains (": --record names a file the command reads"))
            << run.err << run.out.joinIntoString ("\n");
    }
    for (int i = 0; i < 3; ++i)
    {
        juce::MemoryBlock after;
        inputs[i].loadFileAsData (after);
        // The refusal alone does not prove that nothing was touched, so all three inputs are
        // compared byte for byte with what they held before the runs.
        EXPECT_EQ (after, before[i]) << inputs[i].getFileName();
    }
    EXPECT_TRUE (link.isSymbolicLink());
}

TEST_F (RecordingTest, anEarlierRecordingIsReplacedThroughALinkThatStays)
{
    const auto recording = folder.getChildFile ("first.jsonl");
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--record", recording.getFullPathName() }).exitCode, 0);
    const auto link = folder.getChildFile ("latest.jsonl");
    // The target is relative, so it is looked up in the link's own folder, whatever folder the
    // command runs in.
    ASSERT_EQ (::symlink ("first.jsonl", link.getFullPathName().toRawUTF8()), 0);

    // A mode other than the default, so that the second recording can be told from the first by
    // the arguments in its header.
    ASSERT_EQ (cli ({ "send", "--emulate", "normal", "--mode", "7", "--record", link.getFullPathName() }).exitCode, 0);
    EXPECT_TRUE (link.isSymbolicLink());
    const auto text = recording.loadFileAsString();
    // The new recording alone: one header, the new command's.
    EXPECT_EQ (text.indexOf ("\"format\""), text.lastIndexOf ("\"format\""));
    // The header keeps the arguments of the command that recorded, so its first line shows which
    // of the two recordings the file now holds.
    EXPECT_TRUE (text.upToFirstOccurrenceOf ("\n", false, false).contains ("\"--mode\",\"7\""))
        << text.substring (0, 300);
    EXPECT_EQ (cli ({ "send", "--mode", "7", "--emulate", link.getFullPathName() }).exitCode, 0);

    // A command that fails before it records leaves the earlier recording, and makes no new file.
    const auto broken = folder.getChildFile ("broken.jsonl");
    broken.replaceWithText ("not a recording\n");
    const auto fresh = folder.getChildFile ("fresh.jsonl");
    // The recording to be replayed is the broken one, so the command fails while reading its
    // input. Of the two targets, one holds a recording that must survive and the other does not
    // exist and must not be created.
    for (const auto& target : { recording, fresh })
        EXPECT_EQ (
            cli ({ "send", "--emulate", broken.getFullPathName(), "--record", target.getFullPathName() }).exitCode, 1);
    EXPECT_EQ (recording.loadFileAsString(), text);
    EXPECT_FALSE (fresh.exists());
}

TEST_F (RecordingTest, aSecondEmulateIsRefusedAsARepeatedOption)
{
    const auto run = cli ({ "send", "--emulate", "normal", "--emulate", "upgrade" });
    // A repeated option is an error of usage, not a case where the last value given wins.
    EXPECT_EQ (run.exitCode, 2) << run.err;
    EXPECT_TRUE (run.err.startsWith ("veltro-cli: --emulate given twice")) << run.err;
}
