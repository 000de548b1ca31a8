// The port choosers while they are open: controllers plugged in and out meanwhile.

#include "editor/DeviceSelectComponent.h"
#include "TestModels.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "ports/VirtualMidiPorts.h"
#include "ui/ChooserDialog.h"
#include "wizard/DeviceSelectComponent.h"
#include "upgrader/WaitMs.h"
#include <gtest/gtest.h>

// refreshList() works on plain lists, so no port or window is needed here. From the entries shown,
// the ports there now and the chosen entry it makes the new entries and the new selection.
TEST (ChooserRefresh, theChosenEntryStaysAndOneWhoseUnitWentIsMarkedInItsPlace)
{
    using ChooserDialog::refreshList;
    struct Case
    {
        const char* what;
        juce::StringArray shown, now;
        juce::String chosen;
        juce::StringArray expectedNames;
        juce::String expectedSelected;
    };
    // The result follows the order of the ports present now, so C lands between A and B. A chosen
    // port that went keeps its index, 1 in the second case, and gets the mark. The mark is not
    // added twice while the port stays away, and it is dropped when the port returns. An empty
    // choice takes the first port.
    const Case cases[] = {
        { "a new port appears", { "A", "B" }, { "A", "C", "B" }, "B", { "A", "C", "B" }, "B" },
        { "the chosen port goes",
          { "A", "B", "C" },
          { "A", "C" },
          "B",
          { "A", "B (unplugged)", "C" },
          "B (unplugged)" },
        { "and stays gone",
          { "A", "B (unplugged)" },
          { "A" },
          "B (unplugged)",
          { "A", "B (unplugged)" },
          "B (unplugged)" },
        { "and comes back", { "A", "B (unplugged)" }, { "A", "B" }, "B (unplugged)", { "A", "B" }, "B" },
        { "the first port of an empty list is taken", {}, { "A" }, "", { "A" }, "A" },
        { "the last port goes", { "A" }, {}, "A", { "A (unplugged)" }, "A (unplugged)" },
    };
    for (const auto& c : cases)
    {
        const auto list = refreshList (c.shown, c.now, c.chosen);
        EXPECT_EQ (list.names, c.expectedNames) << c.what;
        EXPECT_EQ (list.selected, c.expectedSelected) << c.what;
    }
}

// Walks one open chooser through its states: no port, one port, two ports, and the chosen one
// gone. The note and the Connect button must follow the list at each step.
TEST (ChooserRefresh, thePortChooserShowsAControllerPluggedInWhileOpenAndKeepsTheChosenOne)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    DeviceSelectComponent chooser;
    EXPECT_EQ (chooser.getComboBox().getNumItems(), 0);
    // An empty list says what it means and what to do, between the list and the buttons.
    EXPECT_TRUE (chooser.getEmptyNote().isVisible());
    EXPECT_EQ (chooser.getEmptyNote().getText(), "No Tevrak X controller found. Plug one in: it appears here.");
    EXPECT_GE (chooser.getEmptyNote().getY(), chooser.getComboBox().getBottom());
    EXPECT_LE (chooser.getEmptyNote().getBottom(), chooser.getConnectButton().getY());
    EXPECT_FALSE (chooser.getConnectButton().isEnabled()) << "Connect drawn as if it could connect to nothing";

    // Held by pointer so that the test can unplug it by destroying it.
    auto first = std::make_unique<EmulatedTevrakUnit> (ports, tevrak (3).portName, tevrak (3).productId);
    // refresh() reads the ports again; called directly, it lets the result of each change be
    // checked at once.
    chooser.refresh();
    EXPECT_EQ (chooser.selectedPort, tevrak (3).portName);
    EXPECT_FALSE (chooser.getEmptyNote().isVisible());
    EXPECT_TRUE (chooser.getConnectButton().isEnabled());

    EmulatedTevrakUnit second (ports, tevrak (8).portName, tevrak (8).productId);
    chooser.refresh();
    EXPECT_EQ (ChooserDialog::itemsOf (chooser.getComboBox()),
               juce::StringArray ({ tevrak (3).portName, tevrak (8).portName }));
    // A second controller is listed after the first but does not take over the selection.
    EXPECT_EQ (chooser.selectedPort, tevrak (3).portName);

    // Unplugged while chosen: shown as gone, not replaced by the other one.
    first.reset();
    chooser.refresh();
    EXPECT_EQ (chooser.selectedPort, juce::String (tevrak (3).portName) + " (unplugged)");
    // Two entries remain: the marked one that is still selected, and the second controller.
    EXPECT_EQ (chooser.getComboBox().getNumItems(), 2);
}

// This chooser looks for one product, here that of the Tevrak 3, but also lists other units. The
// test follows its selection while that unit comes, goes and comes back.
TEST (ChooserRefresh, theUnitChooserTakesTheUnitItLooksForWhenItIsPluggedInAndRefusesAGoneOne)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    EmulatedTevrakUnit other (ports, tevrak (8).portName, tevrak (8).productId);

    // Opened while no Tevrak 3 is there: nothing preselected for it.
    const zelvor::UpgradeOptions options;
    zelvor::DeviceSelectComponent chooser (zelvor::findUnits (tevrak (3).productId, {}), options);
    // The Tevrak 8 is the one unit there, so it is selected although it is not the product looked
    // for.
    EXPECT_EQ (chooser.selectedName, tevrak (8).portName);

    auto unit = std::make_unique<EmulatedTevrakUnit> (ports, tevrak (3).portName, tevrak (3).productId);
    chooser.refresh();
    // The port chooser keeps what was chosen; this one moves to the unit it looks for once a
    // refresh finds it.
    EXPECT_EQ (chooser.selectedName, tevrak (3).portName);

    unit.reset();
    chooser.refresh();
    // The selection stays on the marked entry and does not fall back to the Tevrak 8, which is
    // still plugged in: OK would otherwise confirm a different unit.
    EXPECT_EQ (chooser.selectedName, juce::String (tevrak (3).portName) + " (unplugged)");
    // Gives the posted click time to arrive and returns the result. Read without the wait, it
    // would still be -1, the value of an open chooser, whatever the click was going to do.
    auto pressOk = [&chooser] {
        chooser.getOkButton().triggerClick(); // delivered by the message loop
        zelvor::waitMs (30);
        return chooser.getResult();
    };
    EXPECT_EQ (pressOk(), -1) << "OK must not take a unit that is gone";

    // The refused click left the chooser open, so it can be used again. A new unit under the old
    // port name counts as the old one back: the mark goes and OK works.
    EmulatedTevrakUnit back (ports, tevrak (3).portName, tevrak (3).productId);
    chooser.refresh();
    EXPECT_EQ (chooser.selectedName, tevrak (3).portName);
    EXPECT_EQ (pressOk(), 1);
}

// The wizard's unit chooser with nothing to choose says so, as the editor's does, and OK is
// drawn disabled until a unit shows up.
TEST (ChooserRefresh, anEmptyUnitChooserSaysThereIsNoUnitAndItsOkWaitsForOne)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    const zelvor::UpgradeOptions options;
    zelvor::DeviceSelectComponent chooser (zelvor::findUnits (tevrak (3).productId, {}), options);
    EXPECT_EQ (chooser.getComboBox().getNumItems(), 0);
    EXPECT_TRUE (chooser.getEmptyNote().isVisible());
    EXPECT_EQ (chooser.getEmptyNote().getText(), "No unit found. Plug it in and switch it on: it appears here.");
    EXPECT_GE (chooser.getEmptyNote().getY(), chooser.getComboBox().getBottom());
    EXPECT_LE (chooser.getEmptyNote().getBottom(), chooser.getOkButton().getY());
    EXPECT_FALSE (chooser.getOkButton().isEnabled());

    EmulatedTevrakUnit unit (ports, tevrak (3).portName, tevrak (3).productId);
    // The note, the button and the selection must change together, or OK could be enabled with
    // nothing selected.
    chooser.refresh();
    EXPECT_FALSE (chooser.getEmptyNote().isVisible());
    EXPECT_TRUE (chooser.getOkButton().isEnabled());
    EXPECT_EQ (chooser.selectedName, tevrak (3).portName);
}

// Without a MIDI system (no ALSA sequencer) both choosers say that, not that a unit is missing:
// a person would check cables that are fine.
TEST (ChooserRefresh, bothChoosersSayWhenThereIsNoMidiSystem)
{
    VirtualMidiPorts ports;
    // Switched off before either chooser is built, because their first notes are checked without a
    // refresh.
    ports.setAvailable (false);
    ScopedMidiPortSystem usePorts (ports);
    const juce::String noSystem ("no MIDI system: the ALSA sequencer is not available; load the snd-seq module");

    DeviceSelectComponent portChooser;
    EXPECT_TRUE (portChooser.getEmptyNote().isVisible());
    EXPECT_EQ (portChooser.getEmptyNote().getText(), noSystem);
    EXPECT_FALSE (portChooser.getConnectButton().isEnabled());

    const zelvor::UpgradeOptions options;
    zelvor::DeviceSelectComponent unitChooser (zelvor::findUnits (tevrak (3).productId, {}), options);
    EXPECT_EQ (unitChooser.getEmptyNote().getText(), noSystem);
    EXPECT_FALSE (unitChooser.getOkButton().isEnabled());

    // The module loaded while they are open: the next look says what a list without units says.
    ports.setAvailable (true);
    portChooser.refresh();
    unitChooser.refresh();
    EXPECT_EQ (portChooser.getEmptyNote().getText(), "No Tevrak X controller found. Plug one in: it appears here.");
    EXPECT_EQ (unitChooser.getEmptyNote().getText(), "No unit found. Plug it in and switch it on: it appears here.");
}

TEST (ChooserRefresh, bothChoosersShowAPortNamePrintableAndTakeThePortItNames)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    const juce::String name ("Tevrak 3X \x1b[2J\nMIDI"), shown ("Tevrak 3X \\u001b[2J\\nMIDI");
    EmulatedTevrakUnit unit (ports, name, tevrak (3).productId);

    DeviceSelectComponent portChooser;
    portChooser.refresh();
    EXPECT_EQ (ChooserDialog::itemsOf (portChooser.getComboBox()), juce::StringArray (shown));
    // The choice keeps the raw name, since a port is looked up by its exact name and the printable
    // form would match none.
    EXPECT_EQ (portChooser.selectedPort, name);

    const zelvor::UpgradeOptions options;
    zelvor::DeviceSelectComponent unitChooser (zelvor::findUnits (tevrak (3).productId, {}), options);
    unitChooser.refresh();
    EXPECT_TRUE (ChooserDialog::itemsOf (unitChooser.getComboBox()).contains (shown));
    EXPECT_EQ (unitChooser.selectedName, name);
}

#include "wizard/FirmwareSelectComponent.h"

// The three choosers share their buttons' places and what a click closes them with: 1 for the
// confirming button, 0 for Cancel, and nothing while it is open.
TEST (ChooserRefresh, everyChooserClosesWithOneForItsConfirmingButtonAndZeroForCancel)
{
    VirtualMidiPorts ports;
    ScopedMidiPortSystem usePorts (ports);
    EmulatedTevrakUnit unit (ports, tevrak (3).portName, tevrak (3).productId);
    const zelvor::UpgradeOptions options;
    const auto click = [] (ChooserComponent& chooser, juce::Button& button) {
        button.triggerClick(); // delivered by the message loop
        zelvor::waitMs (30);
        return chooser.getResult();
    };
    for (const bool confirm : { true, false })
    {
        // Built afresh for both rounds, because a click settles a chooser's result.
        DeviceSelectComponent controllers;
        zelvor::DeviceSelectComponent units (zelvor::findUnits (tevrak (3).productId, {}), options);
        zelvor::FirmwareSelectComponent versions ({ "Tevrak 3 V1.3", "Tevrak 3 V1.2" });
        // The casts give the list a single element type; pointers to three different classes would
        // not form one initializer list.
        for (ChooserComponent* chooser :
             { (ChooserComponent*) &controllers, (ChooserComponent*) &units, (ChooserComponent*) &versions })
        {
            EXPECT_EQ (chooser->getResult(), -1);
            // The confirming button spans x 90 to 190 and Cancel starts at 190, so they touch
            // without overlapping.
            EXPECT_EQ (chooser->getConfirmButton().getBounds(), juce::Rectangle<int> (90, 160, 100, 30));
            EXPECT_EQ (chooser->getCancelButton().getBounds(), juce::Rectangle<int> (190, 160, 100, 30));
            EXPECT_EQ (click (*chooser, confirm ? chooser->getConfirmButton() : chooser->getCancelButton()),
                       confirm ? 1 : 0);
        }
        EXPECT_EQ (controllers.getConnectButton().getButtonText(), "Connect");
        EXPECT_EQ (units.getOkButton().getButtonText(), "OK");
        // The first version is selected without a click on the list, whichever button closed the
        // chooser.
        EXPECT_EQ (versions.getSelectedIndex(), 0);
    }
}
