#pragma once

#include <juce_core/juce_core.h>

// The port a person means: the name itself when a port has it, else the one port whose
// name starts with the text, ignoring case. -1 when none or several do; the reason then
// names the ports.
int matchPortName (const juce::StringArray& names, const juce::String& given, juce::String& reason);

// " The ports are:" and each name on a line of its own, or that there are none (and why,
// when there is no MIDI system).
juce::String listOfPorts (const juce::StringArray& names);
