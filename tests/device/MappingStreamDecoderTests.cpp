/*
 * Feeds whole transfers, correct and broken, to the decoder that stands on the receiving side, and
 * checks that it returns product, mode and data or names what was wrong. Broken ones are made by
 * changing, removing or adding messages in a correct transfer. The last test checks the search for
 * messages sent without a pause, which works on arrival times alone.
 */
#include "device/MappingMessages.h"
#include "emulator/MappingStreamDecoder.h"
#include "emulator/EmulatedTevrakUnit.h"
#include <gtest/gtest.h>

using namespace MappingMessages;

namespace
{
// Message 0 is the mode select, message 1 the attention, and the data starts at 2. With 152 data
// bytes the closing attention is message 154 and the end 155, which the cases below rely on. mode
// counts from 0, so 5 is decoded as mode number 6.
std::vector<Bytes> transfer (int dataCount, int product = 147, int mode = 1)
{
    std::vector<Bytes> messages { modeSelect (product, mode), attention() };
    for (int i = 0; i < dataCount; ++i)
        messages.push_back (nibbleByte ((juce::uint8) i));
    messages.push_back (attention());
    messages.push_back (end());
    return messages;
}

juce::StringArray decode (const std::vector<Bytes>& messages, MappingStreamDecoder& decoder)
{
    for (const auto& m : messages)
        decoder.feed (m);
    return decoder.getViolations();
}
} // namespace

TEST (MappingStreamDecoder, aCorrectTransferDecodesProductModeAndBytes)
{
    MappingStreamDecoder decoder;
    EXPECT_TRUE (decode (transfer (152, 150, 5), decoder).isEmpty());
    ASSERT_EQ (decoder.getTransfers().size(), 1u);
    const auto& t = decoder.getTransfers()[0];
    EXPECT_EQ (t.productId, 150);
    EXPECT_EQ (t.modeNumber, 6);
    EXPECT_EQ (t.data[0], 0);
    EXPECT_EQ (t.data[151], 151);
    EXPECT_TRUE (decoder.isIdle());
}

TEST (MappingStreamDecoder, protocolViolationsAreNamed)
{
    struct Case
    {
        const char* what;
        std::vector<Bytes> messages;
        const char* violation;
    };
    auto withData = [] (int index, Bytes replacement) {
        auto messages = transfer (152);
        // Data byte n is message n + 2. An index of -2 wraps as size_t and the addition brings it
        // back to 0, which replaces the mode select.
        messages[(size_t) index + 2] = replacement;
        return messages;
    };
    auto without = [] (size_t index) {
        auto messages = transfer (152);
        messages.erase (messages.begin() + (long) index);
        return messages;
    };
    std::vector<Case> cases = {
        { "wrong channel", withData (10, { 0x9E, 0x01, 0x02 }), "data on the wrong channel" },
        { "nibble over 15", withData (3, { 0x9F, 0x10, 0x00 }), "nibble over 15" },
        { "velocity over 15", withData (3, { 0x9F, 0x01, 0x20 }), "nibble over 15" },
        { "too few bytes", transfer (151), "wrong count: 151 data bytes" },
        { "too many bytes", transfer (153), "extra data byte" },
        { "no opening attention", without (1), "missing attention after mode select" },
        { "no end message",
          [&] {
              // Message 155 is the end. Its absence shows only when something else comes in its
              // place, so a data byte is added.
              auto m = without (155);
              m.push_back (nibbleByte (1));
              return m;
          }(),
          "missing end message" },
        { "no closing attention", without (154), "end before the closing attention" },
        { "data before the mode select", without (0), "message outside a transfer" },
        { "broken mode select", withData (-2, { 0xF0, 0x1D, 0x03, 0x01, 0x13, 0x01, 0x02, 0x7F, 0xF7 }),
          "malformed mode select" },
    };
    for (const auto& c : cases)
    {
        MappingStreamDecoder decoder;
        const auto violations = decode (c.messages, decoder);
        ASSERT_FALSE (violations.isEmpty()) << c.what;
        // Only the first violation is compared, since one fault can make the messages after it
        // wrong too.
        EXPECT_TRUE (violations[0].contains (c.violation)) << c.what << ": " << violations[0];
        EXPECT_TRUE (decoder.getTransfers().empty()) << c.what;
    }
}

TEST (MappingStreamDecoder, aNewModeSelectInsideATransferStartsOver)
{
    auto messages = transfer (40);
    // The 30 messages left are the mode select, the attention and 28 data bytes, so the new mode
    // select arrives in the middle of the data. The cut transfer counts as one violation and
    // leaves no entry.
    messages.resize (30);
    for (const auto& m : transfer (152, 148, 2))
        messages.push_back (m);

    MappingStreamDecoder decoder;
    const auto violations = decode (messages, decoder);
    EXPECT_EQ (violations.size(), 1);
    ASSERT_EQ (decoder.getTransfers().size(), 1u);
    EXPECT_EQ (decoder.getTransfers()[0].productId, 148);
}

TEST (PacingCheck, findsEveryThirdMessageThatCameWithoutAPause)
{
    auto log = [] (std::vector<double> times) {
        std::vector<EmulatedTevrakUnit::Received> received;
        for (auto t : times)
            received.push_back ({ {}, t });
        return received;
    };
    struct Case
    {
        std::vector<double> times;
        std::vector<int> expected;
    };
    // The expected numbers are indices of messages. In the second row message 2 comes 0.2 after
    // message 0, with no pause of 0.9 between them, and is listed; message 3 follows 1.1 later and
    // is not. Two messages close together, as in the first row, are allowed.
    const Case cases[] = {
        { { 0, 0.1, 1.2, 1.3, 2.4, 2.5 }, {} },
        { { 0, 0.1, 0.2, 1.3 }, { 2 } },
        { { 0, 0.1, 0.2, 0.3, 1.3, 1.4 }, { 2, 3 } },
        { { 0, 0.5, 1.5, 1.6 }, {} },
    };
    for (const auto& c : cases)
    {
        const auto found = findUnpacedRuns (log (c.times), 0.9);
        EXPECT_EQ (std::vector<int> (found.begin(), found.end()), c.expected);
    }
}
