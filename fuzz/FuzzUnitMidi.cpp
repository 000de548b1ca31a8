// MIDI from the unit (the input split into messages as FuzzStreams.h splits it) as the
// editor's listener hears it on the in-process ports, and as monitor names it: each message
// is named, the controls that send it found in a mode, and the listener hands over every
// message it kept, none it did not hear.

#include "cli/MonitorMessages.h"
#include "editor/UnitListener.h"
#include "model/Corvex.h"
#include "ports/VirtualMidiPorts.h"
#include "FuzzCommandLine.h"
#include "FuzzStreams.h"

namespace
{
struct Heard final : UnitListener::Listener
{
    void messageHeard (const UnitListener::Heard& heard) override
    {
        ++count;
        if (heard.line.isEmpty() || heard.message.empty())
            std::abort();
    }
    juce::int64 count = 0;
};

struct Unit
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem system { ports };
    const juce::String input = ports.addInput ("Tevrak X 61");
    Heard heard;
    Corvex engine;
    UnitListener listener { engine };

    Unit()
    {
        listener.setListener (&heard);
        listener.setPort ("Tevrak X 61", {});
        if (listener.getState() != UnitListener::State::listening)
            std::abort();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    (void) FuzzCommandLine::scratch();
    static Unit unit;
    if (size == 0)
        return 0;
    const int mode = data[0] % 11;
    unit.engine.setCurrentMode (mode);

    const auto arrivedBefore = unit.listener.getArrived(), replacedBefore = unit.listener.getReplaced();
    const auto heardBefore = unit.heard.count;
    // A port never delivers an empty message; the splitting leaves one after a last length byte.
    auto messages = messagesOf (data + 1, size - 1);
    if (! messages.empty() && messages.back().empty())
        messages.pop_back();
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const auto& message = messages[i];
        const auto meaning = MonitorMessages::describe (message);
        if (meaning.kind.isEmpty() || MonitorMessages::text (meaning, message).isEmpty())
            std::abort();
        const auto senders = MonitorMessages::controlsSending (message, mode, unit.engine.getImage());
        (void) ControlMatch::namesOf (senders);
        (void) ControlMatch::describe (message, senders);

        unit.ports.sendFromInput (unit.input, Wire::toMidi (message));
        if (i % UnitListener::maxKept == (size_t) data[0] % UnitListener::maxKept)
            unit.listener.deliverNow();
    }
    unit.listener.deliverNow();

    const auto arrived = unit.listener.getArrived() - arrivedBefore;
    const auto replaced = unit.listener.getReplaced() - replacedBefore;
    if (arrived != (juce::int64) messages.size() || unit.heard.count - heardBefore != arrived - replaced)
    {
        std::fprintf (stderr, "FuzzUnitMidi: %lld arrived, %lld replaced, %lld heard\n", (long long) arrived,
                      (long long) replaced, (long long) (unit.heard.count - heardBefore));
        std::abort();
    }
    return 0;
}
