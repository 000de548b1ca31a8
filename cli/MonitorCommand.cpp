/*
 * Runs the monitor command from its options to its exit code. monitorCommand settles the port,
 * prepares the engine for it and fills a MonitorRequest; runMonitor then opens that port and loops
 * until a limit, a signal or the end of the source stops it. Two threads meet in the Inbox: the
 * port's thread adds messages under a lock, and the command's thread takes them in batches,
 * describes them and reports them. In a rehearsal, what was heard is then compared with what the
 * emulated unit says it sent.
 */
#include "MonitorCommand.h"
#include "UpgradeCommand.h"
#include <algorithm>
#include "CommandSupport.h"
#include "Commands.h"
#include "Rehearsal.h"
#include "Reporter.h"
#include "emulator/ReplayedUnit.h"
#include "Interruption.h"
#include "JsonOutput.h"
#include "MonitorMessages.h"
#include "PortNames.h"
#include "upgrader/PortFunctions.h"
#include "base/PrintableText.h"
#include "upgrader/ProductCatalogue.h"
#include "model/Corvex.h"
#include "ports/MidiPorts.h"
#include <map>
#include <ostream>

namespace
{
// Messages as they arrive on the port's thread, for the command's own thread to print.
class Inbox final : public juce::MidiInputCallback
{
public:
    struct Arrival
    {
        double time; // seconds since the port was opened
        Wire::Bytes bytes;
    };

    // Stamped here and not when printed, so the time a message waits for the command's loop does
    // not show. The bytes are copied because the message belongs to the caller.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        const auto* data = message.getRawData();
        const juce::ScopedLock sl (lock);
        arrivals.push_back ({ (juce::Time::getMillisecondCounterHiRes() - opened) / 1000.0,
                              Wire::Bytes (data, data + message.getRawDataSize()) });
    }

    // Hands over the whole batch and leaves the list empty. The lock is held only for that
    // exchange, so the port's thread never waits for printing.
    std::vector<Arrival> take()
    {
        const juce::ScopedLock sl (lock);
        return std::exchange (arrivals, {});
    }

    // Set before the port is opened; both the arrival times and the limit in seconds count from
    // it.
    const double opened = juce::Time::getMillisecondCounterHiRes();

private:
    juce::CriticalSection lock;
    std::vector<Arrival> arrivals;
};

// The port: as given (exactly, or the one it starts), else the one controller input.
juce::String choosePort (MidiPortSystem& ports, const MonitorRequest& request, juce::String& reason)
{
    const auto& given = request.portName;
    const auto inputs = ports.getInputNames();
    if (given.isNotEmpty())
    {
        const int index = matchPortName (inputs, given, reason, PortList::inputs);
        return index >= 0 ? inputs[index] : juce::String();
    }
    juce::StringArray controllers;
    // Two inputs of the same name count as one controller here, so they do not lead to the refusal
    // for more than one.
    for (const auto& name : inputs)
        if (zelvor::isKnownProduct (zelvor::identifyProduct (name)))
            controllers.addIfNotAlreadyThere (name);
    if (controllers.size() == 1)
        return controllers[0];
    // Only shapes the message: a waiting unit is mentioned, with the commands that finish its
    // upgrade, when no controller input was found. With two controllers present the reason just
    // asks for --port.
    const bool waiting = std::any_of (inputs.begin(), inputs.end(), zelvor::isUpgradePortName);
    reason = (controllers.isEmpty() ? juce::String ("No controller input port.")
                                          + (waiting ? " A unit waits in firmware upgrade mode: it plays nothing until "
                                                       "its firmware upgrade is finished."
                                                     : "")
                                    : juce::String ("More than one controller input port: name one with --port."))
             + listOfPorts (inputs, PortList::inputs)
             + (controllers.isEmpty() && waiting
                    ? "\n" + waitingUnitCommands (request.productId, request.rehearsed).trimEnd()
                    : juce::String());
    return {};
}
} // namespace

int runMonitor (const Corvex& engine, MidiPortSystem& ports, const MonitorRequest& request, Reporter& reporter)
{
    juce::String reason;
    const auto portName = choosePort (ports, request, reason);
    if (portName.isEmpty())
        return reporter.fail (1, reason);

    // Declared before the input, so it is destroyed after it: the input holds a pointer to this
    // callback, on the early return as well.
    Inbox inbox;
    auto input = ports.openInputNamed (portName, &inbox);
    if (input == nullptr)
        return reporter.fail (1, "Could not open the MIDI input port " + printableText (portName));
    input->start();

    // Before the first line, so that a signal sent once it shows is always this command's.
    Interruption interruption;
    // Read once, so each message of the run is named in the same mode. It counts from 0, hence the
    // + 1 in the text.
    const int mode = engine.getCurrentMode();
    auto listening = reporter.document();
    listening->setProperty ("event", "listening");
    listening->setProperty ("port", portName);
    listening->setProperty ("mode", request.named ? JsonOutput::mode (mode) : juce::var());
    reporter.report (
        "Listening to " + printableText (portName)
            + (request.named ? " (mode " + juce::String (mode + 1) + ", " + dawModeName (mode) + ")" : juce::String())
            + ". Ctrl+C ends.\n",
        listening.get());

    // Runs on this thread, after the input has started: what the unit sends meanwhile gathers in
    // the inbox, and the loop below reads it afterwards. The time limit is already running.
    const auto played = request.play ? request.play() : std::vector<PlayedControl>();
    size_t expected = 0;
    for (const auto& control : played)
        expected += control.messages.size();

    int seen = 0, named = 0;
    std::map<juce::String, int> byKind;
    std::vector<std::pair<Wire::Bytes, ControlMatch::Senders>> heard;
    double quietSince = juce::Time::getMillisecondCounterHiRes();
    for (;;)
    {
        // Asked before taking, so that the source's last message is among those taken.
        const bool sourceOver = request.sourceIsOver && request.sourceIsOver();
        // A limit of 0 never ends the run. It is asked for each message as well as once per pass,
        // so a large batch cannot carry the run far past its limit.
        const auto timeIsUp = [&] {
            return request.seconds > 0
                   && juce::Time::getMillisecondCounterHiRes() - inbox.opened >= request.seconds * 1000.0;
        };
        for (const auto& arrival : inbox.take())
        {
            // A flood is not read to its end once the run is over.
            if (interruption.wasSignalled() || timeIsUp())
                break;
            quietSince = juce::Time::getMillisecondCounterHiRes();
            const auto meaning = MonitorMessages::describe (arrival.bytes);
            const auto senders = request.named
                                     ? MonitorMessages::controlsSending (arrival.bytes, mode, engine.getImage())
                                     : ControlMatch::Senders();
            const auto& controls = senders.controls;
            ++seen;
            ++byKind[meaning.kind];
            // Counts messages, not controls: one that three controls could have sent adds 1.
            named += controls.isEmpty() ? 0 : 1;
            heard.push_back ({ arrival.bytes, senders });
            {
                auto line = reporter.document();
                line->setProperty ("event", "message");
                line->setProperty ("time", arrival.time);
                line->setProperty ("bytes", JsonOutput::bytes (arrival.bytes.data(), arrival.bytes.size()));
                line->setProperty ("kind", meaning.kind);
                // Channels start at 1, so 0 becomes null; for number and value 0 is a real value,
                // and only -1 becomes null.
                line->setProperty ("channel", meaning.channel > 0 ? juce::var (meaning.channel) : juce::var());
                line->setProperty ("number", meaning.number >= 0 ? juce::var (meaning.number) : juce::var());
                line->setProperty ("value", meaning.value >= 0 ? juce::var (meaning.value) : juce::var());
                line->setProperty ("label", meaning.label.isNotEmpty() ? juce::var (meaning.label) : juce::var());
                juce::Array<juce::var> sending;
                for (int id : controls)
                {
                    auto* control = new juce::DynamicObject();
                    control->setProperty ("id", id);
                    control->setProperty ("name", ControlMatch::nameOf (id));
                    sending.add (juce::var (control));
                }
                // Null says that no mapping was there to name from; an empty array says that the
                // mapping has no control sending this message.
                line->setProperty ("controls", request.named ? juce::var (sending) : juce::var());
                line->setProperty ("orAKey", request.named ? juce::var (senders.orAKey) : juce::var());
                // A time of 12.5 gives "12.500" padded to 9 columns. With hex of up to 10
                // characters the head is 9 + 2 + 10 + 2 = 23 columns, which is also the indent of
                // a wrapped controls line.
                const auto head = juce::String (arrival.time, 3).paddedLeft (' ', 9) + "  "
                                  + Wire::toHex (arrival.bytes).paddedRight (' ', 10) + "  ";
                auto text = head + MonitorMessages::text (meaning, arrival.bytes);
                if (request.named)
                {
                    // With a width of 80, a text of 50 columns and controls of 28 just fit (50 + 2
                    // + 28); controls of 29 wrap.
                    const auto controlsText =
                        controls.isEmpty() ? juce::String ("not in this mapping") : ControlMatch::namesOf (senders);
                    // Past 80 columns the controls go on the next line, under the message.
                    text << (text.length() + 2 + controlsText.length() > terminalWidth
                                 ? "\n" + juce::String::repeatedString (" ", head.length())
                                 : juce::String ("  "))
                         << controlsText;
                }
                reporter.report (text + "\n", line.get());
            }
            // Leaves only the batch; the same test below ends the run. Messages left in the batch
            // are neither printed nor counted in seen.
            if (request.count > 0 && seen >= request.count)
                break;
        }
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // A rehearsal waits for as many messages as were sent and then for 200 ms without another,
        // so that surplus ones are still printed. If the unit moved nothing, expected is 0 and the
        // quiet time alone ends it.
        if (interruption.wasSignalled() || sourceOver || (request.count > 0 && seen >= request.count) || timeIsUp()
            || (request.play && (size_t) seen >= expected && now - quietSince > 200.0))
            break;
        juce::Thread::sleep (5);
    }
    input->stop();
    if (request.took)
        request.took (seen);

    // A rehearsal: every message the unit sent must have been named as the control that sent it.
    juce::StringArray misses;
    if (request.play && played.empty())
        misses.add ("the unit moved no control: the mapping did not reach it");
    if (request.play)
    {
        // Runs through the messages of all controls as one sequence, matched by position. If A, B
        // and C were sent and only A and C arrived, B is compared with C and C with nothing, which
        // gives two misses.
        size_t at = 0;
        for (const auto& control : played)
            for (const auto& message : control.messages)
            {
                const bool arrived = at < heard.size() && heard[at].first == message;
                if (! arrived || ! heard[at].second.includes (control.controlId))
                    misses.add (ControlMatch::nameOf (control.controlId) + " sent " + Wire::toHex (message)
                                + (arrived ? ", named otherwise" : ", which did not arrive in order"));
                ++at;
            }
    }

    juce::StringArray kinds;
    // The map is sorted by kind, so the summary lists kinds alphabetically, whatever order they
    // arrived in.
    for (const auto& [kind, number] : byKind)
        kinds.add (juce::String (number) + " " + kind);
    {
        auto summary = reporter.document();
        summary->setProperty ("event", "summary");
        summary->setProperty ("messages", seen);
        auto* counts = new juce::DynamicObject();
        for (const auto& [kind, number] : byKind)
            counts->setProperty (kind, number);
        summary->setProperty ("byKind", juce::var (counts));
        summary->setProperty ("named", request.named ? juce::var (named) : juce::var());
        if (request.play)
            summary->setProperty ("ok", misses.isEmpty());
        reporter.report (juce::String (seen) + " messages"
                             + (kinds.isEmpty() ? juce::String() : ": " + kinds.joinIntoString (", "))
                             + (request.named ? ", " + juce::String (named) + " named" : juce::String()) + "\n",
                         summary.get());
    }
    for (const auto& miss : misses)
        writeDiagnostic (reporter.diagnostics(), miss);
    // A signal outranks the misses: the exit code is then 130 even if the rehearsal also failed.
    if (interruption.wasSignalled())
        return reporter.failed (signalExitCode, "stopped by a signal");
    return misses.isEmpty() ? 0 : 1;
}

int monitorCommand (const Options& options, CommandIo& io)
{
    // This also guards the play function below, which uses io.rehearsal without testing it again.
    if (options.play() && (io.rehearsal == nullptr || options.emulate() != "normal"))
        return io.reporter.usageError ("--play goes with --emulate normal");
    Options named (options);
    // Assigned on a copy, so the caller's options stay as they were. The assignment also marks the
    // file as taken, so reading it is not listed as a refusal.
    named.file = options.mapping();
    juce::String setupConflict;
    const auto mappingOptions = withSetupChoices (named, setupConflict);
    if (setupConflict.isNotEmpty())
        return io.reporter.usageError (setupConflict);

    MonitorRequest request;
    request.portName = options.portName();
    request.named = options.mapping() != juce::File() || options.play();
    request.count = options.count();
    request.seconds = options.seconds();
    request.productId = mappingOptions.productId();
    request.rehearsed = io.rehearsal != nullptr;

    // The port first, as send does: a unit plays its own model's controls, so a setup or a
    // --model of another model than the port's is refused before anything is named from it.
    juce::String reason;
    // Replaces the given text, perhaps only the start of a name, with the full name. runMonitor
    // chooses again, and the full name then matches exactly even if other ports start with the
    // same text.
    request.portName = choosePort (io.ports, request, reason);
    if (request.portName.isEmpty())
        return io.reporter.fail (1, reason);
    Options onPort;
    if (const int refused = prepareEngineForPort (mappingOptions, request.portName, io, onPort); refused != 0)
        return refused;
    request.productId = onPort.productId();
    if (auto* replay = io.replay)
    {
        request.sourceIsOver = [replay] { return replay->isOver(); };
        request.took = [replay] (int messages) { replay->programTook (messages); };
    }
    if (options.play())
    {
        // Holds references to the unit and the engine, which is enough because runMonitor calls it
        // before returning. A mapping that cannot be sent gives an empty list, which runMonitor
        // reports as a miss.
        request.play = [&unit = io.rehearsal->unit, &engine = io.engine] {
            engine.setDeviceName (unit.getPortName());
            if (engine.sendMapping().failed())
                return std::vector<PlayedControl>();
            return unit.playControls();
        };
    }
    return runMonitor (io.engine, io.ports, request, io.reporter);
}
