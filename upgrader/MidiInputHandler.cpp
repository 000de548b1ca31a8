#include "MidiInputHandler.h"
#include "platform/Files.h"
#include "FirmwarePackets.h"
#include "ports/Wire.h"
#include "base/BoundedFile.h"
#include "base/PrintableText.h"
#include "WaitMs.h"

namespace zelvor
{
namespace
{
constexpr int pollMs = 33;
// 150 polls of 33 ms make a window of about 4.95 s, when pollCounter starts at 0.
constexpr int pollsPerWindow = 150;
} // namespace

using Handler = MidiInputHandler;

juce::Result readFirmwareImage (const juce::File& file, juce::MemoryBlock& contents)
{
    if (BoundedFile::read (file, FirmwarePackets::maxImageBytes, contents))
        return juce::Result::ok();
    // The one cause that applies, so that the user knows what to fix.
    Platform::FileFacts info;
    const bool found = Platform::factsOf (file.getFullPathName().toRawUTF8(), info);
    const auto cause = ! found                                           ? juce::String ("no such file")
                       : info.kind != Platform::FileFacts::Kind::regular ? juce::String ("not a regular file")
                       : info.size > FirmwarePackets::maxImageBytes      ? juce::String ("2 MiB or larger")
                                                                         : juce::String ("cannot be read");
    return juce::Result::fail ("Firmware exception! (" + printableText (file.getFullPathName()) + ": " + cause + ")");
}

Handler::MidiInputHandler (TransferListener& transferListener, const UpgradeOptions& engineOptions, int productId)
    : listener (transferListener), options (engineOptions), unitProductId (productId)
{
}

Handler::~MidiInputHandler()
{
    closeDevices();
    // closeDevices leaves the output alone when no input was open, so it is released here too.
    midiOutput.reset();
}

void Handler::openDevices (const juce::String& portName)
{
    closeDevices();
    auto& ports = MidiPortSystem::current();

    // The input is matched ignoring case, the output exactly.
    midiInput = ports.openInputNamed (portName, this, true);
    midiOutput = ports.openOutputNamed (portName);

    // Replies start only after both ports have been looked up. A port that was not found stays
    // null, which isReady and upgradeFirmware test.
    if (midiInput != nullptr)
        midiInput->start();
}

void Handler::closeDevices()
{
    if (midiInput != nullptr)
    {
        midiInput->stop();
        midiInput.reset();
        midiOutput.reset();
    }
}

void Handler::clearReplies()
{
    resetAcknowledged = false;
    writeAcknowledged = false;
    eraseAcknowledged = false;
    connectAcknowledged = false;
    negativeReply = false;
}

void Handler::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    using FirmwarePackets::Reply;
    // Nothing but atomic flags is touched here, because the message thread is polling them at the
    // same time.
    switch (FirmwarePackets::decodeReply (message.getRawData(), message.getRawDataSize()).kind)
    {
        case Reply::negative: negativeReply = true; break;
        case Reply::connect: connectAcknowledged = true; break;
        case Reply::erase: eraseAcknowledged = true; break;
        case Reply::write: writeAcknowledged = true; break;
        case Reply::reset: resetAcknowledged = true; break;
        case Reply::none:
        default: break;
    }
}

juce::Result Handler::loadFirmware (const juce::File& file)
{
    // The old image goes first, so a failed read leaves size 0 and not the previous firmware.
    imageSize = 0;
    image.free();
    juce::MemoryBlock contents;
    if (auto read = readFirmwareImage (file, contents); read.failed())
        return read;

    setImage (contents);
    return juce::Result::ok();
}

void Handler::setImage (const juce::MemoryBlock& contents)
{
    // One zero byte follows the image.
    image.calloc (contents.getSize() + 1);
    if (! contents.isEmpty()) // an empty block has no data for memcpy to read
        memcpy (image.get(), contents.getData(), contents.getSize());
    // The size is capped at the 32-bit maximum, since a plain cast would wrap to a small number.
    imageSize = (juce::uint32) juce::jmin (contents.getSize(), (size_t) std::numeric_limits<juce::uint32>::max());
}

void Handler::sendPaced (const std::vector<juce::uint8>& message)
{
    midiOutput->sendMessageNow (Wire::toMidi (message));

    // With pacing on, every second message is followed by a 1 ms wait: the counter goes 1, 2,
    // wait, 0. It runs on across packets and commands until the next upgrade resets it.
    if (options.pacesTransfer() && ++pacingCounter == 2)
    {
        waitMs (1);
        pacingCounter = 0;
    }
}

void Handler::sendPacketBytes (const std::vector<juce::uint8>& packet)
{
    // Each packet byte becomes a MIDI message of its own, so a packet of 10 bytes counts as 10
    // towards the pacing.
    for (auto byte : packet)
        sendPaced (FirmwarePackets::encodeByte (byte));
}

void Handler::sendCommand (std::vector<juce::uint8> packet)
{
    // The last byte is the checksum's place and is not part of the sum, so the packet must not be
    // empty. Only commands get the attention message in front; data packets go out without it.
    packet.back() = FirmwarePackets::checksum (packet.data(), packet.size() - 1);
    sendPaced (FirmwarePackets::attentionMessage());
    sendPacketBytes (packet);
}

bool Handler::waitWindow (std::atomic<bool>& flag, bool alsoEndOnNegative)
{
    // The flag is tested before the first wait, so a reply that is already in returns at once.
    // Success leaves pollCounter as it is; only a timeout or a negative reply sets it back to 0.
    while (! flag)
    {
        waitMs (pollMs);
        if (alsoEndOnNegative && negativeReply)
        {
            pollCounter = 0;
            return false;
        }
        if (++pollCounter >= pollsPerWindow)
        {
            pollCounter = 0;
            return false;
        }
    }
    return true;
}

juce::Result Handler::upgradeFirmware()
{
    using namespace FirmwarePackets;

    if (midiInput == nullptr)
        return juce::Result::fail ("No MIDI input device is open");
    if (midiOutput == nullptr)
        return juce::Result::fail ("No MIDI output device is open");

    // A reply left from an earlier run would otherwise end the first wait before this unit has
    // answered.
    clearReplies();

    if (! isImageSizeAcceptable ((juce::int64) imageSize))
        return juce::Result::fail ("Firmware exception!");

    pacingCounter = 0;
    if (listener.transferShouldStop())
        return juce::Result::fail ("Stopped before the transfer");

    listener.transferPhaseChanged (UpgradeView::TransferPhase::connecting);
    sendCommand (commandPacket (connectCommand, 0x00));
    pollCounter = 0;
    if (! waitWindow (connectAcknowledged))
    {
        clearReplies();
        return juce::Result::fail ("Could not connect to hardware");
    }

    waitMs (0);

    listener.transferPhaseChanged (UpgradeView::TransferPhase::erasing);
    sendCommand (commandPacket (eraseCommand, eraseCodeFor (unitProductId)));
    pollCounter = 0;
    if (! waitWindow (eraseAcknowledged))
        clearReplies(); // a unit that does not confirm the erase is written all the same

    waitMs (0);

    listener.transferPhaseChanged (UpgradeView::TransferPhase::installing);
    juce::uint8 sequence = 0;
    for (juce::uint32 position = 0; position < imageSize; position += (juce::uint32) dataBytesPerPacket)
    {
        // Stopped between two packets, the unit waits in upgrade mode to be written again.
        if (listener.transferShouldStop())
        {
            clearReplies();
            return juce::Result::fail ("Stopped after " + juce::String (position) + " of " + juce::String (imageSize)
                                       + " bytes");
        }
        // The sequence number is 8 bits wide and wraps from 255 to 0. The length passed is all
        // that remains of the image, which for the last packet can be less than a full one.
        const auto packet = dataPacket (sequence++, image.get() + position, imageSize - position);
        // Cleared before sending, because the reply comes in on another thread: clearing it
        // afterwards could wipe an answer that had already arrived.
        writeAcknowledged = false;
        sendPacketBytes (packet);

        // The poll counter carries over between packets; a second window starts afresh.
        if (! waitWindow (writeAcknowledged))
        {
            // If earlier packets used up 100 polls, the first window ends after 50 more, about
            // 1.65 s, and this one then lasts the full 150. The packet is not sent again in
            // between.
            if (! waitWindow (writeAcknowledged))
            {
                clearReplies();
                return juce::Result::fail ("Could not write new firmware");
            }
        }
        // The position has moved past this packet before it is reported.
        listener.transferBytesWritten ((juce::int64) position + dataBytesPerPacket, (juce::int64) imageSize);
    }

    waitMs (0);

    // The loop does not ask again after its last packet, so this is the last point where a stop
    // keeps the reset from being sent.
    if (listener.transferShouldStop())
    {
        clearReplies();
        return juce::Result::fail ("Stopped after " + juce::String (imageSize) + " of " + juce::String (imageSize)
                                   + " bytes, before the reset");
    }

    listener.transferPhaseChanged (UpgradeView::TransferPhase::resetting);
    listener.finalResetRunning (true);
    resetAcknowledged = false;
    sendCommand (commandPacket (resetCommand, 0x00));
    pollCounter = 0;
    waitWindow (resetAcknowledged, true);
    listener.finalResetRunning (false);

    // Both flags are copied before clearReplies wipes them. With neither set, the unit stayed
    // silent for the whole window, and that still counts as success.
    const bool acknowledged = resetAcknowledged, refused = negativeReply;
    clearReplies();
    // The image is fully written by now, so this failure carries instructions for the user and not
    // an error.
    if (! acknowledged && refused)
        return juce::Result::fail ("Your firmware has been upgraded! Power off your unit and wait for 5 seconds, "
                                   "then turn back on for changes to take effect");

    waitMs (0);
    return juce::Result::ok();
}
} // namespace zelvor
