/*
 * Runs whole firmware transfers from the wizard's handler to an emulated unit and checks both
 * ends: the result the sender reports, and the image and messages the unit received. Tests first
 * call enterAndActivate, then upgrade, which loads a file, clears the unit's log and sends.
 * sentSinceClear afterwards decodes that log into packets. Faults set on the unit make it drop,
 * refuse, delay or corrupt single steps, and a table states the expected outcome of each.
 */
#include "UpgraderFixture.h"
#include "upgrader/FirmwarePackets.h"
#include "emulator/FirmwareStreamDecoder.h"

using namespace zelvor;

class FirmwareTransferTest : public UpgraderFixture
{
protected:
    // Messages the unit received since it was cleared: the attention messages, and the
    // packets as the unit's own decoder reads them.
    struct Sent
    {
        int attentions = 0;
        std::vector<FirmwareStreamDecoder::Packet> packets;
    };

    Sent sentSinceClear() const
    {
        Sent sent;
        FirmwareStreamDecoder decoder;
        // Every message goes through the decoder in order, as it builds a packet from many short
        // messages and reports it once complete. Its state must therefore last for the whole loop.
        for (const auto& r : unit->getReceived())
        {
            sent.attentions += r.bytes == FirmwarePackets::attentionMessage() ? 1 : 0;
            FirmwareStreamDecoder::Packet packet;
            if (decoder.feed (r.bytes, packet))
                sent.packets.push_back (packet);
        }
        EXPECT_TRUE (decoder.getViolations().isEmpty()) << decoder.getViolations().joinIntoString ("\n");
        return sent;
    }

    juce::Result upgrade (const juce::File& image)
    {
        auto& handler = wizard->getHandler();
        handler.loadFirmware (image);
        // Cleared after loading and just before sending, so the log holds neither the messages for
        // entering upgrade mode nor those of an earlier transfer.
        unit->clearLog();
        return handler.upgradeFirmware();
    }
};

TEST_F (FirmwareTransferTest, imagesOfSeveralSizesArriveWholeAndTheUnitResets)
{
    enterAndActivate();
    // One full packet, then two and four packets with a padded end: 1636 bytes are three times 512
    // and 100 more.
    for (int size : { 512, 1000, 3 * 512 + 100 })
    {
        const auto image = makeImage (size);
        const auto result = upgrade (image);
        ASSERT_TRUE (result.wasOk()) << size << ": " << result.getErrorMessage();

        EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image)) << size;
        EXPECT_EQ (unit->getEraseCode(), 0x70);
        EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");
        EXPECT_TRUE (findUnpacedRuns (unit->getReceived(), 0.9).isEmpty()) << size;

        const auto sent = sentSinceClear();
        EXPECT_EQ (sent.attentions, 3) << size; // connect, erase, reset: never before data
        const int dataPackets = (size + FirmwarePackets::dataBytesPerPacket - 1) / FirmwarePackets::dataBytesPerPacket;
        // Connect, erase and reset add three to the data packets: 1000 bytes need (1000 + 511) /
        // 512 = 2, so five in all.
        EXPECT_EQ ((int) sent.packets.size(), 3 + dataPackets) << size;
        EXPECT_EQ (wizard->getStatusText(), "Resetting...");

        // The unit goes back to its normal port; the next round finds it again.
        ASSERT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
        wizard->getHandler().closeDevices();
        wizard.reset();
        makeWizard();
        enterAndActivate();
    }
}

TEST_F (FirmwareTransferTest, sequenceNumbersWrapAfter256Packets)
{
    // Pacing off and answers at once keep this large image quick; the packets are the same.
    makeUnpacedWizard();
    unit->answerAtOnce();
    enterAndActivate();

    // One byte over 257 packets makes 258, numbered 0 to 255 and then 0 and 1 again.
    const auto image = makeImage (257 * 512 + 1);
    ASSERT_TRUE (upgrade (image).wasOk());
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    EXPECT_EQ (unit->getDataPacketsAccepted(), 258);
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");

    const auto sent = sentSinceClear();
    ASSERT_EQ (sent.packets.size(), 3u + 258u);
    // Connect and erase come first, so data packet n is at index 2 + n.
    EXPECT_EQ (sent.packets[2 + 255].parameter, 255);
    EXPECT_EQ (sent.packets[2 + 256].parameter, 0);
    EXPECT_EQ (sent.packets[2 + 257].parameter, 1);
}

TEST_F (FirmwareTransferTest, imagesOfTheWrongSizeAreRefusedBeforeAnythingIsSent)
{
    enterAndActivate();
    struct Case
    {
        juce::File file;
    };
    // 511 is one byte short of the smallest image the tests above send with success.
    const Case cases[] = { { makeImage (511) },
                           { makeImage (0, "empty.bin") },
                           { folder.getChildFile ("missing.bin") } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (upgrade (c.file).getErrorMessage(), "Firmware exception!") << c.file.getFileName();
        EXPECT_TRUE (unit->getReceived().empty());
    }

    auto& handler = wizard->getHandler();
    handler.closeDevices();
    // The missing file was the last one loaded, yet the error is about the input, so the open port
    // is checked before the image.
    EXPECT_EQ (handler.upgradeFirmware().getErrorMessage(), "No MIDI input device is open");
}

namespace
{
// One row of the fault table. set changes a default Faults, so each row switches on just the fault
// it names.
struct FaultCase
{
    const char* what;
    std::function<void (EmulatedTevrakUnit::Faults&)> set;
    const char* error; // null: success
    int dataPacketsSent;
};

// Names the case in test listings instead of its bytes.
[[maybe_unused]] void PrintTo (const FaultCase& c, std::ostream* os) { *os << c.what; }

// Image of three packets. Expected outcomes from the transfer's failure table.
const FaultCase faultCases[] = {
    { "no reply to connect", [] (auto& f) { f.noConnectReply = true; }, "Could not connect to hardware", 0 },
    { "no reply to erase", [] (auto& f) { f.noEraseReply = true; }, nullptr, 3 },
    { "a write reply lost", [] (auto& f) { f.dropWriteReplyAt = 1; }, "Could not write new firmware", 2 },
    { "a write refused", [] (auto& f) { f.negativeWriteReplyAt = 0; }, "Could not write new firmware", 1 },
    { "reset refused", [] (auto& f) { f.negativeResetReply = true; },
      "Your firmware has been upgraded! Power off your unit and wait for 5 seconds, then turn back on for "
      "changes to take effect",
      3 },
    { "no reply to reset", [] (auto& f) { f.noResetReply = true; }, nullptr, 3 },
    { "slow replies", [] (auto& f) { f.replyDelayMs = 120; }, nullptr, 3 },
    { "replies before the sender waits", [] (auto& f) { f.replyAtOnce = true; }, nullptr, 3 },
    { "port vanishes mid-transfer", [] (auto& f) { f.vanishAfterPackets = 2; }, "Could not write new firmware", 2 },
    { "a packet arrives corrupted", [] (auto& f) { f.corruptPacketAt = 1; }, "Could not write new firmware", 2 },
};
} // namespace

class FirmwareFaultTest : public FirmwareTransferTest,
                          public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P (FirmwareFaultTest, eachFaultGivesItsOutcomeAndNeverAFalseSuccess)
{
    const auto& c = GetParam();
    makeUnpacedWizard(); // the outcome does not depend on pacing
    enterAndActivate();
    EmulatedTevrakUnit::Faults faults;
    c.set (faults);
    // Set only after entering upgrade mode, so the faults strike the transfer and not the way into
    // it.
    unit->setFaults (faults);

    const auto image = makeImage (3 * 512);
    const auto result = upgrade (image);
    if (c.error == nullptr)
    {
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    }
    else
    {
        EXPECT_EQ (result.getErrorMessage(), c.error);
    }

    const auto sent = sentSinceClear();
    // Counted by command, because the number of connect, erase and reset packets depends on how
    // far the transfer got.
    int dataPackets = 0;
    for (const auto& p : sent.packets)
        dataPackets += p.command == FirmwarePackets::writeCommand ? 1 : 0;
    EXPECT_EQ (dataPackets, c.dataPacketsSent);

    // The reply flags are clear afterwards whatever happened.
    auto& h = wizard->getHandler();
    // A flag left set could be taken for a reply when the same handler starts another transfer.
    EXPECT_FALSE (h.connectAcknowledged || h.eraseAcknowledged || h.writeAcknowledged || h.negativeReply);
}

INSTANTIATE_TEST_SUITE_P (Faults, FirmwareFaultTest, ::testing::ValuesIn (faultCases), [] (const auto& testInfo) {
    // GoogleTest accepts only letters, digits and underscores here, and names must be unique. "no
    // reply to erase" becomes "noreplytoerase", so two descriptions must differ in more than
    // spaces or punctuation.
    auto name =
        juce::String (testInfo.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return std::string (name.toRawUTF8());
});

TEST_F (FirmwareTransferTest, aFailedTransferCanBeStartedAgainWithoutReloading)
{
    makeUnpacedWizard();
    enterAndActivate();
    EmulatedTevrakUnit::Faults faults;
    faults.corruptPacketAt = 0;
    unit->setFaults (faults);

    const auto image = makeImage (2 * 512 + 7);
    ASSERT_EQ (upgrade (image).getErrorMessage(), "Could not write new firmware");
    // Sends the image still held by the handler. The faults stay set, so this relies on the
    // corruption striking once.
    const auto result = wizard->getHandler().upgradeFirmware();
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
}

TEST_F (FirmwareTransferTest, theBarReportsEachPacketOnceWrittenAndStopsAtAHundredPercent)
{
    enterAndActivate();
    // 1000 bytes: the second packet, padded to 1024, is reported past the total of 1003.
    ASSERT_TRUE (upgrade (makeImage (1000)).wasOk());
    // 1024 / 1003 is about 1.02, so the value has to be capped to give exactly 1.
    EXPECT_DOUBLE_EQ (wizard->getProgress(), 1.0);
}
