/*
 * Follows a transfer through four states: mode select, attention, data bytes sent as nibble pairs
 * and closed by a second attention, then the end message. feed handles one message at a time and
 * reports breaches through describe, which logs them and marks the pending transfer unclean. A
 * transfer joins the list at its end message if it is still clean.
 */
#include "MappingStreamDecoder.h"

namespace
{
bool isModeSelect (const Wire::Bytes& m)
{
    return m.size() == 9 && m[0] == 0xF0 && m[1] == 0x1D && m[2] == 0x03 && m[3] < 0x80 && m[4] < 0x80 && m[5] == 0x00
           && m[6] >= 1 && m[6] <= 11 && m[7] == 0x7F && m[8] == 0xF7;
}

bool isNoteOn (const Wire::Bytes& m) { return m.size() == 3 && (m[0] & 0xF0) == 0x90; }

// Read from the wire on its own, not taken from the sender, so that the two check each other.
const Wire::Bytes endMessage { 0x9E, 0x7F, 0x7F };
} // namespace

void MappingStreamDecoder::feed (const Wire::Bytes& m)
{
    using Wire::attention;
    using Wire::toHex;
    const auto describe = [&m, this] (const juce::String& text) {
        pendingClean = false;
        violations.add ("message " + juce::String (messageIndex) + " [" + toHex (m) + "]: " + text);
    };
    ++messageIndex;

    const bool selectMessage = ! m.empty() && m[0] == 0xF0;

    switch (state)
    {
        case State::waitingForModeSelect:
            if (isModeSelect (m))
            {
                pending = {};
                pendingClean = true;
                pending.productId = (m[3] << 7) | m[4];
                pending.modeNumber = m[6];
                state = State::waitingForAttention;
            }
            else
            {
                describe (selectMessage ? "malformed mode select" : "message outside a transfer");
            }
            return;

        case State::waitingForAttention:
            if (m == attention())
            {
                dataCount = 0;
                state = State::receivingData;
            }
            else
            {
                describe ("missing attention after mode select");
                state = State::waitingForModeSelect;
            }
            return;

        case State::receivingData:
            if (m == attention())
            {
                // A wrong count still moves on, so that the end message is taken as the end and
                // not as a stray; the unclean mark keeps the transfer out of the list.
                if (dataCount != numStreamBytes)
                    describe ("wrong count: " + juce::String (dataCount) + " data bytes");
                state = State::waitingForEnd;
            }
            else if (m == endMessage)
            {
                // Tested before the note checks: 9E 7F 7F is itself a note on and would otherwise
                // be reported as data on the wrong channel.
                describe ("end before the closing attention");
                state = State::waitingForModeSelect;
            }
            else if (isNoteOn (m) && (m[0] & 0x0F) != 0x0F)
            {
                describe ("data on the wrong channel");
            }
            else if (isNoteOn (m))
            {
                if (m[1] > 15 || m[2] > 15)
                    describe ("nibble over 15");
                else if (dataCount >= numStreamBytes)
                    describe ("extra data byte");
                else
                    pending.data[(size_t) dataCount] = (juce::uint8) ((m[1] << 4) | m[2]);
                // Bad and extra bytes count too, so a bad one does not shift those after it and
                // extra ones show in the final count.
                ++dataCount;
            }
            else
            {
                describe (selectMessage ? "mode select inside a transfer" : "unexpected message in data");
                if (isModeSelect (m))
                {
                    // The controller starts over on a new mode select.
                    state = State::waitingForModeSelect;
                    // feed will count this message again, so stepping back keeps its number. The
                    // report has to come first, since it clears pendingClean, which the new
                    // transfer then sets.
                    --messageIndex;
                    feed (m);
                }
            }
            return;

        case State::waitingForEnd:
            // Set before the test, so that a mode select handed back to feed opens a new transfer.
            state = State::waitingForModeSelect;
            if (m == endMessage)
            {
                if (pendingClean)
                    transfers.push_back (pending);
            }
            else
            {
                describe ("missing end message");
                if (isModeSelect (m))
                {
                    --messageIndex;
                    feed (m);
                }
            }
            return;
    }
}
