/*
 * Finds and opens MIDI ports by name on top of the virtual calls that list devices and open them
 * by identifier. Callers reach a system through current, which gives the one installed by
 * setCurrent or else the operating system's ports. Each lookup lists the devices afresh, so ports
 * plugged in later are found.
 */
#include "MidiPorts.h"
#include "JuceMidiPorts.h"

namespace
{
// Not owned: whoever installs a system keeps it alive until it is replaced.
std::atomic<MidiPortSystem*> installedSystem { nullptr };

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add (device.name);
    return names;
}

const juce::MidiDeviceInfo* findNamed (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name,
                                       bool ignoringCase)
{
    // Where devices share a name, the first one listed wins.
    for (const auto& device : devices)
        if (ignoringCase ? device.name.equalsIgnoreCase (name) : device.name == name)
            return &device;
    return nullptr;
}
} // namespace

juce::StringArray MidiPortSystem::getOutputNames() { return namesOf (getOutputDevices()); }
juce::StringArray MidiPortSystem::getInputNames() { return namesOf (getInputDevices()); }

std::unique_ptr<MidiOutputPort> MidiPortSystem::openOutputNamed (const juce::String& name, bool* wasListed)
{
    // Kept in a variable because the pointer found below points into it.
    const auto devices = getOutputDevices();
    const auto* device = findNamed (devices, name, false);
    // Lets the caller tell a name that is not listed from a listed device that failed to open, as
    // both return null.
    if (wasListed != nullptr)
        *wasListed = device != nullptr;
    return device != nullptr ? openOutput (device->identifier) : nullptr;
}

std::unique_ptr<MidiInputPort> MidiPortSystem::openInputNamed (const juce::String& name,
                                                               juce::MidiInputCallback* callback, bool ignoringCase)
{
    const auto devices = getInputDevices();
    const auto* device = findNamed (devices, name, ignoringCase);
    return device != nullptr ? openInput (device->identifier, callback) : nullptr;
}

bool MidiPortSystem::isOutputListed (const juce::String& name)
{
    return findNamed (getOutputDevices(), name, false) != nullptr;
}

juce::String MidiPortSystem::unavailableText()
{
    return "no MIDI system: the ALSA sequencer is not available; load the snd-seq module";
}

MidiPortSystem& MidiPortSystem::current()
{
    if (auto* system = installedSystem.load())
        return *system;

    // Made on the first call that finds nothing installed.
    static JuceMidiPorts systemPorts;
    return systemPorts;
}

// Null brings back the operating system's ports.
void MidiPortSystem::setCurrent (MidiPortSystem* system) { installedSystem = system; }
