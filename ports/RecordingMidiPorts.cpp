/*
 * Stands between the program and another port set, and writes what passes to a recording. Opening
 * a port wraps the inner one, and the wrappers report each message to the recorder before passing
 * it on; listing ports reports the names. It all ends in write, which makes one JSON line under
 * the lock, since incoming messages arrive on another thread. The first failed write stops all
 * later ones but not the MIDI traffic, and getStatus or finish tells of it. The wrappers hold a
 * reference to the recorder, so it must outlive every port it opened.
 */
#include "RecordingMidiPorts.h"
#include "base/Json.h"

namespace
{
class RecordedOutput final : public MidiOutputPort
{
public:
    RecordedOutput (std::unique_ptr<MidiOutputPort> port, RecordingMidiPorts& r)
        : inner (std::move (port)), recording (r)
    {
    }
    juce::String getName() const override { return inner->getName(); }
    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Recorded before it is sent, so that a unit's quick reply cannot stand in the recording
        // ahead of the message it answers.
        recording.message ("sent", inner->getName(), message);
        inner->sendMessageNow (message);
    }

private:
    std::unique_ptr<MidiOutputPort> inner;
    RecordingMidiPorts& recording;
};

// Sees each incoming message before the program does.
class RecordedInput final : public MidiInputPort,
                            private juce::MidiInputCallback
{
public:
    // The inner port is given this object as its callback, so the name, target and recorder must
    // be set before it is opened; the order of the members below sees to that. When the open
    // fails, isOpen is false and openInput drops the wrapper.
    RecordedInput (MidiPortSystem& ports, const juce::String& identifier, const juce::String& portName,
                   juce::MidiInputCallback* target, RecordingMidiPorts& r)
        : name (portName), callback (target), recording (r), inner (ports.openInput (identifier, this))
    {
    }
    bool isOpen() const { return inner != nullptr; }
    juce::String getName() const override { return inner->getName(); }
    void start() override { inner->start(); }
    void stop() override { inner->stop(); }

private:
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        recording.message ("received", name, message);
        callback->handleIncomingMidiMessage (source, message);
    }

    const juce::String name;
    juce::MidiInputCallback* callback;
    RecordingMidiPorts& recording;
    std::unique_ptr<MidiInputPort> inner; // last: closed before the rest goes
};

// As numbers, so a note-on of 90 3C 64 in hex becomes [144,60,100].
juce::var bytesOf (const juce::MidiMessage& message)
{
    juce::Array<juce::var> bytes;
    for (int i = 0; i < message.getRawDataSize(); ++i)
        bytes.add ((int) message.getRawData()[i]);
    return bytes;
}
} // namespace

RecordingMidiPorts::RecordingMidiPorts (MidiPortSystem& ports, std::unique_ptr<RecordingFile::Writer> file,
                                        const juce::NamedValueSet& header)
    : inner (ports), out (std::move (file))
{
    // Without a file the recorder starts out failed, which keeps write and finish from touching
    // the null writer.
    failed = out == nullptr;
    juce::NamedValueSet first { { "format", RecordingFile::formatName }, { "version", RecordingFile::formatVersion } };
    for (const auto& item : header)
        first.set (item.name, item.value);
    write (first);
}

RecordingMidiPorts::~RecordingMidiPorts() = default;

juce::Result RecordingMidiPorts::getStatus() const
{
    const juce::ScopedLock sl (lock);
    return failed ? juce::Result::fail ("Could not write the recording") : juce::Result::ok();
}

juce::Result RecordingMidiPorts::finish()
{
    {
        const juce::ScopedLock sl (lock);
        failed = failed || ! out->sync();
    }
    return getStatus();
}

void RecordingMidiPorts::write (const juce::NamedValueSet& event)
{
    const juce::ScopedLock sl (lock);
    if (failed)
        return;
    auto* object = new juce::DynamicObject();
    // Only the header holds a format key, and it goes without a time.
    if (! event.contains ("format"))
        object->setProperty ("t", juce::roundToInt ((juce::Time::getMillisecondCounterHiRes() - started) * 10) / 10.0);
    for (const auto& item : event)
        object->setProperty (item.name, item.value);
    const auto line = Json::write (juce::var (object)) + "\n";
    failed = ! out->writeLine (line);
}

void RecordingMidiPorts::message (const char* direction, const juce::String& port, const juce::MidiMessage& message)
{
    write ({ { "event", direction }, { "port", port }, { "bytes", bytesOf (message) } });
}

void RecordingMidiPorts::listed (const char* direction, const juce::Array<juce::MidiDeviceInfo>& devices,
                                 juce::StringArray& last)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device.name);
    // Held across the compare and the write, so that two threads listing at once cannot both
    // record one change. write takes the lock again, which a CriticalSection allows its own
    // thread.
    const juce::ScopedLock sl (lock);
    auto& seen = juce::String (direction) == "outputs" ? outputsSeen : inputsSeen;
    // The last list starts out empty, so without the flag a first listing of no ports would look
    // unchanged and go unrecorded.
    if (seen && names == last)
        return;
    seen = true;
    last = names;
    write ({ { "event", direction }, { "names", juce::Array<juce::var> (names.strings.begin(), names.size()) } });
}

juce::Array<juce::MidiDeviceInfo> RecordingMidiPorts::getOutputDevices()
{
    auto devices = inner.getOutputDevices();
    listed ("outputs", devices, lastOutputs);
    return devices;
}

juce::Array<juce::MidiDeviceInfo> RecordingMidiPorts::getInputDevices()
{
    auto devices = inner.getInputDevices();
    listed ("inputs", devices, lastInputs);
    return devices;
}

juce::String RecordingMidiPorts::nameOf (const juce::String& identifier, bool output)
{
    // Asks the inner set directly: going through getInputDevices here would write a list event the
    // program never asked for. An identifier no longer listed stands in for its own name.
    for (const auto& device : output ? inner.getOutputDevices() : inner.getInputDevices())
        if (device.identifier == identifier)
            return device.name;
    return identifier;
}

std::unique_ptr<MidiOutputPort> RecordingMidiPorts::openOutput (const juce::String& identifier)
{
    auto port = inner.openOutput (identifier);
    if (port == nullptr)
        return nullptr;
    return std::make_unique<RecordedOutput> (std::move (port), *this);
}

std::unique_ptr<MidiInputPort> RecordingMidiPorts::openInput (const juce::String& identifier,
                                                              juce::MidiInputCallback* callback)
{
    auto port = std::make_unique<RecordedInput> (inner, identifier, nameOf (identifier, false), callback, *this);
    if (! port->isOpen())
        return nullptr;
    return port;
}
