// Two commands started at once recording into one new file: one records, the other is refused
// as the file being in use (never as a link to no file, which the new file was not).

#include "CliRun.h"
#include "EngineFixture.h"

using ConcurrentRecordTest = EngineFixture;

TEST_F (ConcurrentRecordTest, twoRecordingsStartedAtOnceIntoANewFileLeaveItToTheFirst)
{
    for (int round = 0; round < 10; ++round)
    {
        const auto target = file ("new" + juce::String (round) + ".jsonl");
        const auto errors = file ("errors" + juce::String (round) + ".txt");
        juce::String command;
        for (int i = 0; i < 2; ++i)
            command << juce::String (VELTRO_CLI_PATH).quoted() << " send --emulate normal --record "
                    << target.getFullPathName().quoted() << " >/dev/null 2>>" << errors.getFullPathName().quoted()
                    << " & ";
        ASSERT_EQ (std::system ((command + "wait").toRawUTF8()), 0);
        juce::StringArray lines;
        lines.addLines (errors.loadFileAsString());
        lines.removeEmptyStrings();
        for (const auto& line : lines)
        {
            if (line.startsWith ("emulated unit:"))
                continue; // the rehearsal's own line
            EXPECT_TRUE (line.endsWith ("in use: another command is recording into it")) << line;
        }
        EXPECT_TRUE (target.loadFileAsString().startsWith ("{\"format\":\"veltro-recording\"")) << round;
    }
}
