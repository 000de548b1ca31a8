#pragma once

#include "UpgradeOptions.h"

// Finding units by their MIDI port names. The outputs argument picks the output list
// (true) or the input list (false) of the current port set.
namespace zelvor
{
extern const char* const upgradePortText;        // in every upgrade-mode port name
extern const char* const upgradePortDisplayText; // how such a port is shown

bool isUsablePort (const juce::String& name, bool filtering, bool keepAll);
bool isUpgradePortName (const juce::String& name);
// A port of the maker's generic name ("ZELVOR ... Midi ..."), under any number Windows gives it.
bool isMakerPortName (const juce::String& name);
// An upgrade port by its name or, in the wizard's test mode without autoMode, any generic unit port.
bool isUpgradePort (const juce::String& name, const UpgradeOptions& options);
juce::StringArray listMidiPorts (bool outputs, bool filtering, bool keepAll);
juce::String portDisplayName (const juce::String& name);
juce::StringArray listMidiPortDisplayNames (bool outputs, bool filtering, bool keepAll);
juce::String portNameFromDisplayName (const juce::String& text);
int countPortsContaining (const juce::String& text, bool outputs);
int indexOfPortContaining (const juce::String& text, bool outputs);
juce::String firstPortOfProduct (int productId, const juce::StringArray& names);
int countUpgradeAndProductPorts (int productId, int multiplier);
int digitBeforeFirstDot (const juce::String& name);
} // namespace zelvor
