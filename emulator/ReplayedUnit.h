#pragma once

#include "ports/VirtualMidiPorts.h"
#include "ports/Wire.h"
#include <atomic>
#include <unordered_map>

// A unit that plays a recording back (see RecordingMidiPorts): its ports appear and vanish
// as recorded, and when the program sends what the recording says it sent, the unit answers
// with what followed. The messages it sent unasked (before the program's first send, or all
// of them for a program that only listens) come at their recorded times; answers come at
// once, so a conversation runs as fast as the program allows. At the first message that
// differs the unit stops, all its ports vanish, and finish() says where.
class ReplayedUnit final : private juce::Thread
{
public:
    static constexpr juce::int64 maxRecordingBytes = 64 * 1024 * 1024;
    // Bounds that keep a replay's work in step with the recording's size.
    static constexpr int maxPortsInList = 256;
    static constexpr int maxPortListChanges = 10000;

    // loaded fails, with the reason, for a file that is not a recording this program reads.
    // programSends: false for a program that only listens (a monitor); the recording's sends,
    // a rehearsal's, are then passed over and every message the unit sent is played.
    ReplayedUnit (VirtualMidiPorts& ports, const juce::File& recording, bool programSends, juce::Result& loaded);
    ~ReplayedUnit() override;

    // After the command: ok only when every recorded send was made as recorded and, for a
    // program that only listens, every recorded message was played to it and taken by it.
    juce::Result finish() const;
    // Whether the program sent something else than the recording has (finish then says what):
    // the cause of whatever followed, unlike messages merely left when the program stopped.
    bool hasDeparted() const;
    // "1 recorded message was", "3 recorded messages were": the count with its noun and verb.
    static juce::String countOfRecordedMessages (int count);
    // A program that only listens and stopped early (a count reached): how many of the
    // messages played to it it took. Those past it were played to nobody.
    void programTook (int messages);
    int getMatched() const;
    int getPlayed() const;
    // Whether the whole recording has been played, or the replay failed: nothing more comes.
    bool isOver() const;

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
        bool unasked = false;
        // A message's port in portNames, a port list in portLists: a recording holds hundreds
        // of thousands of events and few names, so the events hold no texts of their own.
        size_t nameAt = 0;
        double time = 0;                  // ms since the recording began
        size_t bytesAt = 0, numBytes = 0; // in recordedBytes: one block for all, not one each
    };
    Wire::Bytes bytesOf (const Event& event) const;
    const juce::String& portOf (const Event& event) const;
    class PortReceiver;

    juce::Result parse (const juce::File& recording);
    // Plays what the recording shows up to the program's next send. mayWait: a message not
    // due yet, or for an input nobody listens to yet, waits; else everything before the send
    // is played at once or dropped.
    void advance (bool mayWait);
    void run() override;
    void sent (const juce::String& port, const juce::MidiMessage& message);
    void showPorts (bool outputs, const juce::StringArray& names);
    bool anyInputListenedTo() const;
    void vanish();

    VirtualMidiPorts& ports;
    const bool programSends;
    std::vector<Event> events;
    Wire::Bytes recordedBytes;
    std::vector<juce::String> portNames;
    std::vector<juce::StringArray> portLists;
    size_t cursor = 0;
    int matched = 0, recordedSends = 0, played = 0, recordedMessages = 0;
    int taken = -1;          // -1: the program took all it was played
    size_t firstDropped = 0; // the index of the first message nobody heard, plus one
    juce::String failure;
    double startedAt = 0, dueAt = 0; // dueAt: when the next unasked message is due; 0: none waits
    bool waitingForListener = false;
    struct NameHash
    {
        size_t operator() (const juce::String& name) const { return (size_t) name.hashCode64(); }
    };
    template <typename Value>
    using ByName = std::unordered_map<juce::String, Value, NameHash>;
    ByName<juce::String> outputs, inputs; // identifiers by port name
    ByName<std::unique_ptr<PortReceiver>> receivers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplayedUnit)
};
