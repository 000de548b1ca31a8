/*
 * Lists the MIDI outputs and inputs, building a JSON document and a readable text side by side and
 * handing both to the reporter in one call. The text tells a missing MIDI system from a working
 * one without ports.
 */
#include "Commands.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "ports/MidiPorts.h"

int portsCommand (const Options&, CommandIo& io)
{
    auto& ports = io.ports;
    const auto outputs = ports.getOutputNames(), inputs = ports.getInputNames();
    const bool available = ports.isAvailable();
    auto document = io.reporter.document();
    document->setProperty ("midiSystemAvailable", available);
    // The document carries the names unchanged, so a script can compare them; only the text passes
    // them through printableText.
    document->setProperty ("outputs", juce::Array<juce::var> (outputs.strings.begin(), outputs.size()));
    document->setProperty ("inputs", juce::Array<juce::var> (inputs.strings.begin(), inputs.size()));

    juce::String text;
    if (! available)
    {
        // Not for want of a unit: no cable or switch helps.
        text << MidiPortSystem::unavailableText() << "\n";
    }
    else if (outputs.isEmpty() && inputs.isEmpty())
    {
        text << "No MIDI ports found.\n";
    }
    else
    {
        // A list that is empty says so on its header's line.
        for (const auto& [header, names] : { std::pair ("Outputs:", &outputs), std::pair ("Inputs:", &inputs) })
        {
            text << header << (names->isEmpty() ? " none\n" : "\n");
            for (const auto& name : *names)
                text << "  " << printableText (name) << "\n";
        }
    }
    io.reporter.report (text, document.get());
    // Finding no ports, or no MIDI system, still counts as success.
    return 0;
}
