#include "PortNames.h"
#include "base/PrintableText.h"
#include "ports/MidiPorts.h"

int matchPortName (const juce::StringArray& names, const juce::String& given, juce::String& reason, PortList list)
{
    if (const int exact = names.indexOf (given); exact >= 0)
        return exact;

    juce::Array<int> starting;
    for (int i = 0; i < names.size(); ++i)
        if (given.isNotEmpty() && names[i].startsWithIgnoreCase (given))
            starting.addIfNotAlreadyThere (i);
    // A name listed twice (an output and an input) is one port.
    juce::StringArray matched;
    for (int i : starting)
        matched.addIfNotAlreadyThere (names[i]);
    if (matched.size() == 1)
        return starting[0];

    reason = (matched.isEmpty() ? "No MIDI port named \"" + printableText (given) + "\"."
                                : "More than one MIDI port starts with \"" + printableText (given) + "\".")
             + listOfPorts (names, list);
    return -1;
}

juce::String listOfPorts (const juce::StringArray& names, PortList kind)
{
    // An empty list gets no header: there is nothing to choose from.
    if (names.isEmpty())
    {
        const juce::String none (kind == PortList::outputs  ? " There are no MIDI output ports"
                                 : kind == PortList::inputs ? " There are no MIDI input ports"
                                                            : " There are no MIDI ports");
        // No cable or switch brings a port without a MIDI system: say what would.
        return none + (MidiPortSystem::current().isAvailable() ? "." : " (" + MidiPortSystem::unavailableText() + ").");
    }
    juce::String list (" The ports are:");
    for (const auto& name : names)
        list << "\n  " << printableText (name);
    return list;
}
