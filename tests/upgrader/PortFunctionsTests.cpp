/*
 * Sorts MIDI port names into usable, unit and upgrade ports and checks the lookups built on that
 * sorting. The name rules are tested on plain strings, while the listing and counting functions
 * read the ports of whichever system is current. PlainPorts therefore installs a set of virtual
 * ports for the length of a test, and no hardware is involved.
 */
#include "UpgraderFixture.h"
#include "upgrader/PortFunctions.h"

using namespace zelvor;

namespace
{
// Replaces the current port system with named virtual outputs for as long as the object lives.
// Only one can usefully exist at a time, since the current system is global.
struct PlainPorts
{
    VirtualMidiPorts ports;
    PlainPorts (std::initializer_list<const char*> outputs)
    {
        for (auto* name : outputs)
            ports.addOutput (name, nullptr);
        MidiPortSystem::setCurrent (&ports);
    }
    // The global pointer refers to the member above, so it is cleared here, before that member is
    // destroyed.
    ~PlainPorts() { MidiPortSystem::setCurrent (nullptr); }
};
} // namespace

TEST (PortFunctions, usableAndUpgradePortsByName)
{
    struct Case
    {
        const char* name;
        // The expected answers for everyPort, unitPorts and upgradePorts, in that order.
        bool filteringKeepAll, filtering, notFiltering;
    };
    // Numbered generic names such as "MidiIn3" pass for everyPort but count neither as unit nor as
    // upgrade ports. The Microsoft synth is refused in all three.
    const Case cases[] = {
        { "Tevrak 3X MIDI", true, true, false },
        { "Zelvor firmware upgrade", true, false, true },
        { "ZELVOR FIRMWARE UPGRADE 2", true, false, true },
        { "Microsoft GS Wavetable Synth", false, false, false },
        { "MIDIOUT2 (Tevrak 3X)", true, false, false },
        { "MidiIn3", true, false, false },
        { "USB Audio Device port 2", true, false, false },
        { "Zelvor Audio Midi 1", true, true, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isUsablePort (c.name, PortsWanted::everyPort), c.filteringKeepAll) << c.name;
        EXPECT_EQ (isUsablePort (c.name, PortsWanted::unitPorts), c.filtering) << c.name;
        EXPECT_EQ (isUsablePort (c.name, PortsWanted::upgradePorts), c.notFiltering) << c.name;
    }
}

TEST (PortFunctions, testModeWithoutAutoModeAcceptsGenericUnitPorts)
{
    UpgradeOptions options;
    options.testMode = true;
    // Test mode widens the choice to generic unit ports and ignores outer blanks. Auto mode
    // cancels that, as the next steps show.
    EXPECT_TRUE (isUpgradePort ("  Zelvor Audio Midi 1 ", options));
    EXPECT_FALSE (isUpgradePortName ("Zelvor Audio Midi 1"));
    options.autoMode = true;
    EXPECT_FALSE (isUpgradePort ("Zelvor Audio Midi 1", options));
    options.testMode = false;
    options.autoMode = false;
    EXPECT_FALSE (isUpgradePort ("Zelvor Audio Midi 1", options));
    EXPECT_TRUE (isUpgradePort ("Zelvor firmware upgrade", options));
}

TEST (PortFunctions, listsDisplayNamesAndTheirRealPorts)
{
    PlainPorts plain {
        "Tevrak 3X MIDI", "", "  ", "Tevrak 3X MIDI", "Microsoft GS Wavetable Synth", "Zelvor firmware upgrade A.1",
        "MIDIOUT2 (x)"
    };

    // Blank names, the second "Tevrak 3X MIDI" and the synth drop out; the order of the rest is
    // kept.
    EXPECT_EQ (listMidiPorts (PortDirection::outputs, PortsWanted::everyPort),
               juce::StringArray ({ "Tevrak 3X MIDI", "Zelvor firmware upgrade A.1", "MIDIOUT2 (x)" }));
    EXPECT_EQ (listMidiPorts (PortDirection::outputs, PortsWanted::unitPorts),
               juce::StringArray ({ "Tevrak 3X MIDI" }));
    EXPECT_EQ (listMidiPortDisplayNames (PortDirection::outputs, PortsWanted::everyPort),
               juce::StringArray ({ "Tevrak 3X MIDI", "Zelvor firmware upgrade", "MIDIOUT2 (x)" }));
    EXPECT_EQ (portNameFromDisplayName ("Zelvor firmware upgrade"), "Zelvor firmware upgrade A.1");
    EXPECT_EQ (portNameFromDisplayName ("Tevrak 3X MIDI"), "Tevrak 3X MIDI");

    // Counts both ports of the same name, which the list above merges. Case matters here.
    EXPECT_EQ (countPortsContaining ("Tevrak", true), 2);
    EXPECT_EQ (countPortsContaining ("tevrak", true), 0);
    // The index is into the filtered list; among the raw ports this one is at 5.
    EXPECT_EQ (indexOfPortContaining ("firmware", true), 1);
    EXPECT_EQ (indexOfPortContaining ("nothing", true), -1);
    // The upgrade port adds the weight of 16 and the two Tevrak 3X ports add one each, 18 in
    // total.
    EXPECT_EQ (countUpgradeAndProductPorts (147, 16), 16 + 2);
    EXPECT_EQ (firstPortOfProduct (147, listMidiPorts (PortDirection::outputs, PortsWanted::everyPort)),
               "Tevrak 3X MIDI");
    EXPECT_EQ (firstPortOfProduct (150, listMidiPorts (PortDirection::outputs, PortsWanted::everyPort)), "");
}

TEST (PortFunctions, digitBeforeTheFirstDot)
{
    struct Case
    {
        const char* name;
        int digit;
    };
    // Zero means that no digit stands directly before the first dot. In "v2.1.3" the later dot is
    // ignored, which gives 2.
    const Case cases[] = { { "Upgrade 1.2", 1 }, { "v2.1.3", 2 }, { "no dot", 0 }, { "x.", 0 }, { ".1", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (digitBeforeFirstDot (c.name), c.digit) << c.name;
}
