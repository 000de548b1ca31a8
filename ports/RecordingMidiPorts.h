#pragma once

#include "MidiPorts.h"
#include "RecordingFile.h"

// Passes everything to another port set and writes what crosses it, as it happens, to a
// recording: JSON Lines, a header naming the format, then one event a line (every message
// sent and received with its port, every change of the port lists the program saw), each
// with the milliseconds since the recording began. Each line is flushed, so a crash or an
// unplugged unit leaves every event up to that point.
class RecordingMidiPorts final : public MidiPortSystem
{
public:
    // file: as RecordingFile::open gave it. header: the program's version, the command and its
    // options, written after the format.
    RecordingMidiPorts (MidiPortSystem& inner, std::unique_ptr<RecordingFile::Writer> file,
                        const juce::NamedValueSet& header);
    ~RecordingMidiPorts() override;

    // Failed when the file could not be written, now or at any event since.
    juce::Result getStatus() const;
    // At the end of the command: every line on the disk, and the status as getStatus says it.
    juce::Result finish();

    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;
    bool isAvailable() override { return inner.isAvailable(); }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

    // What the ports' wrappers report.
    void message (const char* direction, const juce::String& port, const juce::MidiMessage& message);

private:
    void write (const juce::NamedValueSet& event);
    void listed (const char* direction, const juce::Array<juce::MidiDeviceInfo>& devices, juce::StringArray& last);
    juce::String nameOf (const juce::String& identifier, bool output);

    MidiPortSystem& inner;
    juce::CriticalSection lock;
    std::unique_ptr<RecordingFile::Writer> out;
    bool failed = false;
    const double started = juce::Time::getMillisecondCounterHiRes();
    juce::StringArray lastOutputs, lastInputs;
    bool outputsSeen = false, inputsSeen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingMidiPorts)
};
