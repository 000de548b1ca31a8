#include "Commands.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "ports/MidiPorts.h"

int portsCommand (const Options&, CommandIo& io)
{
    auto& ports = MidiPortSystem::current();
    const auto outputs = ports.getOutputNames(), inputs = ports.getInputNames();
    auto document = io.reporter.document();
    document->setProperty ("outputs", juce::Array<juce::var> (outputs.strings.begin(), outputs.size()));
    document->setProperty ("inputs", juce::Array<juce::var> (inputs.strings.begin(), inputs.size()));

    juce::String text;
    if (outputs.isEmpty() && inputs.isEmpty())
    {
        text << "No MIDI ports found.\n";
    }
    else
    {
        text << "Outputs:\n";
        for (const auto& name : outputs)
            text << "  " << printableText (name) << "\n";
        text << "Inputs:\n";
        for (const auto& name : inputs)
            text << "  " << printableText (name) << "\n";
    }
    io.reporter.report (text, document.get());
    return 0;
}
