#pragma once

#include "ports/VirtualMidiPorts.h"
#include "ports/Wire.h"
#include <atomic>
#include <map>

// A unit that plays a recording back (see RecordingMidiPorts): its ports appear and vanish
// as recorded, and when the program sends what the recording says it sent, the unit answers
// with what followed. Time follows the program's sends, not the clock. At the first message
// that differs the unit stops, all its ports vanish, and finish() says where.
class ReplayedUnit final : private juce::Thread
{
public:
    static constexpr juce::int64 maxRecordingBytes = 64 * 1024 * 1024;

    // loaded fails, with the reason, for a file that is not a recording this program reads.
    ReplayedUnit (VirtualMidiPorts& ports, const juce::File& recording, juce::Result& loaded);
    ~ReplayedUnit() override;

    // After the command: ok only when every recorded message was sent, as recorded.
    juce::Result finish() const;
    int getMatched() const;

private:
    struct Event
    {
        enum class Kind
        {
            outputs,
            inputs,
            sent,
            received
        };
        Kind kind;
        juce::String port;
        Wire::Bytes bytes;
        juce::StringArray names;
    };
    class PortReceiver;

    juce::Result parse (const juce::File& recording);
    // Plays what the recording shows up to the program's next send. A message for an input
    // nobody listens to yet waits for a listener when mayWait, else is dropped.
    void advance (bool mayWait);
    void run() override;
    void sent (const juce::String& port, const juce::MidiMessage& message);
    void showPorts (bool outputs, const juce::StringArray& names);
    void vanish();

    VirtualMidiPorts& ports;
    std::vector<Event> events;
    size_t cursor = 0;
    int matched = 0, recordedSends = 0;
    juce::String failure;
    std::atomic<bool> waitingForListener { false };
    std::vector<std::pair<juce::String, juce::String>> outputs, inputs; // name, identifier
    std::map<juce::String, std::unique_ptr<PortReceiver>> receivers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplayedUnit)
};
