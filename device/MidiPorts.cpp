/*
 * Gives the program one current MIDI port set: the one installed with setCurrent, or else the
 * system's own ports.
 */
#include "MidiPorts.h"
#include "JuceMidiPorts.h"

namespace
{
std::atomic<MidiPortSystem*> installedSystem { nullptr };

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device.name);
    return names;
}
} // namespace

juce::StringArray MidiPortSystem::getOutputNames() { return namesOf (getOutputDevices()); }
juce::StringArray MidiPortSystem::getInputNames() { return namesOf (getInputDevices()); }

MidiPortSystem& MidiPortSystem::current()
{
    if (auto* system = installedSystem.load())
        return *system;

    // Built on the first call that finds nothing installed.
    static JuceMidiPorts systemPorts;
    return systemPorts;
}

// Passing nullptr brings the system ports back. The pointer is not owned, so the set must outlive
// its use here.
void MidiPortSystem::setCurrent (MidiPortSystem* system) { installedSystem = system; }
