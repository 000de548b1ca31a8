// veltro-cli firmware-dump: the transfer as the unit receives it, and what it refuses.
#include "EngineFixture.h"
#include "CliRun.h"
#include "ports/VirtualMidiPorts.h"

class FirmwareDumpTest : public EngineFixture
{
protected:
    CliRun cli (const juce::StringArray& args) { return runCli (args, folder); }
};

TEST_F (FirmwareDumpTest, firmwareDumpPrintsTheWholeTransferAsTheUnitReceivedIt)
{
    const auto image = file ("tevrak_3x_fw.bin");
    juce::MemoryBlock data (1000);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char) (i * 13);
    image.replaceWithData (data.getData(), data.getSize());

    const auto run = cli ({ "firmware-dump", "--model", "8", image.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // Connect, erase and reset are an attention and 17 bytes; two data packets of 530 bytes.
    ASSERT_EQ (run.out.size(), 18 + 18 + 2 * 530 + 18);
    EXPECT_EQ (run.out[0], "EF 7F 7F");
    EXPECT_EQ (run.out[15], "9F 07 0F"); // connect command 0x7F
    EXPECT_EQ (run.out[17], "9F 03 0A"); // connect checksum 0x3A
    EXPECT_EQ (run.out[18], "EF 7F 7F");
    EXPECT_EQ (run.out[34], "9F 07 00");           // erase code 0x70
    EXPECT_EQ (run.out[36], "9F 05 05");           // the first data packet, no attention before it
    EXPECT_EQ (run.out[36 + 2 * 530], "EF 7F 7F"); // the reset follows the data
    EXPECT_EQ (run.out[36 + 2 * 530 + 15], "9F 00 02");

    // The data bytes are the file's, then zeros to the end of the last packet.
    std::vector<int> written;
    for (int packet = 0; packet < 2; ++packet)
        for (int i = 0; i < 512; ++i)
        {
            const auto line = run.out[36 + packet * 530 + 17 + i];
            written.push_back (line.substring (3, 5).getHexValue32() * 16 + line.substring (6, 8).getHexValue32());
        }
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ (written[i], i < 1000 ? (int) (juce::uint8) data[i] : 0) << i;
}

TEST_F (FirmwareDumpTest, firmwareDumpRefusesWhatTheTransferRefuses)
{
    const auto small = file ("small.bin");
    small.replaceWithData ("0123456789", 10);
    // A server's error page saved under a firmware name: text, however large.
    const auto page = file ("tevrak_3x_fw.bin");
    page.replaceWithText ("\n<!DOCTYPE html>\n<html>" + juce::String::repeatedString ("<p>Not Found</p>\n", 100)
                          + "</html>\n");

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* err;
    };
    const juce::String smallReason ("Firmware exception! (" + small.getFullPathName() + ": under 512 bytes)");
    const juce::String noneReason ("Firmware exception! (" + file ("none.bin").getFullPathName() + ": no such file)");
    const juce::String pageReason (page.getFullPathName()
                                   + ": text, not a firmware image (it begins \"<!DOCTYPE html>\")");
    const Case cases[] = {
        { { "firmware-dump", small.getFullPathName() }, 1, smallReason.toRawUTF8() },
        { { "firmware-dump", page.getFullPathName() }, 1, pageReason.toRawUTF8() },
        { { "firmware-dump", file ("none.bin").getFullPathName() }, 1, noneReason.toRawUTF8() },
        { { "firmware-dump" }, 2, "Run 'veltro-cli firmware-dump --help'." },
        { { "firmware-dump", "--mode", "1", small.getFullPathName() }, 2, "Run 'veltro-cli firmware-dump --help'." },
    };
    for (const auto& c : cases)
    {
        const auto run = cli (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.args.joinIntoString (" ");
        EXPECT_TRUE (run.err.contains (c.err)) << run.err;
        EXPECT_TRUE (run.out.isEmpty());
    }

    // --force takes the page anyway: its bytes are written as any image's are.
    const auto forced = cli ({ "firmware-dump", "--force", page.getFullPathName() });
    EXPECT_EQ (forced.exitCode, 0) << forced.err;
    EXPECT_EQ (forced.out[0], "EF 7F 7F");
}
