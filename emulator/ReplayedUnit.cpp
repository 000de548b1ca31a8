/*
 * Replays a recorded MIDI session through virtual ports: parse() turns the file into a flat list
 * of events, and a cursor walks it once from start to end. advance() plays events until it meets a
 * send or has to wait. Two sides drive it: the thread in run(), for messages waiting for their
 * time or a listener, and sent(), for messages arriving from the program. Both work on the cursor,
 * the counters and the port maps under the port set's lock. The first mismatch sets failure, which
 * stops further playing, and finish() turns the end state into a result.
 */
#include "ReplayedUnit.h"
#include "base/BoundedFile.h"
#include "base/PrintableText.h"
#include "base/Utf8.h"
#include "ports/RecordingFile.h"
#include "ports/RecordingLine.h"
#include <unordered_set>

// Adds the port's name to what arrives on one output, since the callback itself carries only the
// message.
class ReplayedUnit::PortReceiver final : public VirtualMidiPorts::Receiver
{
public:
    PortReceiver (ReplayedUnit& u, const juce::String& portName) : unit (u), name (portName) {}
    void messageReceived (const juce::MidiMessage& message) override { unit.sent (name, message); }

private:
    ReplayedUnit& unit;
    const juce::String name;
};

namespace
{
double now() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

// After a failed load no port is shown and the thread is not started, so the object can only be
// asked and destroyed.
ReplayedUnit::ReplayedUnit (VirtualMidiPorts& p, const juce::File& recording, bool sends, juce::Result& loaded)
    : juce::Thread ("Replayed unit"), ports (p), programSends (sends)
{
    loaded = parse (recording);
    if (loaded.failed())
        return;
    // Taken after parsing, so the time spent reading the file does not make the first messages
    // overdue.
    startedAt = now();
    {
        // Ports listed at the start of the recording are up before the constructor returns, so the
        // program can find them at once.
        const juce::ScopedLock sl (ports.getLock());
        advance (true);
    }
    // Plays what the unit says unasked, when it is due and someone listens.
    startThread();
}

ReplayedUnit::~ReplayedUnit()
{
    // Stopped before the lock is taken: run() needs that lock to finish its round, and waiting for
    // it while holding the lock would use up the timeout.
    stopThread (2000);
    const juce::ScopedLock sl (ports.getLock());
    vanish();
}

void ReplayedUnit::run()
{
    while (! threadShouldExit())
    {
        // -1 sleeps until advance() calls notify(). A missing listener is polled for every 5 ms. A
        // due time is rounded up, so 0.3 ms waits 1 and does not wake early; 2500 ms waits 1000
        // and goes round again.
        int waitMs = -1;
        {
            const juce::ScopedLock sl (ports.getLock());
            if (waitingForListener)
                waitMs = 5;
            else if (dueAt > 0)
                waitMs = juce::jlimit (1, 1000, (int) std::ceil (dueAt - now()));
        }
        // Sleeps without the lock, so the program's sends can get in. They may advance the replay
        // meanwhile, which is why the state is read again below.
        wait (waitMs);
        const juce::ScopedLock sl (ports.getLock());
        if (waitingForListener || (dueAt > 0 && now() >= dueAt))
            advance (true);
    }
}

juce::Result ReplayedUnit::parse (const juce::File& recording)
{
    const auto fail = [&recording] (int line, const juce::String& why) {
        return juce::Result::fail (printableText (recording.getFullPathName())
                                   + (line > 0 ? ":" + juce::String (line) : juce::String()) + ": " + why);
    };
    juce::MemoryBlock data;
    if (const auto read = BoundedFile::readOrWhy (recording, maxRecordingBytes, data, RecordingLine::paddingBytes);
        read.failed())
        return fail (0, read.getErrorMessage());
    const auto* text = static_cast<const char*> (data.getData());
    // The buffer holds the padding after the text, so it is taken off before anything is checked
    // or read.
    const auto size = data.getSize() - RecordingLine::paddingBytes;
    // Every byte, strictly: JUCE's check stops at a NUL, and a line is read as text up to its
    // first NUL, so bytes after one would reach the line reader unchecked.
    if (! isValidUtf8 (text, size))
        return fail (0, "not UTF-8");
    if (const auto nul = nulByteAt (text, size); ! nul.empty())
        return fail (0, nul);

    // Line by line: the work follows the file's size, whatever its lines hold.
    events.reserve (size / 64); // a message's line is about 80 bytes, with 3 of them
    // An 80,000-byte file of such lines has 1,000 messages with 3,000 bytes; this reserves 1,250
    // events and 4,000 bytes. Both are estimates, and the vectors still grow when a recording
    // needs more.
    recordedBytes.reserve (size / 20);
    std::string lastPort;
    double lastTime = 0;
    bool headerSeen = false, anySent = false;
    int portListChanges = 0, failedLine = 0;
    const auto read = RecordingLine::readLines (text, size, failedLine, [&] (int, RecordingLine::Line& line) {
        if (! headerSeen)
        {
            if (! line.isHeader)
                return juce::Result::fail ("not a recording of version 1");
            headerSeen = true;
            return juce::Result::ok();
        }
        Event event;
        const std::string_view kind = line.event;
        if (kind == std::string_view ("outputs") || kind == std::string_view ("inputs"))
        {
            if (! line.names.has_value())
                return juce::Result::fail ("a port list without names");
            // Both limits are inclusive: 256 names and 10,000 lists pass.
            if (line.names->size() > maxPortsInList)
                return juce::Result::fail ("a port list of over " + juce::String (maxPortsInList)
                                           + " ports, the most a list may hold");
            if (++portListChanges > maxPortListChanges)
                return juce::Result::fail ("over " + juce::String (maxPortListChanges)
                                           + " port list changes, the most a recording may hold");
            event.kind = kind == std::string_view ("outputs") ? Event::Kind::outputs : Event::Kind::inputs;
            event.nameAt = portLists.size();
            portLists.push_back (std::move (*line.names));
        }
        else if (kind == std::string_view ("sent") || kind == std::string_view ("received"))
        {
            event.kind = kind == std::string_view ("sent") ? Event::Kind::sent : Event::Kind::received;
            if (line.port.empty() || line.bytes.empty())
                return juce::Result::fail ("a message without its port or bytes");
            // Most lines name the port the line before named: one text for them all.
            if (portNames.empty() || line.port != lastPort)
            {
                // Only neighbouring messages share an entry: ports A, A, B, A make the entries A,
                // B, A. Equal ports can thus have different indexes, so compare the names, not
                // nameAt.
                lastPort = line.port;
                portNames.push_back (juce::String::fromUTF8 (line.port.data(), (int) line.port.size()));
            }
            event.nameAt = portNames.size() - 1;
            // An offset, not a pointer, because the block may move as it grows. Three messages of
            // three bytes start at 0, 3 and 6.
            event.bytesAt = recordedBytes.size();
            event.numBytes = line.bytes.size();
            recordedBytes.insert (recordedBytes.end(), line.bytes.begin(), line.bytes.end());
        }
        else
        {
            return juce::Result::fail ("an event this program does not know: "
                                       + juce::String::fromUTF8 (kind.data(), (int) kind.size()).quoted());
        }
        // Times go forward: a recording is played in its order, at its pace.
        if (! line.timeMs.has_value())
            return juce::Result::fail ("an event without its time (t)");
        // Equal times pass. Sends skipped below for a listening program still count here, so the
        // order is checked over the whole file.
        if (*line.timeMs < lastTime)
            return juce::Result::fail ("t: " + juce::String (*line.timeMs) + " ms is before the line above ("
                                       + juce::String (lastTime) + " ms)");
        event.time = lastTime = *line.timeMs;
        if (event.kind == Event::Kind::sent || event.kind == Event::Kind::received)
        {
            // A listening program makes none of the recording's sends: they were a rehearsal's.
            if (event.kind == Event::Kind::sent && ! programSends)
                return juce::Result::ok();
            // For received, sent, received, a sending program gets one unasked message and one
            // answer. A listening program has left at the send above, so anySent stays false and
            // both messages are unasked, played at their recorded times.
            anySent = anySent || event.kind == Event::Kind::sent;
            recordedSends += event.kind == Event::Kind::sent ? 1 : 0;
            recordedMessages += event.kind == Event::Kind::received ? 1 : 0;
            // What follows a send is its answer; what comes before any send, the unit said unasked.
            event.unasked = event.kind == Event::Kind::received && ! anySent;
        }
        events.push_back (std::move (event));
        return juce::Result::ok();
    });
    if (read.failed())
        return fail (failedLine, read.getErrorMessage());
    // No line was read at all. A header without events does load, and isOver() is then true from
    // the start.
    if (! headerSeen)
        return fail (0, "empty");
    return juce::Result::ok();
}

// Looks at the inputs shown right now, so it is false while none is shown.
bool ReplayedUnit::anyInputListenedTo() const
{
    return std::any_of (inputs.begin(), inputs.end(),
                        [this] (const auto& input) { return ports.isListenedTo (input.second); });
}

// Everything the recording shows up to the program's next send. Called with the port set's
// lock held.
void ReplayedUnit::advance (bool mayWait)
{
    // Each call decides afresh whether to wait. If neither is set again below, run() sleeps until
    // notified.
    waitingForListener = false;
    dueAt = 0;
    // A send stays under the cursor, for sent() to compare with what the program sends.
    while (failure.isEmpty() && cursor < events.size() && events[cursor].kind != Event::Kind::sent)
    {
        const auto& event = events[cursor];
        if (event.kind == Event::Kind::outputs || event.kind == Event::Kind::inputs)
        {
            // Lists are shown as soon as the cursor reaches them, whatever their recorded time;
            // only their order among the messages is kept.
            showPorts (event.kind == Event::Kind::outputs, portLists[event.nameAt]);
            ++cursor;
            continue;
        }
        // With startedAt at 10,000, a message recorded at 250 ms is due at 10,250. The cursor
        // stays on it, and notify() wakes a thread that may be sleeping without a limit.
        if (mayWait && event.unasked && now() < startedAt + event.time)
        {
            dueAt = startedAt + event.time;
            notify();
            return;
        }
        // Stays false too when the message's port is not among the inputs shown.
        bool heard = false;
        if (const auto input = inputs.find (portOf (event)); input != inputs.end())
            heard = ports.sendFromInput (input->second, Wire::toMidi (bytesOf (event)));
        // An answer, or a message before the program listens at all, waits for a listener; once
        // the program listens (or has heard one, on a port since gone), one nobody hears is dropped.
        if (! heard && mayWait && (! event.unasked || (played == 0 && ! anyInputListenedTo())))
        {
            // The cursor stays here, so run() tries the same message again.
            waitingForListener = true;
            notify();
            return;
        }
        played += heard ? 1 : 0;
        // Only the first drop is kept, as index plus one so that 0 can mean none. A dropped
        // message moves the cursor but not played, which is how finish() can tell that a listening
        // program missed some.
        if (! heard && firstDropped == 0)
            firstDropped = cursor + 1;
        ++cursor;
    }
}

// Changes the cursor and counters that run() also uses without taking the lock here, so the caller
// must hold it.
void ReplayedUnit::sent (const juce::String& port, const juce::MidiMessage& message)
{
    // Later sends are ignored, so the first mismatch stays the one reported.
    if (failure.isNotEmpty())
        return;
    // What the unit said before this send and nobody heard is past.
    if (programSends)
        advance (false);
    const auto* data = message.getRawData();
    const Wire::Bytes bytes (data, data + message.getRawDataSize());
    // A listening program's events hold no sends, so anything it sends ends the replay here.
    const bool expected = cursor < events.size() && events[cursor].kind == Event::Kind::sent;
    if (! expected || portOf (events[cursor]) != port || bytesOf (events[cursor]) != bytes)
    {
        // matched counts the sends before this one: after four matches the text says message 5.
        failure = "message " + juce::String (matched + 1) + ": the recording "
                  + (expected ? "has " + printableText (portOf (events[cursor])) + " "
                                    + Wire::toHex (bytesOf (events[cursor]))
                              : juce::String ("has no more messages"))
                  + ", the program sent " + printableText (port) + " " + Wire::toHex (bytes);
        vanish();
        return;
    }
    // Steps past the send first, then plays its answers within this same call, up to the next
    // send.
    ++cursor;
    ++matched;
    advance (true);
}

// Makes the shown ports of one direction equal to the list. With A and B shown and B and C listed,
// A is removed, C is added and B keeps its identifier. The caller holds the port set's lock.
void ReplayedUnit::showPorts (bool outputsListed, const juce::StringArray& names)
{
    auto& shown = outputsListed ? outputs : inputs;
    // Ports gone from the list vanish; new ones appear; the rest stay open as they are. Each
    // change costs what the two lists hold.
    const std::unordered_set<juce::String, NameHash> listed (names.begin(), names.end());
    juce::StringArray gone;
    for (auto it = shown.begin(); it != shown.end();)
    {
        if (listed.count (it->first) == 0)
        {
            gone.add (it->second);
            // erase() returns the next element, so the loop must not step on here as well.
            it = shown.erase (it);
        }
        else
            ++it;
    }
    if (! gone.isEmpty())
        ports.removePorts (gone);
    for (const auto& name : names)
    {
        // Also skips a name that the list holds twice.
        if (shown.count (name) > 0)
            continue;
        if (outputsListed)
        {
            // Receivers are kept when their output goes, and used again when it returns. sent()
            // can remove all ports while one receiver's callback is still running, and its port
            // argument is that receiver's own name, so erasing the receiver there would leave both
            // dangling.
            auto& receiver = receivers[name];
            if (receiver == nullptr)
                receiver = std::make_unique<PortReceiver> (*this, name);
            shown.emplace (name, ports.addOutput (name, receiver.get()));
        }
        else
        {
            shown.emplace (name, ports.addInput (name));
        }
    }
}

// Leaves the maps empty, so the destructor can call it again after a mismatch has.
void ReplayedUnit::vanish()
{
    showPorts (true, {});
    showPorts (false, {});
}

// A mismatch is reported before sends that were not made, as it is what stopped the replay. The
// lock is needed because the thread may still be playing.
juce::Result ReplayedUnit::finish() const
{
    const juce::ScopedLock sl (ports.getLock());
    if (failure.isNotEmpty())
        return juce::Result::fail (failure);
    if (matched < recordedSends)
    {
        // The cursor may rest on an answer still waiting, so the next send is searched for from
        // there. With 5 sends recorded and 3 matched, 2 are reported, from message 4.
        for (size_t i = cursor; i < events.size(); ++i)
            if (events[i].kind == Event::Kind::sent)
                return juce::Result::fail (countOfRecordedMessages (recordedSends - matched) + " not sent, "
                                           + "from message " + juce::String (matched + 1) + ": "
                                           + printableText (portOf (events[i])) + " "
                                           + Wire::toHex (bytesOf (events[i])));
    }
    // Played to a program that stopped before it took them is played to nobody.
    const int heard = taken >= 0 ? juce::jmin (played, taken) : played;
    if (! programSends && heard < recordedMessages)
    {
        // The first message that was dropped, not taken, or else the first still waiting,
        // counted among messages.
        int number = 0;
        // i counts events and number only received messages: if an input list and two messages are
        // recorded and the last is dropped, firstDropped is 3 and the message reported is 2.
        for (size_t i = 0; i < events.size(); ++i)
        {
            if (events[i].kind != Event::Kind::received)
                continue;
            ++number;
            // With 12 recorded, 10 played, 7 taken and none dropped, heard is 7, and 5 are
            // reported, from message 8.
            const bool untaken = firstDropped == 0 && heard < played && number == heard + 1;
            if (untaken || i + 1 == firstDropped || (firstDropped == 0 && i >= cursor))
                return juce::Result::fail (countOfRecordedMessages (recordedMessages - heard)
                                           + " not played, from message " + juce::String (number) + ": "
                                           + printableText (portOf (events[i])) + " "
                                           + Wire::toHex (bytesOf (events[i])));
        }
    }
    return juce::Result::ok();
}

Wire::Bytes ReplayedUnit::bytesOf (const Event& event) const
{
    const auto start = recordedBytes.begin() + (std::ptrdiff_t) event.bytesAt;
    return Wire::Bytes (start, start + (std::ptrdiff_t) event.numBytes);
}

// Only for sent and received events: in a port list's event, nameAt is an index into portLists.
const juce::String& ReplayedUnit::portOf (const Event& event) const { return portNames[event.nameAt]; }

int ReplayedUnit::getMatched() const { return matched; }

bool ReplayedUnit::hasDeparted() const
{
    const juce::ScopedLock sl (ports.getLock());
    return failure.isNotEmpty();
}

juce::String ReplayedUnit::countOfRecordedMessages (int count)
{
    return juce::String (count) + (count == 1 ? " recorded message was" : " recorded messages were");
}

// 0 is a real count, unlike the initial -1: finish() then reports from message 1 on.
void ReplayedUnit::programTook (int messages)
{
    const juce::ScopedLock sl (ports.getLock());
    taken = messages;
}

int ReplayedUnit::getPlayed() const
{
    const juce::ScopedLock sl (ports.getLock());
    return played;
}

// Reaching the end is enough, even if messages were dropped on the way. A message still waiting,
// or a send the program has yet to make, holds the cursor and keeps this false.
bool ReplayedUnit::isOver() const
{
    const juce::ScopedLock sl (ports.getLock());
    return failure.isNotEmpty() || cursor >= events.size();
}
