/*
 * Follows one MIDI input through replugging and reports its messages at a limited pace. The
 * setters and the one-second timer all lead to lookAtPorts, which alone opens the input and
 * settles the state. Messages are stored under the lock on the MIDI thread, and an async update,
 * delayed by the pacer if need be, makes deliver empty the buffer on the message thread. The lock
 * guards the buffer and its count only, so the rest of the state belongs to the message thread.
 */
#include "UnitListener.h"
#include "base/MidiMessage.h"
#include "model/Corvex.h"
#include "ports/MidiPorts.h"

namespace
{
// Messages that the same control sends are one key: a note's on and off, a controller's values.
int keyOf (const juce::uint8* data, int size)
{
    const Midi::Message message (data, (size_t) size);
    // A note-off takes the note-on status, so 90 3C 64 and 80 3C 40 (hex) share the key 903C. A
    // later note-off thus replaces its note-on if both wait in the buffer.
    if (message.isNote())
        return Midi::statusOf (Midi::Kind::noteOn, message.channel()) << 8 | message.data (1, 0);
    if (message.kind() == Midi::Kind::polyPressure || message.kind() == Midi::Kind::controller)
        return message.status() << 8 | message.data (1, 0);
    // Here the status alone is the key, so two pitch bends on one channel replace each other
    // whatever their values.
    return message.status() << 8;
}
} // namespace

UnitListener::UnitListener (const Corvex& e) : engine (e) { startTimer (1000); }

UnitListener::~UnitListener()
{
    stopTimer();
    // Stops the input while the buffer and the lock still exist, as its callback uses both.
    close();
}

void UnitListener::setPort (const juce::String& output, const juce::String& modelPort)
{
    outputName = output;
    modelPortName = modelPort;
    // Closing first drops what the previous unit sent and forces a fresh open, even if the new
    // choice leads to the same input.
    close();
    lookAtPorts();
}

void UnitListener::setEnabled (bool shouldListen)
{
    enabled = shouldListen;
    lookAtPorts();
}

void UnitListener::pause()
{
    paused = true;
    lookAtPorts();
}

void UnitListener::resume()
{
    paused = false;
    lookAtPorts();
}

juce::String UnitListener::inputToOpen() const
{
    // The input of the same name as the output, else the model's.
    const auto inputs = MidiPortSystem::current().getInputNames();
    // Matches without regard to case but returns the system's own spelling, because lookAtPorts
    // compares device names exactly.
    for (const auto& name : { outputName, modelPortName })
        if (name.isNotEmpty() && inputs.contains (name, true))
            return inputs[inputs.indexOf (name, true)];
    return {};
}

void UnitListener::lookAtPorts()
{
    if (! enabled || paused || outputName.isEmpty())
    {
        close();
        // Off outranks paused, and paused outranks a missing port.
        setState (! enabled ? State::off : paused ? State::paused : State::noPort);
        return;
    }

    const auto name = inputToOpen();
    juce::String identifier;
    for (const auto& device : MidiPortSystem::current().getInputDevices())
        if (device.name == name)
        {
            identifier = device.identifier;
            break;
        }
    // A unit unplugged and plugged in again between two looks comes back as another port.
    if (input != nullptr && identifier == inputIdentifier)
        return;

    close();
    if (identifier.isNotEmpty())
    {
        input = MidiPortSystem::current().openInput (identifier, this);
        if (input != nullptr)
        {
            inputName = name;
            inputIdentifier = identifier;
            input->start();
        }
    }
    setState (input != nullptr ? State::listening : State::unplugged);
}

void UnitListener::close()
{
    // The input stops before the buffer is emptied, so that no late message fills it again; then
    // the pending update and the pacer go, as nothing is left to deliver.
    if (input != nullptr)
        input->stop();
    input.reset();
    inputName = {};
    inputIdentifier = {};
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        numKept = 0;
    }
    cancelPendingUpdate();
    pacer.stopTimer();
}

void UnitListener::setState (State newState)
{
    if (state == newState)
        return;
    // Stored before the call, so a listener that asks getState gets the new one.
    state = newState;
    if (listener != nullptr)
        listener->stateChanged (state);
}

void UnitListener::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    Kept latest;
    latest.size = size;
    latest.key = keyOf (data, size);
    // At most three bytes are kept, while size holds the true length, so storing a long message
    // takes no allocation.
    std::copy (data, data + std::min (size, 3), latest.bytes.begin());
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        ++arrived;
        // The latest of a key goes last; a full buffer lets its oldest go.
        int at = 0;
        // With keys A B C waiting, a new B closes the gap and goes last: A C B. With 32 other keys
        // waiting, index 0, the oldest, makes room. Either way one entry leaves before one is
        // added, so the count never passes maxKept.
        while (at < numKept && kept[(size_t) at].key != latest.key)
            ++at;
        if (at == numKept && numKept == maxKept)
            at = 0;
        if (at < numKept)
        {
            ++replaced;
            std::move (kept.begin() + at + 1, kept.begin() + numKept, kept.begin() + at);
            --numKept;
        }
        kept[(size_t) numKept++] = latest;
    }
    triggerAsyncUpdate();
}

void UnitListener::handleAsyncUpdate()
{
    // A running pacer will deliver soon and take the newer messages along.
    if (pacer.isTimerRunning())
        return;
    const auto sinceLast = juce::Time::getMillisecondCounterHiRes() - lastDelivery;
    // 2 ms after the last delivery the wait is 3 ms; at 4.6 ms the remaining 0.4 would round down
    // to 0, so it is raised to 1.
    if (sinceLast < minDeliveryGapMs)
        pacer.startTimer (juce::jmax (1, (int) (minDeliveryGapMs - sinceLast)));
    else
        deliver();
}

void UnitListener::deliver()
{
    lastDelivery = juce::Time::getMillisecondCounterHiRes();
    std::array<Kept, maxKept> taken;
    int numTaken = 0;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        // Copies and empties the buffer in one short hold of the lock, so the MIDI thread never
        // waits while messages are matched and described. Without a listener, what was taken is
        // dropped.
        taken = kept;
        numTaken = std::exchange (numKept, 0);
    }
    if (listener == nullptr)
        return;

    for (int i = 0; i < numTaken; ++i)
    {
        const auto& one = taken[(size_t) i];
        Heard heard;
        heard.message.assign (one.bytes.begin(), one.bytes.begin() + std::min (one.size, 3));
        // A system exclusive message is shown by its length alone.
        heard.message.resize ((size_t) one.size);
        heard.senders = ControlMatch::controlsSending (heard.message, engine.getCurrentMode(), engine.getImage());
        heard.line = ControlMatch::describe (heard.message, heard.senders);
        listener->messageHeard (heard);
    }
}
