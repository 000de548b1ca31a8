#pragma once

#include <juce_core/juce_core.h>

// Which ports a list holds: an empty one says there are none of that kind, and a command
// that found outputs but no inputs does not say there are no ports.
enum class PortList
{
    all,
    outputs,
    inputs
};

// The port a person means: the name itself when a port has it, else the one port whose
// name starts with the text, ignoring case. -1 when none or several do; the reason then
// names the ports.
int matchPortName (const juce::StringArray& names, const juce::String& given, juce::String& reason,
                   PortList list = PortList::all);

// " The ports are:" and each name on a line of its own, or that there are none of the list's
// kind (and why, when there is no MIDI system).
juce::String listOfPorts (const juce::StringArray& names, PortList kind = PortList::all);
