#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The one way the program reaches MIDI ports. The program uses the system's ports;
// tests and the command-line tool plug emulated units into an in-process set instead.

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual juce::String getName() const = 0;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual juce::String getName() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class MidiPortSystem
{
public:
    virtual ~MidiPortSystem() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getOutputDevices() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getInputDevices() = 0;

    // Whether there is a MIDI system to list ports from at all (on Linux: the ALSA sequencer
    // can be opened). Without one every list is empty for that reason, whatever is plugged in.
    virtual bool isAvailable() = 0;

    // What a person is told when isAvailable is false, and what to do about it.
    static juce::String unavailableText();

    // Null when the port cannot be opened.
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    // Incoming messages reach the callback on another thread, once the port is started.
    // The callback's source argument is null for ports that are not the system's.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                                      juce::MidiInputCallback* callback) = 0;

    // The names of the output or input ports, in the order they are listed.
    juce::StringArray getOutputNames();
    juce::StringArray getInputNames();

    // Opens the first listed port of that name; null when none is listed or it cannot be
    // opened. wasListed, when given, tells the two apart.
    std::unique_ptr<MidiOutputPort> openOutputNamed (const juce::String& name, bool* wasListed = nullptr);
    std::unique_ptr<MidiInputPort> openInputNamed (const juce::String& name, juce::MidiInputCallback* callback,
                                                   bool ignoringCase = false);

    bool isOutputListed (const juce::String& name);

    // The set the program talks to: the system's ports unless another has been installed.
    static MidiPortSystem& current();
    static void setCurrent (MidiPortSystem* system);
};

// Installs a port set for the lifetime of this object.
class ScopedMidiPortSystem final
{
public:
    explicit ScopedMidiPortSystem (MidiPortSystem& system) { MidiPortSystem::setCurrent (&system); }
    ~ScopedMidiPortSystem() { MidiPortSystem::setCurrent (nullptr); }

    JUCE_DECLARE_NON_COPYABLE (ScopedMidiPortSystem)
};
