/*
 * Acts as the unit at the far end of the port set: a message from the program is logged with its
 * time and goes to the decoder for the current mode. Mapping transfers are decoded and kept, while
 * whole firmware packets update the image and the counters and are answered through reply. Answers
 * and mode switches normally run later on ReplyThread, after delays taken from Faults. The port
 * set's own lock guards the unit's changing state, so the methods ending in Locked and the
 * handlers behind messageReceived need it held.
 */
#include "EmulatedTevrakUnit.h"
#include <map>

// Runs the unit's answers and port changes later, on a thread of its own, as a device would.
class EmulatedTevrakUnit::ReplyThread final : public juce::Thread
{
public:
    ReplyThread() : juce::Thread ("Emulated unit") { startThread(); }
    ~ReplyThread() override { stopThread (2000); }

    void schedule (int delayMs, std::function<void()> action)
    {
        {
            const juce::ScopedLock sl (queueLock);
            // Keyed by the time an action is due; a multimap keeps actions with equal times in the
            // order they were scheduled.
            queue.emplace (juce::Time::getMillisecondCounterHiRes() + delayMs, std::move (action));
        }
        // run may be in a long wait for a later action, so it has to look at the queue again.
        wake.signal();
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            std::function<void()> next;
            // With nothing queued, run looks again every 100 ms: stopThread does not signal wake,
            // so this is how an idle thread notices that it should exit.
            int waitMs = 100;
            {
                const juce::ScopedLock sl (queueLock);
                if (! queue.empty())
                {
                    const auto due = queue.begin()->first - juce::Time::getMillisecondCounterHiRes();
                    if (due <= 0)
                    {
                        next = std::move (queue.begin()->second);
                        queue.erase (queue.begin());
                    }
                    else
                    {
                        // Less than a millisecond would be cut to 0 and make the loop spin: 0.4
                        // becomes 1.
                        waitMs = juce::jmax (1, (int) due);
                    }
                }
            }
            // Run with queueLock released. Actions take the port set's lock, and a thread holding
            // that lock may be inside schedule waiting for queueLock, so holding both here could
            // deadlock.
            if (next)
                next();
            else
                wake.wait (waitMs);
        }
    }

private:
    juce::CriticalSection queueLock;
    std::multimap<double, std::function<void()>> queue;
    juce::WaitableEvent wake;
};

namespace
{
// F0 1D 03 hi lo 00 7F 7F F7, or the short form F0 1D 03 hi lo 55 7F F7, naming this unit's product.
bool isEnterUpgradeRequest (const Wire::Bytes& m, int productId)
{
    // Each form tests its size first, so no index leaves the message. The product number comes in
    // two seven-bit halves: hi 1 and lo 2 give 1 * 128 + 2 = 130.
    const bool longForm = m.size() == 9 && m[5] == 0x00 && m[6] == 0x7F && m[7] == 0x7F && m[8] == 0xF7;
    const bool shortForm = m.size() == 8 && m[5] == 0x55 && m[6] == 0x7F && m[7] == 0xF7;
    return (longForm || shortForm) && m[0] == 0xF0 && m[1] == 0x1D && m[2] == 0x03 && ((m[3] << 7) | m[4]) == productId;
}

constexpr juce::uint8 writeCommand = 0x01, eraseCommand = 0x00, resetCommand = 0x02, connectCommand = 0x7F;
} // namespace

EmulatedTevrakUnit::EmulatedTevrakUnit (VirtualMidiPorts& p, const juce::String& name, int product,
                                        const juce::String& upgradeName)
    : ports (p), portName (name), upgradePortName (upgradeName), productId (product), lock (p.getLock()),
      mappingDecoder (std::make_unique<MappingStreamDecoder>()),
      firmwareDecoder (std::make_unique<FirmwareStreamDecoder>()), replyThread (std::make_unique<ReplyThread>())
{
    // Comes after all members are set up, since messages may arrive as soon as the ports show.
    plugIn();
}

// The caller must not hold the port set's lock: stopping the reply thread waits for its current
// action, which may itself be waiting for that lock.
EmulatedTevrakUnit::~EmulatedTevrakUnit()
{
    replyThread.reset(); // no answer may arrive once the unit has gone
    unplug();
}

juce::String EmulatedTevrakUnit::getOutputIdentifier() const
{
    const juce::ScopedLock sl (lock);
    return outputId;
}

EmulatedTevrakUnit::Mode EmulatedTevrakUnit::getMode() const
{
    const juce::ScopedLock sl (lock);
    return mode;
}

void EmulatedTevrakUnit::plugInLocked()
{
    // An empty id means unplugged, so plugging in twice adds no second pair of ports.
    if (outputId.isEmpty())
    {
        const auto& name = mode == Mode::normal ? portName : upgradePortName;
        outputId = ports.addOutput (name, this);
        inputId = ports.addInput (name);
    }
}

void EmulatedTevrakUnit::unplugLocked()
{
    if (outputId.isNotEmpty())
    {
        ports.removePort (outputId);
        ports.removePort (inputId);
        outputId = {};
        inputId = {};
    }
}

void EmulatedTevrakUnit::plugIn()
{
    const juce::ScopedLock sl (lock);
    plugInLocked();
}

void EmulatedTevrakUnit::unplug()
{
    const juce::ScopedLock sl (lock);
    unplugLocked();
}

// Runs on the reply thread, or on the caller's for switchToUpgradeMode. The old ports must go
// first, because plugInLocked does nothing while an id is set, and mode must change before it,
// because it picks the port name.
void EmulatedTevrakUnit::switchPorts (Mode newMode)
{
    const juce::ScopedLock sl (lock);
    unplugLocked();
    mode = newMode;
    attentionPending = false;
    firmwareDecoder = std::make_unique<FirmwareStreamDecoder>();
    plugInLocked();
}

void EmulatedTevrakUnit::unplugAfterMessages (int count)
{
    const juce::ScopedLock sl (lock);
    // Compared with the whole log, not counted from this call: with 5 messages logged and a count
    // of 3, the next message unplugs the unit. That message is still handled first.
    unplugAfter = count;
}

void EmulatedTevrakUnit::setFaults (const Faults& f)
{
    const juce::ScopedLock sl (lock);
    faults = f;
}

void EmulatedTevrakUnit::messageReceived (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (lock);
    auto bytes = Wire::fromMidi (message);
    received.push_back ({ bytes, juce::Time::getMillisecondCounterHiRes() });

    if (mode == Mode::normal)
        normalModeMessage (bytes);
    else
        upgradeModeMessage (bytes);

    if (unplugAfter > 0 && (int) received.size() >= unplugAfter)
        unplugLocked();
}

void EmulatedTevrakUnit::normalModeMessage (const Wire::Bytes& bytes)
{
    const auto attention = Wire::attention();

    // Between transfers an attention may open the enter-upgrade request instead of a mapping.
    if (bytes == attention && mappingDecoder->isIdle() && ! attentionPending)
    {
        attentionPending = true;
        return;
    }

    // The message after a held attention decides what it was for. An enter request uses up both;
    // otherwise the decoder gets the attention first and then this message, in the order they
    // came.
    if (attentionPending)
    {
        attentionPending = false;
        if (isEnterUpgradeRequest (bytes, productId))
        {
            if (faults.onArrival)
                faults.onArrival (0, -1);
            if (! faults.ignoresEnterMessage)
                replyThread->schedule (faults.enterDelayMs, [this] { switchPorts (Mode::upgrade); });
            return;
        }
        mappingDecoder->feed (attention);
    }

    mappingDecoder->feed (bytes);
}

void EmulatedTevrakUnit::upgradeModeMessage (const Wire::Bytes& bytes)
{
    FirmwareStreamDecoder::Packet packet;
    if (firmwareDecoder->feed (bytes, packet))
        packetReceived (packet);
}

void EmulatedTevrakUnit::packetReceived (const FirmwareStreamDecoder::Packet& packet)
{
    // A refused packet gets no reply and moves no counter, so when it is sent again it has the
    // same index and, with the fault cleared, is no longer taken as corrupted.
    const bool corrupted = packet.command == writeCommand && dataPackets == faults.corruptPacketAt;
    if (corrupted)
        faults.corruptPacketAt = -1;

    if (! packet.checksumOk || corrupted)
    {
        unitViolations.add ("packet refused: wrong checksum");
        return;
    }

    // The callback runs with the port set's lock held and before the command takes effect.
    if (faults.onArrival)
        faults.onArrival (packet.command, packet.command == writeCommand ? dataPackets : -1);

    switch (packet.command)
    {
        case connectCommand:
            if (! faults.noConnectReply)
                reply (connectCommand, false);
            return;

        case eraseCommand:
            eraseCode = packet.parameter;
            // Numbering restarts with the image, so the packet faults count from the last erase.
            firmwareImage.clear();
            dataPackets = 0;
            expectedSequence = 0;
            if (! faults.noEraseReply)
                reply (eraseCommand, false);
            return;

        case writeCommand:
        {
            // The sequence number is one byte, so packet 256 carries 0. A wrong number is noted
            // but the packet is still stored, and the expected number moves on by one: 0, 1, 3, 4
            // gives two violations.
            if (packet.parameter != (expectedSequence & 0xFF))
                unitViolations.add ("data packet " + juce::String (dataPackets) + " has sequence "
                                    + juce::String (packet.parameter));
            const int index = dataPackets++;
            ++expectedSequence;
            firmwareImage.insert (firmwareImage.end(), packet.data.begin(), packet.data.end());

            // With a value of 3, the packet with index 2 is stored and the ports go without a
            // reply. mode stays as it is, so plugIn would bring back the upgrade port.
            if (index == faults.vanishAfterPackets - 1)
            {
                unplugLocked();
                return;
            }
            if (index == faults.dropWriteReplyAt)
            {
                faults.dropWriteReplyAt = -1;
                return;
            }
            // A packet answered with a refusal has been stored and counted all the same. This
            // fault stays set, so it strikes again at the same index after another erase.
            reply (writeCommand, index == faults.negativeWriteReplyAt);
            return;
        }

        case resetCommand:
            ++resets;
            if (! faults.noResetReply)
                reply (resetCommand, faults.negativeResetReply);
            // The extra 20 ms let a delayed reply leave through the upgrade port before that port
            // goes. The switch happens even if the reply is withheld or negative.
            replyThread->schedule (faults.replyDelayMs + 20, [this] { switchPorts (Mode::normal); });
            return;

        default: unitViolations.add ("unknown command " + juce::String (packet.command)); return;
    }
}

void EmulatedTevrakUnit::reply (juce::uint8 command, bool negative)
{
    // The last byte tells the outcome: 0x00 for done, 0x7F for refused.
    const auto message = Wire::toMidi ({ 0x9F, command, (juce::uint8) (negative ? 0x7F : 0x00) });

    if (faults.replyAtOnce)
    {
        ports.sendFromInput (inputId, message);
        return;
    }

    // The id is copied now, so a reply that falls due after a port switch still names the port
    // pair the command came to.
    const auto input = inputId;
    replyThread->schedule (faults.replyDelayMs, [this, input, message] {
        const juce::ScopedLock sl (lock);
        ports.sendFromInput (input, message);
    });
}

// Works on copies taken under the lock and takes it again for each message, so that other threads
// can get in during the pauses. Call it without the lock held, or those pauses would block them.
std::vector<PlayedControl> EmulatedTevrakUnit::playControls()
{
    std::vector<PlayedControl> played;
    juce::String input;
    {
        const juce::ScopedLock sl (lock);
        if (mappingDecoder == nullptr || mappingDecoder->getTransfers().empty() || mode != Mode::normal)
            return {};
        played = controlMessages (mappingDecoder->getTransfers().back());
        input = inputId;
    }
    for (const auto& control : played)
    {
        for (const auto& message : control.messages)
        {
            {
                const juce::ScopedLock sl (lock);
                ports.sendFromInput (input, Wire::toMidi (message));
            }
            // A hand moves one control at a time.
            juce::Thread::sleep (2);
        }
    }
    return played;
}

std::vector<EmulatedTevrakUnit::Received> EmulatedTevrakUnit::getReceived() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

std::vector<MappingStreamDecoder::Transfer> EmulatedTevrakUnit::getTransfers() const
{
    const juce::ScopedLock sl (lock);
    return mappingDecoder->getTransfers();
}

// Grouped by source, not by time: mapping decoder, firmware decoder, then the unit's own.
juce::StringArray EmulatedTevrakUnit::getViolations() const
{
    const juce::ScopedLock sl (lock);
    auto all = mappingDecoder->getViolations();
    all.addArray (firmwareDecoder->getViolations());
    all.addArray (unitViolations);
    return all;
}

// Also forgets the stored mapping and any half-read transfer, so playControls gives nothing until
// a new transfer is complete. The firmware image and its counters stay.
void EmulatedTevrakUnit::clearLog()
{
    const juce::ScopedLock sl (lock);
    received.clear();
    unitViolations.clear();
    mappingDecoder = std::make_unique<MappingStreamDecoder>();
    firmwareDecoder = std::make_unique<FirmwareStreamDecoder>();
}

std::vector<juce::uint8> EmulatedTevrakUnit::getFirmwareImage() const
{
    const juce::ScopedLock sl (lock);
    return firmwareImage;
}

int EmulatedTevrakUnit::getDataPacketsAccepted() const
{
    const juce::ScopedLock sl (lock);
    return dataPackets;
}

int EmulatedTevrakUnit::getResets() const
{
    const juce::ScopedLock sl (lock);
    return resets;
}

int EmulatedTevrakUnit::getEraseCode() const
{
    const juce::ScopedLock sl (lock);
    return eraseCode;
}

juce::Array<int> findUnpacedRuns (const std::vector<EmulatedTevrakUnit::Received>& log, double minPauseMs)
{
    // With a pause of 5 and arrivals at 0, 1, 2, 20 and 21 ms, position 2 is the third in a row
    // and is listed; the gap before 20 starts a new run. A fourth message in a run would be listed
    // too.
    juce::Array<int> positions;
    int messagesSincePause = 1;
    for (size_t i = 1; i < log.size(); ++i)
    {
        if (log[i].timeMs - log[i - 1].timeMs >= minPauseMs)
            messagesSincePause = 1;
        else if (++messagesSincePause > 2)
            positions.add ((int) i);
    }
    return positions;
}
