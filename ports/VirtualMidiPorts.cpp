#include "VirtualMidiPorts.h"
#include <set>

class VirtualMidiPorts::Output final : public MidiOutputPort
{
public:
    Output (VirtualMidiPorts& o, juce::String id, juce::String n)
        : owner (o), identifier (std::move (id)), name (std::move (n))
    {
    }

    juce::String getName() const override { return name; }
    void sendMessageNow (const juce::MidiMessage& message) override { owner.deliverToOutput (identifier, message); }

private:
    VirtualMidiPorts& owner;
    const juce::String identifier, name;
};

class VirtualMidiPorts::Input final : public MidiInputPort
{
public:
    Input (VirtualMidiPorts& o, juce::String id, juce::String n, juce::MidiInputCallback* c)
        : owner (o), identifier (std::move (id)), name (std::move (n)), callback (c)
    {
    }

    // Takes the handle off the owner's list under the lock, so a delivery running on another
    // thread finishes first and no later one can reach the dead handle.
    ~Input() override { owner.inputClosed (this); }

    juce::String getName() const override { return name; }
    void start() override { started = true; }
    void stop() override { started = false; }

    VirtualMidiPorts& owner;
    const juce::String identifier, name;
    juce::MidiInputCallback* const callback;
    // Atomic because start and stop set it without taking the lock, while deliveries read it on
    // whichever thread sends.
    std::atomic<bool> started { false };
};

juce::String VirtualMidiPorts::addOutput (const juce::String& name, Receiver* receiver)
{
    const juce::ScopedLock sl (lock);
    const auto identifier = "virtual-" + juce::String (nextIdentifier++);
    ports.push_back ({ identifier, Port { name, true, receiver } });
    return identifier;
}

juce::String VirtualMidiPorts::addInput (const juce::String& name)
{
    const juce::ScopedLock sl (lock);
    const auto identifier = "virtual-" + juce::String (nextIdentifier++);
    ports.push_back ({ identifier, Port { name, false } });
    return identifier;
}

void VirtualMidiPorts::removePort (const juce::String& identifier)
{
    const juce::ScopedLock sl (lock);
    ports.erase (
        std::remove_if (ports.begin(), ports.end(), [&] (const auto& entry) { return entry.first == identifier; }),
        ports.end());
}

void VirtualMidiPorts::removePorts (const juce::StringArray& identifiers)
{
    // Built before the lock is taken, which keeps the time under the lock to the single pass over
    // the ports.
    const std::set<juce::String> gone (identifiers.begin(), identifiers.end());
    const juce::ScopedLock sl (lock);
    ports.erase (
        std::remove_if (ports.begin(), ports.end(), [&] (const auto& entry) { return gone.count (entry.first) > 0; }),
        ports.end());
}

void VirtualMidiPorts::setOpenFails (const juce::String& identifier, bool shouldFail)
{
    const juce::ScopedLock sl (lock);
    // Affects later attempts to open the port; handles already open go on working. An unknown
    // identifier changes nothing.
    for (auto& entry : ports)
        if (entry.first == identifier)
            entry.second.openFails = shouldFail;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiPorts::devices (bool outputs) const
{
    const juce::ScopedLock sl (lock);
    juce::Array<juce::MidiDeviceInfo> result;
    for (const auto& entry : ports)
        if (entry.second.isOutput == outputs)
            result.add ({ entry.second.name, entry.first });
    return result;
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiPorts::getOutputDevices() { return devices (true); }
juce::Array<juce::MidiDeviceInfo> VirtualMidiPorts::getInputDevices() { return devices (false); }

std::unique_ptr<MidiOutputPort> VirtualMidiPorts::openOutput (const juce::String& identifier)
{
    const juce::ScopedLock sl (lock);
    // The result is null for an unknown identifier, for an input port's identifier and for a port
    // set to refuse.
    for (const auto& entry : ports)
        if (entry.first == identifier && entry.second.isOutput && ! entry.second.openFails)
            return std::make_unique<Output> (*this, identifier, entry.second.name);
    return {};
}

std::unique_ptr<MidiInputPort> VirtualMidiPorts::openInput (const juce::String& identifier,
                                                            juce::MidiInputCallback* callback)
{
    const juce::ScopedLock sl (lock);
    for (const auto& entry : ports)
    {
        if (entry.first == identifier && ! entry.second.isOutput && ! entry.second.openFails)
        {
            auto input = std::make_unique<Input> (*this, identifier, entry.second.name, callback);
            // The list holds a plain pointer while the caller owns the handle; the handle's
            // destructor removes the entry. Nothing is delivered until start is called.
            openInputs.add (input.get());
            return input;
        }
    }
    return {};
}

void VirtualMidiPorts::deliverToOutput (const juce::String& identifier, const juce::MidiMessage& message)
{
    // The lock is re-entrant, so a receiver may unplug or re-plug ports while it handles a message.
    const juce::ScopedLock sl (lock);
    for (const auto& entry : ports)
    {
        if (entry.first == identifier && entry.second.isOutput)
        {
            if (auto* receiver = entry.second.receiver)
                receiver->messageReceived (message);
            // Leaves straight after the call, because a receiver that plugged or unplugged ports
            // has changed the vector this loop was walking.
            return;
        }
    }
}

bool VirtualMidiPorts::sendFromInput (const juce::String& identifier, const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (lock);
    // Handles stay in openInputs after their port is removed, so without this check an unplugged
    // port would still deliver.
    const bool portPresent =
        std::any_of (ports.begin(), ports.end(), [&] (const auto& entry) { return entry.first == identifier; });
    bool delivered = false;
    if (portPresent)
    {
        for (auto* input : openInputs)
        {
            if (input->identifier == identifier && input->started && input->callback != nullptr)
            {
                // Every started handle of the port gets the message. The source is null, as no
                // real device stands behind it.
                input->callback->handleIncomingMidiMessage (nullptr, message);
                delivered = true;
            }
        }
    }
    return delivered;
}

void VirtualMidiPorts::inputClosed (Input* handle)
{
    const juce::ScopedLock sl (lock);
    openInputs.removeFirstMatchingValue (handle);
}

bool VirtualMidiPorts::isListenedTo (const juce::String& identifier) const
{
    const juce::ScopedLock sl (lock);
    return std::any_of (openInputs.begin(), openInputs.end(),
                        [&] (const Input* input) { return input->identifier == identifier && input->started; });
}
