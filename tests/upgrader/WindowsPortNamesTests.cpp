#include "UpgraderFixture.h"
#include "upgrader/PortFunctions.h"
#include "upgrader/PortNameForms.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/UnitChoice.h"

using namespace zelvor;

// The names Windows gives a unit's ports: numbered ("2- "), cut at 31 characters, or both;
// and names that must not be taken for a unit of the line or an upgrade port.
namespace
{
// What Windows keeps of a longer name.
juce::String cut (const char* name) { return juce::String (name).substring (0, longestWindowsPortName); }

constexpr int chosenModel = 149; // Tevrak 5, chosen in the editor

struct Case
{
    juce::String name;
    int product;  // identifyProduct
    bool upgrade; // isUpgradePortName
};

const Case cases[] = {
    { "Tevrak 3X MIDI", 147, false },
    { "2- Tevrak 3X MIDI", 147, false },
    { "12- Tevrak 8X MIDI", 151, false },
    { cut ("Zelvor Audio Keyboards Tevrak 4X MIDI"), 148, false },
    { cut ("3- Zelvor Audio Device Tevrak 6X MIDI"), 150, false },
    { "Zelvor firmware upgrade", unknownProductId, true },
    { "2- Zelvor firmware upgrade", unknownProductId, true },
    { cut ("Zelvor Audio Zelvor firmware upgrade"), unknownProductId, true },
    { cut ("4- Zelvor Zelvor firmware upgrade"), unknownProductId, true },
    // Cut before the model's number, or before the upgrade word's last word began.
    { cut ("3- Zelvor Audio Keyboard Tevrak 6X MIDI"), unknownProductId, false },
    { cut ("Tevrak 3X MIDI Zelvor firmware upgrade"), 147, false },
    // Short of the telling text, but not cut: a name of another length is whole.
    { "Zelvor Audio Keyboard Tevrak 4", unknownProductId, false },
    { "USB Keyboard Tevrak 4", unknownProductId, false },
    { "Zelvor firmware upgrad", unknownProductId, false },
    { "Tevrak 7X MIDI", unknownProductId, false },
    { "2- Tevrak X MIDI", unknownProductId, false },
    { "2- Microsoft GS Wavetable Synth", unknownProductId, false },
    { "Another Maker's Zelvor firmware", unknownProductId, false },
};
} // namespace

TEST (WindowsPortNames, numberedAndCutNamesNameTheModelAndTheUpgradePort)
{
    for (const auto& c : cases)
    {
        EXPECT_EQ (identifyProduct (c.name), c.product) << c.name;
        EXPECT_EQ (lineProductOfPort (c.name, chosenModel), c.product == unknownProductId ? chosenModel : c.product)
            << c.name;
        EXPECT_EQ (isUpgradePortName (c.name), c.upgrade) << c.name;
    }
}

TEST (WindowsPortNames, theNumberIsNoPartOfTheName)
{
    EXPECT_EQ (withoutPortNumber ("2- Tevrak 3X MIDI"), "Tevrak 3X MIDI");
    EXPECT_EQ (withoutPortNumber ("10- Zelvor firmware upgrade"), "Zelvor firmware upgrade");
    for (const char* whole : { "Tevrak 3X MIDI", "2-Tevrak 3X MIDI", "-2- Tevrak", "2 - Tevrak", "- Tevrak" })
        EXPECT_EQ (withoutPortNumber (whole), whole);
    // Windows' own numbered ports stay left out of the choice.
    EXPECT_FALSE (isUsablePort ("2- MIDIOUT2 (Tevrak 3X)", true, false));
    EXPECT_TRUE (isMakerPortName ("3- ZELVOR Audio Midi 1"));
}

TEST (WindowsPortNames, aUnitIsFoundAndCountedUnderEveryNumber)
{
    VirtualMidiPorts ports;
    MidiPortSystem::setCurrent (&ports);
    ports.addOutput ("Tevrak 3X MIDI", nullptr);
    // The editor chose the unit when Windows listed it second; it now comes back unnumbered.
    EXPECT_EQ (findUnits (147, "2- Tevrak 3X MIDI").preselectedName(), "Tevrak 3X MIDI");
    EXPECT_EQ (countPortsContaining ("2- Tevrak 3X MIDI", true), 1);
    // A second unit of the same name is a second unit, whichever of the two was chosen.
    ports.addOutput ("2- Tevrak 3X MIDI", nullptr);
    EXPECT_EQ (countPortsContaining ("2- Tevrak 3X MIDI", true), 2);
    EXPECT_EQ (countPortsContaining ("Tevrak 3X MIDI", true), 2);
    EXPECT_FALSE (findUnits (147, "2- Tevrak 3X MIDI").targetFound());
    MidiPortSystem::setCurrent (nullptr);
}

TEST (WindowsPortNames, aUnitLeftInUpgradeModeUnderANumberIsTheOneChosen)
{
    VirtualMidiPorts ports;
    MidiPortSystem::setCurrent (&ports);
    ports.addOutput ("Other Synth", nullptr);
    ports.addOutput (cut ("2- Zelvor Zelvor firmware upgrade"), nullptr);
    const auto choice = findUnits (147, {});
    ASSERT_TRUE (choice.targetFound());
    EXPECT_EQ (choice.preselectedName(), upgradePortDisplayText);
    EXPECT_EQ (portNameFromDisplayName (choice.preselectedName()), cut ("2- Zelvor Zelvor firmware upgrade"));
    MidiPortSystem::setCurrent (nullptr);
}
