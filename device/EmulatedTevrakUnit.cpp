/*
 * Plays a plugged-in controller: the constructor opens ports in the given set, and arriving
 * messages are logged with their time and fed to a decoder. One lock guards the port ids, the log,
 * the decoder and the unplug limit, and the getters return copies made under it. findUnpacedRuns
 * works on such a copied log.
 */
#include "EmulatedTevrakUnit.h"

EmulatedTevrakUnit::EmulatedTevrakUnit (VirtualMidiPorts& p, const juce::String& name)
    : ports (p), portName (name), decoder (std::make_unique<MappingStreamDecoder>())
{
    plugIn();
}

EmulatedTevrakUnit::~EmulatedTevrakUnit() { unplug(); }

juce::String EmulatedTevrakUnit::getOutputIdentifier() const
{
    const juce::ScopedLock sl (lock);
    return outputId;
}

bool EmulatedTevrakUnit::isPluggedIn() const
{
    const juce::ScopedLock sl (lock);
    return outputId.isNotEmpty();
}

void EmulatedTevrakUnit::plugIn()
{
    const juce::ScopedLock sl (lock);
    // A filled outputId is what marks the unit as plugged in, so a second call adds no second pair
    // of ports.
    if (outputId.isEmpty())
    {
        outputId = ports.addOutput (portName, this);
        inputId = ports.addInput (portName);
    }
}

void EmulatedTevrakUnit::unplug()
{
    const juce::ScopedLock sl (lock);
    if (outputId.isNotEmpty())
    {
        ports.removePort (outputId);
        ports.removePort (inputId);
        outputId = {};
        inputId = {};
    }
}

void EmulatedTevrakUnit::unplugAfterMessages (int count)
{
    const juce::ScopedLock sl (lock);
    unplugAfter = count;
}

void EmulatedTevrakUnit::messageReceived (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (lock);
    auto bytes = MappingMessages::fromMidi (message);
    received.push_back ({ bytes, juce::Time::getMillisecondCounterHiRes() });
    decoder->feed (bytes);

    // The log's size is the count, so messages logged before the limit was set count too. unplug
    // takes the lock again, which works because juce::CriticalSection is re-entrant.
    if (unplugAfter > 0 && (int) received.size() >= unplugAfter)
        unplug();
}

std::vector<EmulatedTevrakUnit::Received> EmulatedTevrakUnit::getReceived() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

std::vector<MappingStreamDecoder::Transfer> EmulatedTevrakUnit::getTransfers() const
{
    const juce::ScopedLock sl (lock);
    return decoder->getTransfers();
}

juce::StringArray EmulatedTevrakUnit::getViolations() const
{
    const juce::ScopedLock sl (lock);
    return decoder->getViolations();
}

void EmulatedTevrakUnit::clearLog()
{
    const juce::ScopedLock sl (lock);
    received.clear();
    decoder = std::make_unique<MappingStreamDecoder>();
}

juce::Array<int> findUnpacedRuns (const std::vector<EmulatedTevrakUnit::Received>& log, double minPauseMs)
{
    juce::Array<int> positions;
    int messagesSincePause = 1;
    // With times 0, 0, 0, 5 and a pause of 1, the third message makes the count 3 and adds
    // position 2; the gap of 5 resets it to 1.
    for (size_t i = 1; i < log.size(); ++i)
    {
        if (log[i].timeMs - log[i - 1].timeMs >= minPauseMs)
            messagesSincePause = 1;
        else if (++messagesSincePause > 2)
            positions.add ((int) i);
    }
    return positions;
}
