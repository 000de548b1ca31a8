#include "PortFunctions.h"
#include "ProductCatalogue.h"
#include "PortNameForms.h"
#include "ports/MidiPorts.h"
#include "base/KeyboardModels.h"

namespace zelvor
{
const char* const upgradePortText = upgradePortWord;
const char* const upgradePortDisplayText = upgradePortWord; // as the unit names its port

namespace
{
juce::StringArray rawNames (bool outputs)
{
    auto& ports = MidiPortSystem::current();
    return outputs ? ports.getOutputNames() : ports.getInputNames();
}

bool matchesAny (const juce::String& name, std::initializer_list<const char*> patterns)
{
    for (auto* pattern : patterns)
        if (name.matchesWildcard (pattern, true))
            return true;
    return false;
}
} // namespace

bool isUpgradePortName (const juce::String& name) { return portNameHolds (name, upgradePortText, true); }

bool isMakerPortName (const juce::String& name)
{
    return withoutPortNumber (name).matchesWildcard (makerPortPattern, true);
}

bool isUpgradePort (const juce::String& name, const UpgradeOptions& options)
{
    if (isUpgradePortName (name))
        return true;
    return options.testMode && ! options.autoMode && isMakerPortName (name.trim());
}

bool isUsablePort (const juce::String& name, bool filtering, bool keepAll)
{
    if (! filtering)
        return isUpgradePortName (name);
    if (name.containsIgnoreCase ("Microsoft"))
        return false;
    if (keepAll)
        return true;
    return ! isUpgradePortName (name) && ! matchesAny (withoutPortNumber (name), { "MIDIOUT*", "MIDIIN*", "* port ?" });
}

juce::StringArray listMidiPorts (bool outputs, bool filtering, bool keepAll)
{
    juce::StringArray result;
    for (const auto& name : rawNames (outputs))
        if (name.trim().isNotEmpty() && ! result.contains (name) && isUsablePort (name, filtering, keepAll))
            result.add (name);
    return result;
}

juce::String portDisplayName (const juce::String& name)
{
    return isUpgradePortName (name) ? juce::String (upgradePortDisplayText) : name;
}

juce::StringArray listMidiPortDisplayNames (bool outputs, bool filtering, bool keepAll)
{
    juce::StringArray result;
    for (const auto& name : listMidiPorts (outputs, filtering, keepAll))
        result.add (portDisplayName (name));
    return result;
}

juce::String portNameFromDisplayName (const juce::String& text)
{
    if (! isUpgradePortName (text))
        return text;
    // Both lists are made with the same arguments, so a position in one fits the other. Upgrade
    // ports share one display text, so with several connected the first is returned.
    const int position = listMidiPortDisplayNames (true, true, true).indexOf (text);
    return position < 0 ? juce::String() : listMidiPorts (true, true, true)[position];
}

int countPortsContaining (const juce::String& text, bool outputs)
{
    int count = 0;
    for (const auto& name : rawNames (outputs))
        count += portNameHolds (name, withoutPortNumber (text), false) ? 1 : 0;
    return count;
}

int indexOfPortContaining (const juce::String& text, bool outputs)
{
    const auto names = listMidiPorts (outputs, true, true);
    for (int i = 0; i < names.size(); ++i)
        if (portNameHolds (names[i], withoutPortNumber (text), false))
            return i;
    return -1;
}

juce::String firstPortOfProduct (int productId, const juce::StringArray& names)
{
    for (const auto& name : names)
        if (identifyProduct (name) == productId)
            return name;
    return {};
}

int countUpgradeAndProductPorts (int productId, int multiplier)
{
    int upgradePorts = 0, productPorts = 0;
    for (const auto& name : rawNames (true))
    {
        upgradePorts += portNameHolds (name, upgradePortText, false) ? 1 : 0;
        productPorts += identifyProduct (name) == productId ? 1 : 0;
    }
    return multiplier * upgradePorts + productPorts;
}

int digitBeforeFirstDot (const juce::String& name)
{
    const int dot = name.indexOfChar ('.');
    // Covers a name with no dot (-1) and one that starts with it. Only one digit is read: "Unit
    // 2.1" and "Unit 12.1" both give 2.
    if (dot <= 0)
        return 0;
    const auto c = name[dot - 1];
    return (c >= '0' && c <= '9') ? (int) (c - '0') : 0;
}
} // namespace zelvor
