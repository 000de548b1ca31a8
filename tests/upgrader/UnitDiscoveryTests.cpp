#include "UpgraderFixture.h"
#include "upgrader/FirmwarePackets.h"

using namespace zelvor;
using UnitDiscoveryTest = UpgraderFixture;

TEST_F (UnitDiscoveryTest, enterAsksTheUnitIntoUpgradeModeAndActivateOpensItsUpgradePort)
{
    auto& w = makeWizard();
    w.unitPortName = "Tevrak 3X MIDI";
    w.onEnterClicked();

    EXPECT_EQ (w.getCompletedStep(), 1);
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    const auto received = unit->getReceived();
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0].bytes, FirmwarePackets::attentionMessage());
    EXPECT_EQ (received[1].bytes, FirmwarePackets::enterUpgradeMessage (147, 9));
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");

    w.onActivateClicked();
    EXPECT_EQ (dialogs.chooserTitles, juce::StringArray ("Choose Your Zelvor Device"));
    EXPECT_EQ (w.upgradePortName, "Zelvor firmware upgrade");
    EXPECT_EQ (w.getCompletedStep(), 2);
    EXPECT_TRUE (w.getHandler().isReady());
    EXPECT_FALSE (w.getStepButton (0).isEnabled());
    EXPECT_TRUE (w.getStepButton (3).isEnabled());
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (UnitDiscoveryTest, aUnitAlreadyInUpgradeModeIsTakenWithoutSendingAnything)
{
    EmulatedTevrakUnit waiting (ports, "Zelvor firmware upgrade", 147);
    unit.reset();
    auto& w = makeWizard();
    w.unitPortName = "Zelvor firmware upgrade manager";
    w.onEnterClicked();
    EXPECT_EQ (w.getCompletedStep(), 1);
    EXPECT_TRUE (waiting.getReceived().empty());
}

TEST_F (UnitDiscoveryTest, aUnitThatNeverSwitchesIsReportedAfterItsAttempts)
{
    EmulatedTevrakUnit::Faults faults;
    faults.ignoresEnterMessage = true;
    unit->setFaults (faults);

    auto& w = makeWizard();
    w.unitPortName = "Tevrak 3X MIDI";
    UpgraderFlags::abortRequested = false;

    // Escape during the wait cuts the attempts short, as the user would.
    juce::Timer::callAfterDelay (1500, [] { UpgraderFlags::abortRequested = true; });
    w.onEnterClicked();

    EXPECT_EQ (w.getCompletedStep(), 0);
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Firmware Upgrade");
    EXPECT_EQ (dialogs.boxes[0].message, "Unable to enter Firmware Upgrade mode!");
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::normal);
    EXPECT_FALSE (w.getStepButton (2).isEnabled());
}

TEST_F (UnitDiscoveryTest, activateFailuresLeaveTheStepToBeRepeated)
{
    auto& w = makeWizard();
    w.unitPortName = "Tevrak 3X MIDI";
    w.onEnterClicked();
    ASSERT_EQ (w.getCompletedStep(), 1);

    // Cancelled chooser: nothing shown, Connect usable again.
    dialogs.answer = [] (DeviceSelectComponent&) { return 0; };
    w.onActivateClicked();
    EXPECT_EQ (w.getCompletedStep(), 1);
    EXPECT_TRUE (w.getStepButton (0).isEnabled());
    EXPECT_TRUE (dialogs.boxes.empty());

    // A port that is no upgrade port: the chooser's OK refuses it, so the user's choice is
    // forced through here to show the wizard's own check.
    EmulatedTevrakUnit other (ports, "Tevrak 8X MIDI", 151);
    dialogs.answer = [] (DeviceSelectComponent& chooser) {
        chooser.selectedName = "Tevrak 8X MIDI";
        return 1;
    };
    w.onActivateClicked();
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Step 3");
    EXPECT_EQ (dialogs.boxes[0].message, "Please select the unit \"Zelvor firmware upgrade\"");
    EXPECT_EQ (w.getCompletedStep(), 1);

    // An upgrade port whose input cannot be opened.
    for (const auto& device : ports.getInputDevices())
        if (device.name == "Zelvor firmware upgrade")
            ports.setOpenFails (device.identifier, true);
    dialogs.answer = nullptr;
    w.onActivateClicked();
    ASSERT_EQ (dialogs.boxes.size(), 2u);
    EXPECT_EQ (dialogs.boxes[1].title, "Midi Device");
    EXPECT_EQ (dialogs.boxes[1].message, "Could not open the selected MIDI input device: Zelvor firmware upgrade");
    EXPECT_EQ (w.getCompletedStep(), 1);
    EXPECT_FALSE (w.getHandler().isReady());
}

TEST_F (UnitDiscoveryTest, theChooserWarnsWhenTwoUnitsAreInUpgradeMode)
{
    EmulatedTevrakUnit first (ports, "Zelvor firmware upgrade", 147);
    EmulatedTevrakUnit second (ports, "Zelvor firmware upgrade", 148);
    DeviceSelectComponent chooser (147, "Zelvor firmware upgrade");
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "");
    EXPECT_EQ (dialogs.boxes[0].message, "Warning: Cannot find target unit!");
    EXPECT_EQ (chooser.getComboBox().getSelectedItemIndex(), 0);
    EXPECT_EQ (chooser.selectedName, "Tevrak 3X MIDI");
}

TEST_F (UnitDiscoveryTest, closingTheWizardResetsUnitsLeftInUpgradeMode)
{
    auto& w = makeWizard();
    w.unitPortName = "Tevrak 3X MIDI";
    w.onEnterClicked();
    ASSERT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    unit->clearLog();

    wizard.reset();
    EXPECT_EQ (unit->getResets(), 1);
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (UnitDiscoveryTest, theStepMachineEnablesButtonsUpToTheNextStep)
{
    auto& w = makeWizard();
    const int expectedEnabled[] = { 1, 2, 3, 4, 5, 6 };
    for (int step = -1; step <= 4; ++step)
    {
        w.setCompletedStep (step);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (w.getStepButton (i).isEnabled(), i < expectedEnabled[step + 1]) << step << "/" << i;
        EXPECT_DOUBLE_EQ (w.getProgress(), (step + 1) / 5.0);
    }
    w.setBusy (true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (w.getStepButton (i).isEnabled());
    w.setBusy (false);
    w.setUpgradeProgress (4, 50, 100);
    EXPECT_DOUBLE_EQ (w.getProgress(), 0.9);
}

TEST_F (UnitDiscoveryTest, hiddenKeysToggleTheModuleFlagsAndTheTitle)
{
    auto& w = makeWizard();
    auto press = [&w] (juce::KeyPress key) { w.keyPressed (key); };

    press (juce::KeyPress ('a', {}, 'a'));
    EXPECT_TRUE (UpgraderFlags::autoMode);
    press (juce::KeyPress ('a', {}, 'a'));
    EXPECT_FALSE (UpgraderFlags::autoMode);

    UpgraderFlags::abortRequested = true;
    press (juce::KeyPress ('s', {}, 's'));
    EXPECT_TRUE (UpgraderFlags::repeatMode);
    EXPECT_FALSE (UpgraderFlags::abortRequested);
    UpgraderFlags::upgradeCount = 3;
    EXPECT_EQ (w.upgradeTitle(), "Firmware Upgrade[3/20]");

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (UpgraderFlags::abortRequested);
    EXPECT_FALSE (UpgraderFlags::repeatMode);

    press (juce::KeyPress ('t', {}, 't'));
    EXPECT_TRUE (UpgraderFlags::testMode);
    EXPECT_EQ (w.getWindowTitle(), "Firmware Upgrade.");

    press (juce::KeyPress ('m', {}, 'm'));
    EXPECT_FALSE (w.useServer);
    EXPECT_EQ (w.getWindowTitle(), "Firmware Upgrade.. [M]");
    EXPECT_EQ (w.getStepButton (3).getButtonText(), "Select Version"); // keeps its launch text

    press (juce::KeyPress ('o', {}, 'o'));
    EXPECT_FALSE (UpgraderFlags::followSelectedDevice);

    press (juce::KeyPress (juce::KeyPress::F1Key));
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "\n\nZelvor Firmware Upgrader\n\nV1.57  Build B7");

    // A new wizard starts its own flags afresh, and keeps autoMode and repeatMode.
    UpgraderFlags::repeatMode = true;
    wizard.reset();
    makeWizard();
    EXPECT_FALSE (UpgraderFlags::testMode);
    EXPECT_TRUE (UpgraderFlags::followSelectedDevice);
    EXPECT_EQ (UpgraderFlags::upgradeCount, 0);
    EXPECT_TRUE (UpgraderFlags::repeatMode);
    UpgraderFlags::repeatMode = false;
}
