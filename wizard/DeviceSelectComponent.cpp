#include "DeviceSelectComponent.h"

#include "UpgradeTexts.h"
#include "ui/ChooserDialog.h"

namespace zelvor
{
DeviceSelectComponent::DeviceSelectComponent (const UnitChoice& choice, const UpgradeOptions& engineOptions)
    : ChooserComponent ("DeviceSelectComponent", "OK", EmptyList::explained), targetName (choice.targetName),
      productId (choice.productId), options (engineOptions), targetFound (choice.targetFound())
{
    listed = choice.names;
    ChooserDialog::showList (comboBox, { listed, choice.preselectedName() });
    selectedName = listed[comboBox.getSelectedItemIndex()];
    selectedIndex = comboBox.getSelectedItemIndex();
    explainIfEmpty (choice.midiSystemAvailable);
    startTimer (ChooserDialog::refreshIntervalMs);
}

DeviceSelectComponent::~DeviceSelectComponent() { stopTimer(); }

void DeviceSelectComponent::refresh()
{
    const auto choice = findUnits (productId, targetName);
    auto chosen = selectedName;
    // The unit looked for has just been plugged in: take it, unless the user chose already.
    if (! targetFound && ! userChose && choice.targetFound())
    {
        chosen = choice.preselectedName();
        targetFound = true;
    }
    listed = ChooserDialog::refreshBox (comboBox, listed, choice.names, chosen);
    selectedName = listed[comboBox.getSelectedItemIndex()];
    selectedIndex = comboBox.getSelectedItemIndex();
    explainIfEmpty (choice.midiSystemAvailable);
}

void DeviceSelectComponent::explainIfEmpty (bool midiSystemAvailable)
{
    showWhetherListed (! listed.isEmpty(), UpgradeTexts::emptyUnitListNote (midiSystemAvailable));
}

void DeviceSelectComponent::selectionChanged()
{
    userChose = true;
    selectedIndex = comboBox.getSelectedItemIndex();
    selectedName = listed[selectedIndex];
}

bool DeviceSelectComponent::mayConfirm()
{
    return ! ChooserDialog::isGoneName (selectedName) && isAcceptableUnit (selectedName, targetName, options);
}
} // namespace zelvor
