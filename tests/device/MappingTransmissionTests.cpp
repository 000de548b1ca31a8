/*
 * Sends a mapping from an engine to an emulated controller over virtual MIDI ports and compares
 * what arrives with the byte sequence the image should give. The engine looks up its port by name
 * through a counting wrapper around the virtual ports, opens it and sends; the unit logs the raw
 * messages with their times and also decodes them into transfers. The tests read either log after
 * sendMapping() returns. The wrapper must be in place and the device name set before a send, which
 * the fixture does. The last test checks which port names count as a controller's.
 */
#include "EngineFixture.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "device/MappingTransmission.h"
#include "editor/DeviceSelectComponent.h"

using namespace MappingMessages;

namespace
{
// Counts how often the port list is read, to show which failures never look at the ports.
class CountingPorts final : public MidiPortSystem
{
public:
    explicit CountingPorts (MidiPortSystem& p) : inner (p) {}
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override
    {
        ++listings;
        return inner.getOutputDevices();
    }
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return inner.getInputDevices(); }
    bool isAvailable() override { return inner.isAvailable(); }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& id) override
    {
        ++opens;
        return inner.openOutput (id);
    }
    std::unique_ptr<MidiInputPort> openInput (const juce::String& id, juce::MidiInputCallback* c) override
    {
        return inner.openInput (id, c);
    }

    // Held by reference and not owned, so the wrapped system must outlive this object.
    MidiPortSystem& inner;
    int listings = 0, opens = 0;
};
} // namespace

class MappingTransmissionTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        MappingTransmission::installInEngine (*engine);
        unit = std::make_unique<EmulatedTevrakUnit> (ports, "Tevrak X 3 MIDI");
        // The unit attaches straight to ports, while the engine's lookups pass through this
        // wrapper and are counted.
        counting = std::make_unique<CountingPorts> (ports);
        scoped = std::make_unique<ScopedMidiPortSystem> (*counting);
        engine->setDeviceName ("Tevrak X 3 MIDI");
    }

    void TearDown() override
    {
        // scoped was built on counting, so it goes first, while the wrapper and the ports behind
        // it still exist.
        scoped.reset();
        unit.reset();
        EngineFixture::TearDown();
    }

    // What the unit must receive for the image as it stands: built from the message encoders.
    std::vector<Bytes> expectedStream (int product, int mode) const
    {
        // mode is the engine's zero-based index; the message carries it plus one, so mode 1 is
        // sent as 02.
        std::vector<Bytes> messages { modeSelect (product, mode), attention() };
        for (auto b : dataStream (image()))
            messages.push_back (nibbleByte (b));
        messages.push_back (attention());
        messages.push_back (end());
        return messages;
    }

    std::vector<Bytes> received() const
    {
        std::vector<Bytes> result;
        for (const auto& r : unit->getReceived())
            result.push_back (r.bytes);
        return result;
    }

    // Declared first and therefore destroyed last: counting keeps a reference to it.
    VirtualMidiPorts ports;
    std::unique_ptr<EmulatedTevrakUnit> unit;
    std::unique_ptr<CountingPorts> counting;
    std::unique_ptr<ScopedMidiPortSystem> scoped;
};

TEST_F (MappingTransmissionTest, theFactoryMappingReachesTheUnitExactly)
{
    ASSERT_TRUE (engine->sendMapping().wasOk());

    const auto got = received();
    // One mode select, one attention, 152 data bytes with a message each, one attention and one
    // end make 156.
    ASSERT_EQ (got.size(), 156u);
    // expectedStream() is itself built by the encoders, so the literal bytes below pin the wire
    // form independently: product 147 is 1 * 128 + 0x13, and a data byte 0x90 travels as the
    // nibbles 09 and 00.
    EXPECT_EQ (got, expectedStream (147, 1));
    // The opening of the stream as the controller's documentation shows it.
    EXPECT_EQ (toHex (got[0]), "F0 1D 03 01 13 00 02 7F F7");
    EXPECT_EQ (toHex (got[2]), "9F 09 00");
    EXPECT_EQ (toHex (got[7]), "9F 00 0B");
    EXPECT_EQ (toHex (got[11]), "9F 07 0F");
    EXPECT_EQ (toHex (got[12]), "9F 0F 00");

    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");
    ASSERT_EQ (unit->getTransfers().size(), 1u);
    EXPECT_EQ (unit->getTransfers()[0].productId, 147);
    EXPECT_EQ (unit->getTransfers()[0].modeNumber, 2);
    EXPECT_EQ (unit->getTransfers()[0].data, dataStream (image()));
}

TEST_F (MappingTransmissionTest, everyModeSendsTheSameDataWithItsOwnModeNumber)
{
    for (int mode : { 5, 0, 10 })
    {
        // at (0) below reads the oldest transfer, which in later rounds would still be that of
        // mode 5 if the log were kept.
        unit->clearLog();
        engine->setCurrentMode (mode);
        ASSERT_TRUE (engine->sendMapping().wasOk());
        EXPECT_EQ (received(), expectedStream (147, mode)) << mode;
        EXPECT_EQ (unit->getTransfers().at (0).modeNumber, mode + 1);
    }
}

TEST_F (MappingTransmissionTest, theChosenModelNamesItsProduct)
{
    engine->setProductId (146 + 4);
    ASSERT_TRUE (engine->sendMapping().wasOk());
    // Fourteen characters cover the first five bytes, up to the low part of the product: 150 = 1 *
    // 128 + 0x16.
    EXPECT_EQ (toHex (received().at (0)).substring (0, 14), "F0 1D 03 01 16");
}

TEST_F (MappingTransmissionTest, editedImageBytesReachTheUnit)
{
    // The table starts at data byte 27 and sends five bytes for each of its first 25 records.
    // Record 24, byte 4 is data byte 27 + 24 * 5 + 4 = 151, which two leading messages make
    // message 153; record 0, byte 2 is message 2 + 27 + 2 = 31.
    image().userDefinedTable()[24][4] = 0xFF;
    image().userDefinedTable()[0][2] = 0x00;
    image().keyboardHeader[7] = 0x55;         // never sent
    image().userDefinedTable()[25][0] = 0x66; // never sent

    ASSERT_TRUE (engine->sendMapping().wasOk());
    const auto got = received();
    EXPECT_EQ (got[153], (Bytes { 0x9F, 0x0F, 0x0F }));
    EXPECT_EQ (got[31], (Bytes { 0x9F, 0x00, 0x00 }));
    EXPECT_EQ (unit->getTransfers().at (0).data, dataStream (image()));
}

TEST_F (MappingTransmissionTest, failuresBeforeTheTransferSendNothing)
{
    EmulatedTevrakUnit stubborn (ports, "Tevrak X 8 MIDI");
    ports.setOpenFails (stubborn.getOutputIdentifier(), true);

    struct Case
    {
        const char* port;
        const char* error;
        int listings;
    };
    // A name must match whole and in letter case: both near misses of the port that is present are
    // refused. An empty name fails before the list is read, a port that refuses to open after one
    // reading.
    const Case cases[] = {
        { "", "No device selected", 0 },
        { "tevrak x 3 midi", "tevrak x 3 midi: device does not exist", 1 },
        { "Tevrak X 3", "Tevrak X 3: device does not exist", 1 },
        { "Tevrak X 8 MIDI", "Tevrak X 8 MIDI: could not open device", 1 },
    };
    for (const auto& c : cases)
    {
        counting->listings = 0;
        engine->setDeviceName (c.port);
        EXPECT_EQ (engine->sendMapping().getErrorMessage(), c.error);
        EXPECT_EQ (counting->listings, c.listings) << c.port;
    }
    EXPECT_TRUE (received().empty());
    EXPECT_TRUE (stubborn.getReceived().empty());
}

TEST_F (MappingTransmissionTest, aUnitUnpluggedDuringTheTransferIsReportedAsAFailure)
{
    // The 40 messages are the mode select, the attention and 38 of the 152 data bytes, so the
    // transfer breaks off well before its closing messages.
    unit->unplugAfterMessages (40);
    EXPECT_EQ (engine->sendMapping().getErrorMessage(), "Tevrak X 3 MIDI: device disconnected during transfer");
    EXPECT_EQ (received().size(), 40u);
}

TEST_F (MappingTransmissionTest, theFirstOfTwoPortsWithTheSameNameIsUsed)
{
    // Added after the unit made in SetUp(), so it is the second of the two.
    EmulatedTevrakUnit twin (ports, "Tevrak X 3 MIDI");
    ASSERT_TRUE (engine->sendMapping().wasOk());
    EXPECT_EQ (received().size(), 156u);
    EXPECT_TRUE (twin.getReceived().empty());
}

TEST_F (MappingTransmissionTest, neverMoreThanTwoMessagesWithoutAPause)
{
    // Pauses are sleeps of at least the asked length, so only lower bounds are checked here;
    // the benchmark prints how long they really take.
    ASSERT_TRUE (engine->sendMapping().wasOk());
    const auto log = unit->getReceived();
    ASSERT_EQ (log.size(), 156u);

    EXPECT_TRUE (findUnpacedRuns (log, 0.9).isEmpty());
    EXPECT_GE (log[2].timeMs - log[1].timeMs, 1.9);
    // Messages go in pairs: 2 and 3 together, then a gap before 4, before 6 and so on up to 154.
    // The longer gap checked above separates the attention message from the first data byte.
    for (size_t i = 4; i < log.size(); i += 2)
        EXPECT_GE (log[i].timeMs - log[i - 1].timeMs, 0.9) << i;
}

TEST (ControllerPorts, theChooserOffersNoPortOfAUnitInUpgradeMode)
{
    struct Case
    {
        const char* name;
        bool offered;
    };
    const Case cases[] = {
        { "Tevrak 3X MIDI", true },
        { "ZELVOR Keys MIDI 1", true },
        { "Zelvor firmware upgrade", false },
        { "Zelvor firmware upgrade MIDI 1", false }, // would match the controller pattern otherwise
        { "Some Synth", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isControllerPort (c.name), c.offered) << c.name;
}
