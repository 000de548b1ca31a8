// A monitor recording a unit that floods it (10 000 messages a second, from a recording played
// back) ends at once on a signal, and what it recorded up to then is whole, line by line.

#include "CliRun.h"
#include "EngineFixture.h"
#include "ports/RecordingLine.h"

using FloodTest = EngineFixture;

TEST_F (FloodTest, aMonitorRecordingAFloodEndsAtOnceOnASignalWithEveryLineWhole)
{
    const auto flood = file ("flood.jsonl");
    {
        juce::MemoryOutputStream text; // a String appended to would copy itself at every line
        text << "{\"format\":\"veltro-recording\",\"version\":1}\n"
             << "{\"t\":0.5,\"event\":\"inputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n"
             << "{\"t\":0.6,\"event\":\"outputs\",\"names\":[\"Tevrak 3X MIDI\"]}\n";
        for (int i = 0; i < 100000; ++i)
            text << "{\"t\":" << juce::String (1.0 + i * 0.1, 1)
                 << ",\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\","
                 << "\"bytes\":[176,7," << (i % 128) << "]}\n";
        ASSERT_TRUE (flood.replaceWithData (text.getData(), text.getDataSize()));
    }
    const auto recorded = file ("recorded.jsonl");
    const auto run =
        runAndSignal ({ "monitor", "--emulate", flood.getFullPathName(), "--record", recorded.getFullPathName() },
                      { { 2000, "TERM" } }, folder);
    EXPECT_EQ (run.exitCode, 130) << run.err;
    // Ends at once: the bound only tells a hang from an end (it took 23 s when every line waited for the disk).
    EXPECT_LT (run.afterLastSignalMs, 5000.0);

    juce::StringArray lines;
    lines.addLines (recorded.loadFileAsString());
    lines.removeEmptyStrings();
    EXPECT_GT (lines.size(), 1000) << "the flood was recorded as it came";
    RecordingLine::Reader reader;
    for (const auto& line : lines)
    {
        RecordingLine::Line read;
        ASSERT_TRUE (reader.read (line.toRawUTF8(), line.getNumBytesAsUTF8(), read).wasOk()) << line;
    }
}
