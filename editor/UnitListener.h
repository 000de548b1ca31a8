#pragma once

#include "model/ControlMatch.h"
#include <juce_audio_devices/juce_audio_devices.h>

class MidiInputPort;
class Corvex;

// Listens to the MIDI input of the unit the editor sends to, without a window: the editor
// shows what it reports, and tests drive it on the in-process ports. Messages arrive on the
// MIDI thread and are kept in a small fixed buffer, the latest message of each control
// message replacing the one before, and one update at a time is pending for the message
// thread, where the window hears them: a flood grows neither memory nor a queue. It never
// edits the mapping and never sends anything.
class UnitListener final : private juce::MidiInputCallback,
                           private juce::AsyncUpdater,
                           private juce::Timer
{
public:
    // One message as the window shows it.
    struct Heard
    {
        ControlMatch::Message message;
        ControlMatch::Senders senders; // who sends it in the current mode
        juce::String line;             // as a person reads it
    };

    enum class State
    {
        off,       // switched off (L)
        noPort,    // no port chosen yet
        unplugged, // the unit's input is not there
        paused,    // the firmware wizard has the unit's ports
        listening
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // On the message thread, in the order they arrived: each message kept since the last call.
        virtual void messageHeard (const Heard& heard) = 0;
        virtual void stateChanged (State) {}
    };

    // Names the senders from the engine's current mode and image; the engine outlives it.
    explicit UnitListener (const Corvex& engine);
    ~UnitListener() override;

    void setListener (Listener* newListener) { listener = newListener; }

    // The output port chosen with Connect, and the model's input name to fall back on.
    void setPort (const juce::String& outputName, const juce::String& modelPortName);
    void setEnabled (bool shouldListen);
    bool isEnabled() const noexcept { return enabled; }
    // While the firmware wizard is open the upgrader owns the unit's ports.
    void pause();
    void resume();

    // Opens or closes the input as the ports come and go; the timer calls it once a second.
    void lookAtPorts();

    State getState() const noexcept { return state; }
    // The input listened to; empty while none is open.
    juce::String getInputName() const { return inputName; }

    // Hands what has arrived to the listener now rather than at the next message loop turn.
    void deliverNow()
    {
        cancelPendingUpdate();
        pacer.stopTimer();
        deliver();
    }

    // How many messages arrived since the input was opened, and how many were passed over
    // because later ones replaced them or the buffer was full.
    juce::int64 getArrived() const noexcept { return arrived.load(); }
    juce::int64 getReplaced() const noexcept { return replaced.load(); }

    // The most messages held between two deliveries, and the least time between two: a flood
    // is shown a few times a frame, not as often as the message loop could turn.
    static constexpr int maxKept = 32;
    static constexpr double minDeliveryGapMs = 5.0;

private:
    struct Kept
    {
        std::array<juce::uint8, 3> bytes {};
        int size = 0;
        int key = 0;
    };

    // Holds a delivery back until the one before is minDeliveryGapMs old.
    struct Pacer final : juce::Timer
    {
        explicit Pacer (UnitListener& l) : listener (l) {}
        void timerCallback() override
        {
            stopTimer();
            listener.deliver();
        }
        UnitListener& listener;
    };

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handleAsyncUpdate() override;
    void deliver();
    void timerCallback() override { lookAtPorts(); }
    void close();
    void setState (State newState);
    juce::String inputToOpen() const;

    const Corvex& engine;
    Listener* listener = nullptr;
    juce::String outputName, modelPortName, inputName, inputIdentifier;
    std::unique_ptr<MidiInputPort> input;
    bool enabled = true, paused = false;
    State state = State::noPort;

    juce::SpinLock lock;
    std::array<Kept, maxKept> kept {}; // guarded by lock, oldest first
    int numKept = 0;                   // guarded by lock
    std::atomic<juce::int64> arrived { 0 }, replaced { 0 };
    Pacer pacer { *this };
    double lastDelivery = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitListener)
};
