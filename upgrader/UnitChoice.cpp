#include "UnitChoice.h"
#include "PortFunctions.h"
#include "ports/MidiPorts.h"
#include "WaitMs.h"

namespace zelvor
{
namespace
{
int findTargetIndex (int productId, const juce::String& targetName, const juce::StringArray& names)
{
    if (targetName.isEmpty())
    {
        const int counts = countUpgradeAndProductPorts (productId, 16);
        if (counts / 16 == 0 && counts % 16 > 0)
            return names.indexOf (firstPortOfProduct (productId, names));
        // A unit left alone in upgrade mode (a transfer cut short, a power cut) is the one
        // to choose, so that Connect can bring it back.
        if (counts == 16)
            return indexOfPortContaining (upgradePortText, true);
        return -1;
    }

    if (countPortsContaining (targetName, true) == 1)
        return indexOfPortContaining (targetName, true);
    return -1;
}
} // namespace

UnitChoice findUnits (int productId, const juce::String& targetName)
{
    UnitChoice choice;
    choice.productId = productId;
    choice.targetName = targetName;
    choice.names = listMidiPortDisplayNames (PortDirection::outputs, PortsWanted::everyPort);
    choice.preselected = findTargetIndex (productId, targetName, choice.names);
    choice.midiSystemAvailable = MidiPortSystem::current().isAvailable();
    return choice;
}

UnitChoice waitForUnits (int productId, const juce::String& targetName)
{
    // Every look that finds nothing is followed by 3 x 50 ms, the last one included, so the
    // warning comes after the full wait.
    UnitChoice choice;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        choice = findUnits (productId, targetName);
        if (choice.targetFound())
            break;
        for (int i = 0; i < 3; ++i)
            waitMs (50);
    }
    return choice;
}

bool isAcceptableUnit (const juce::String& shownName, const juce::String& targetName, const UpgradeOptions& options)
{
    const auto name = portNameFromDisplayName (shownName);
    return targetName.isEmpty()
               ? (isUsablePort (name, options.testMode ? PortsWanted::everyPort : PortsWanted::unitPorts)
                  || isUpgradePortName (name))
               : isUpgradePort (name, options);
}
} // namespace zelvor
