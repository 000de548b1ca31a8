#pragma once

#include "UpgradeOptions.h"

namespace zelvor
{
// What the unit chooser offers: the ports by the names it shows, the one preselected
// (-1 when the unit looked for was not found) and what it looks for.
struct UnitChoice
{
    juce::StringArray names;
    int preselected = -1;
    juce::String targetName; // empty: any unit of the product; else a text its port contains
    int productId = 0;
    bool midiSystemAvailable = true; // false: no port can be listed at all (MidiPortSystem::isAvailable)

    bool targetFound() const { return preselected >= 0; }
    juce::String preselectedName() const { return names[juce::jmax (0, preselected)]; }
};

// One look at the ports as they are now.
UnitChoice findUnits (int productId, const juce::String& targetName);

// Looks a few times, with short waits: a unit may still be re-appearing under its new name.
UnitChoice waitForUnits (int productId, const juce::String& targetName);

// Whether OK may accept the entry shown under this name.
bool isAcceptableUnit (const juce::String& shownName, const juce::String& targetName, const UpgradeOptions& options);
} // namespace zelvor
