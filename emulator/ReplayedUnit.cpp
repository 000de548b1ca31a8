#include "ReplayedUnit.h"
#include "base/BoundedFile.h"
#include "base/PrintableText.h"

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
constexpr int maxLineBytes = 64 * 1024;

// JUCE's JSON reader recurses on nesting and overflows on long whole numbers: a recording's
// lines nest two deep and hold numbers of a few digits before any decimal point.
bool withinLimits (const juce::String& line)
{
    int depth = 0, digits = 0;
    bool afterPoint = false; // in a fraction or an exponent
    bool inString = false;
    for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (c == '\\' && (++p).isEmpty())
                break;
            if (*p == '"' && c != '\\')
                inString = false;
            continue;
        }
        // The whole part is what overflows; a fraction or an exponent is read as a double.
        if (juce::CharacterFunctions::isDigit (c))
        {
            if (++digits > (afterPoint ? 20 : 12))
                return false;
            continue;
        }
        const bool point = digits > 0 && (c == '.' || c == 'e' || c == 'E');
        afterPoint = point || (afterPoint && (c == '-' || c == '+'));
        digits = 0;
        if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > 4)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

bool readBytes (const juce::var& value, Wire::Bytes& bytes)
{
    const auto* array = value.getArray();
    if (array == nullptr || array->isEmpty() || array->size() > maxLineBytes)
        return false;
    for (const auto& byte : *array)
    {
        if (! byte.isInt() || (int) byte < 0 || (int) byte > 255)
            return false;
        bytes.push_back ((juce::uint8) (int) byte);
    }
    return true;
}
} // namespace

ReplayedUnit::ReplayedUnit (VirtualMidiPorts& p, const juce::File& recording, juce::Result& loaded)
    : juce::Thread ("Replayed unit"), ports (p)
{
    loaded = parse (recording);
    if (loaded.failed())
        return;
    {
        const juce::ScopedLock sl (ports.getLock());
        advance (true);
    }
    // A unit that speaks before the program sends anything (a monitor's recording) waits for
    // the program to listen.
    startThread();
}

ReplayedUnit::~ReplayedUnit()
{
    stopThread (2000);
    const juce::ScopedLock sl (ports.getLock());
    vanish();
}

void ReplayedUnit::run()
{
    // Asleep until a message waits for a listener; then it looks again every few ms.
    while (! threadShouldExit())
    {
        wait (waitingForListener ? 5 : -1);
        const juce::ScopedLock sl (ports.getLock());
        if (waitingForListener)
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
    if (! BoundedFile::read (recording, maxRecordingBytes, data))
        return fail (0, "missing, not a plain file or over 64 MiB");
    const auto text = data.toString();
    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data.getData()), (int) data.getSize()))
        return fail (0, "not UTF-8");

    auto lines = juce::StringArray::fromLines (text);
    lines.removeEmptyStrings();
    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].getNumBytesAsUTF8() > (size_t) maxLineBytes || ! withinLimits (lines[i]))
            return fail (i + 1, "not a line of a recording");
        const auto line = juce::JSON::parse (lines[i]);
        if (! line.isObject())
            return fail (i + 1, "not a JSON object");
        if (i == 0)
        {
            if (line["format"] != juce::var ("veltro-recording") || line["version"] != juce::var (1))
                return fail (1, "not a recording of version 1");
            continue;
        }
        Event event;
        const auto kind = line["event"].toString();
        if (kind == "outputs" || kind == "inputs")
        {
            const auto* names = line["names"].getArray();
            if (names == nullptr)
                return fail (i + 1, "a port list without names");
            event.kind = kind == "outputs" ? Event::Kind::outputs : Event::Kind::inputs;
            for (const auto& name : *names)
                event.names.add (name.toString());
        }
        else if (kind == "sent" || kind == "received")
        {
            event.kind = kind == "sent" ? Event::Kind::sent : Event::Kind::received;
            event.port = line["port"].toString();
            if (event.port.isEmpty() || ! readBytes (line["bytes"], event.bytes))
                return fail (i + 1, "a message without its port or bytes");
            recordedSends += kind == "sent" ? 1 : 0;
        }
        else
        {
            return fail (i + 1, "an event this program does not know: " + kind.quoted());
        }
        events.push_back (std::move (event));
    }
    if (lines.isEmpty())
        return fail (0, "empty");
    return juce::Result::ok();
}

// Everything the recording shows up to the program's next send. Called with the port set's
// lock held.
void ReplayedUnit::advance (bool mayWait)
{
    waitingForListener = false;
    while (failure.isEmpty() && cursor < events.size() && events[cursor].kind != Event::Kind::sent)
    {
        const auto& event = events[cursor];
        if (event.kind == Event::Kind::outputs || event.kind == Event::Kind::inputs)
        {
            showPorts (event.kind == Event::Kind::outputs, event.names);
            ++cursor;
            continue;
        }
        bool heard = false;
        for (const auto& [name, identifier] : inputs)
            if (name == event.port)
                heard = ports.sendFromInput (identifier, Wire::toMidi (event.bytes)) || heard;
        if (! heard && mayWait)
        {
            waitingForListener = true;
            notify();
            return;
        }
        ++cursor;
    }
}

void ReplayedUnit::sent (const juce::String& port, const juce::MidiMessage& message)
{
    if (failure.isNotEmpty())
        return;
    // What the unit said before this send and nobody heard is past.
    advance (false);
    const auto* data = message.getRawData();
    const Wire::Bytes bytes (data, data + message.getRawDataSize());
    const bool expected = cursor < events.size() && events[cursor].kind == Event::Kind::sent;
    if (! expected || events[cursor].port != port || events[cursor].bytes != bytes)
    {
        failure = "message " + juce::String (matched + 1) + ": the recording "
                  + (expected ? "has " + printableText (events[cursor].port) + " " + Wire::toHex (events[cursor].bytes)
                              : juce::String ("has no more messages"))
                  + ", the program sent " + printableText (port) + " " + Wire::toHex (bytes);
        vanish();
        return;
    }
    ++cursor;
    ++matched;
    advance (true);
}

void ReplayedUnit::showPorts (bool outputsListed, const juce::StringArray& names)
{
    auto& shown = outputsListed ? outputs : inputs;
    // Ports gone from the list vanish; new ones appear; the rest stay open as they are.
    for (auto it = shown.begin(); it != shown.end();)
    {
        if (! names.contains (it->first))
        {
            ports.removePort (it->second);
            it = shown.erase (it);
        }
        else
            ++it;
    }
    for (const auto& name : names)
    {
        const bool listed =
            std::any_of (shown.begin(), shown.end(), [&name] (const auto& p) { return p.first == name; });
        if (listed)
            continue;
        if (outputsListed)
        {
            auto& receiver = receivers[name];
            if (receiver == nullptr)
                receiver = std::make_unique<PortReceiver> (*this, name);
            shown.emplace_back (name, ports.addOutput (name, receiver.get()));
        }
        else
        {
            shown.emplace_back (name, ports.addInput (name));
        }
    }
}

void ReplayedUnit::vanish()
{
    showPorts (true, {});
    showPorts (false, {});
}

juce::Result ReplayedUnit::finish() const
{
    const juce::ScopedLock sl (ports.getLock());
    if (failure.isNotEmpty())
        return juce::Result::fail (failure);
    if (matched < recordedSends)
    {
        for (size_t i = cursor; i < events.size(); ++i)
            if (events[i].kind == Event::Kind::sent)
                return juce::Result::fail (juce::String (recordedSends - matched) + " recorded messages were not sent, "
                                           + "from message " + juce::String (matched + 1) + ": "
                                           + printableText (events[i].port) + " " + Wire::toHex (events[i].bytes));
    }
    return juce::Result::ok();
}

int ReplayedUnit::getMatched() const { return matched; }
