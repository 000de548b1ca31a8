#include "UpgraderFixture.h"
#include "TestModels.h"
#include "upgrader/FirmwarePackets.h"

using namespace zelvor;
class UnitDiscoveryTest : public UpgraderFixture
{
protected:
    // A wizard whose unit, chosen at Connect, never answers the enter request.
    UpgradeEngine& wizardForAUnitThatNeverSwitches()
    {
        EmulatedTevrakUnit::Faults faults;
        faults.ignoresEnterMessage = true;
        unit->setFaults (faults);
        auto& w = makeWizard();
        w.takeUnit (defaultKeyboardModel.portName);
        return w;
    }
};

TEST_F (UnitDiscoveryTest, enterAsksTheUnitIntoUpgradeModeAndActivateOpensItsUpgradePort)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    EXPECT_TRUE (w.enter().wasOk());

    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    const auto received = unit->getReceived();
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0].bytes, FirmwarePackets::attentionMessage());
    EXPECT_EQ (received[1].bytes, FirmwarePackets::enterUpgradeMessage (147, 9));
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");

    w.activate();
    EXPECT_EQ (dialogs.chooserTitles, juce::StringArray ("Choose Your Zelvor Device"));
    EXPECT_EQ (w.getUpgradePortName(), "Zelvor firmware upgrade");
    EXPECT_EQ (w.getCompletedStep(), Step::activate);
    EXPECT_TRUE (w.getHandler().isReady());
    EXPECT_FALSE (w.isStepEnabled (0));
    EXPECT_TRUE (w.isStepEnabled (3));
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (UnitDiscoveryTest, aUnitAlreadyInUpgradeModeIsTakenWithoutSendingAnything)
{
    EmulatedTevrakUnit waiting (ports, "Zelvor firmware upgrade", tevrak (3).productId);
    unit.reset();
    auto& w = makeWizard();
    w.takeUnit ("Zelvor firmware upgrade");
    w.enter();
    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_TRUE (waiting.getReceived().empty());
}

TEST_F (UnitDiscoveryTest, aUnitThatNeverSwitchesIsReportedAfterItsAttempts)
{
    auto& w = wizardForAUnitThatNeverSwitches();
    UpgraderFlags::abortRequested = false;

    // Escape during the wait cuts the attempts short, as the user would.
    juce::Timer::callAfterDelay (1500, [] { UpgraderFlags::abortRequested = true; });
    EXPECT_EQ (w.enter().getErrorMessage(), "Unable to enter Firmware Upgrade mode!");

    EXPECT_EQ (w.getCompletedStep(), Step::connect);
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Firmware Upgrade");
    EXPECT_EQ (dialogs.boxes[0].message, "Unable to enter Firmware Upgrade mode!");
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::normal);
    EXPECT_FALSE (w.isStepEnabled (2));
}

TEST_F (UnitDiscoveryTest, activateFailuresLeaveTheStepToBeRepeated)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    w.enter();
    ASSERT_EQ (w.getCompletedStep(), Step::enter);

    // Cancelled chooser: nothing shown, Connect usable again.
    dialogs.answer = [] (const UnitChoice&) { return juce::String(); };
    w.activate();
    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_TRUE (w.isStepEnabled (0));
    EXPECT_TRUE (dialogs.boxes.empty());

    // A port that is no upgrade port: the window's chooser refuses it on OK; the step checks
    // it all the same.
    EmulatedTevrakUnit other (ports, tevrak (8).portName, tevrak (8).productId);
    dialogs.answer = [] (const UnitChoice&) { return juce::String (tevrak (8).portName); };
    w.activate();
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Step 3");
    EXPECT_EQ (dialogs.boxes[0].message, "Please select the unit \"Zelvor firmware upgrade\"");
    EXPECT_EQ (w.getCompletedStep(), Step::enter);

    // An upgrade port whose input cannot be opened.
    for (const auto& device : ports.getInputDevices())
        if (device.name == "Zelvor firmware upgrade")
            ports.setOpenFails (device.identifier, true);
    dialogs.answer = nullptr;
    w.activate();
    ASSERT_EQ (dialogs.boxes.size(), 2u);
    EXPECT_EQ (dialogs.boxes[1].title, "Midi Device");
    EXPECT_EQ (dialogs.boxes[1].message, "Could not open the selected MIDI input device: Zelvor firmware upgrade");
    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_FALSE (w.getHandler().isReady());
}

TEST_F (UnitDiscoveryTest, theChooserWarnsWhenTwoUnitsAreInUpgradeMode)
{
    EmulatedTevrakUnit first (ports, "Zelvor firmware upgrade", tevrak (3).productId);
    EmulatedTevrakUnit second (ports, "Zelvor firmware upgrade", tevrak (4).productId);
    const auto choice = findUnits (tevrak (3).productId, "Zelvor firmware upgrade");
    EXPECT_FALSE (choice.targetFound());
    EXPECT_EQ (choice.preselectedName(), tevrak (3).portName);

    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    w.setCompletedStep (Step::enter);
    dialogs.answer = [] (const UnitChoice& offered) { return offered.names[1]; };
    w.activate();
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "");
    EXPECT_EQ (dialogs.boxes[0].message, "Warning: Cannot find target unit!");
    EXPECT_EQ (w.getCompletedStep(), Step::activate) << "the user may still pick one of them";
}

TEST_F (UnitDiscoveryTest, closingTheWizardResetsUnitsLeftInUpgradeMode)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    w.enter();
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
        w.setCompletedStep ((Step) step);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (w.isStepEnabled (i), i < expectedEnabled[step + 1]) << step << "/" << i;
        EXPECT_DOUBLE_EQ (w.getProgress(), (step + 1) / 5.0);
    }
    w.setBusy (true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (w.isStepEnabled (i));
    w.setBusy (false);
    w.setUpgradeProgress (4, 50, 100);
    EXPECT_DOUBLE_EQ (w.getProgress(), 0.9);
}

TEST_F (UnitDiscoveryTest, hiddenKeysToggleTheModuleFlagsAndTheTitle)
{
    auto& w = makeWizard();
    using Key = UpgradeEngine::HiddenKey;
    auto press = [&w] (Key key) { w.handleHiddenKey (key); };

    press (Key::autoMode);
    EXPECT_TRUE (UpgraderFlags::autoMode);
    press (Key::autoMode);
    EXPECT_FALSE (UpgraderFlags::autoMode);

    UpgraderFlags::abortRequested = true;
    press (Key::repeat);
    EXPECT_TRUE (UpgraderFlags::repeatMode);
    EXPECT_FALSE (UpgraderFlags::abortRequested);
    UpgraderFlags::upgradeCount = 3;
    EXPECT_EQ (w.upgradeTitle(), "Firmware Upgrade[3/20]");

    press (Key::abort);
    EXPECT_TRUE (UpgraderFlags::abortRequested);
    EXPECT_FALSE (UpgraderFlags::repeatMode);

    press (Key::testMode);
    EXPECT_TRUE (UpgraderFlags::testMode);
    EXPECT_EQ (w.getTitle(), "Firmware Upgrade.");

    press (Key::serverMode);
    EXPECT_FALSE (w.isUsingServer());
    EXPECT_EQ (w.getTitle(), "Firmware Upgrade.. [M]");

    press (Key::followDevice);
    EXPECT_FALSE (UpgraderFlags::followSelectedDevice);

    press (Key::about);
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

TEST_F (UnitDiscoveryTest, anEscapeLeftFromTheConnectWaitDoesNotStopEnterFromAsking)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    UpgraderFlags::abortRequested = true; // as Escape during the Connect wait leaves it
    w.enter();
    UpgraderFlags::abortRequested = false;

    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (UnitDiscoveryTest, anEscapeStopsEnterOnlyAfterItsFirstRequestAndPass)
{
    auto& w = wizardForAUnitThatNeverSwitches();
    UpgraderFlags::abortRequested = true;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    w.enter();
    const auto took = juce::Time::getMillisecondCounterHiRes() - started;
    UpgraderFlags::abortRequested = false;

    ASSERT_EQ (unit->getReceived().size(), 2u) << "one request, sent";
    EXPECT_EQ (unit->getReceived()[1].bytes, FirmwarePackets::enterUpgradeMessage (147, 9));
    EXPECT_GE (took, 700.0) << "100 ms, then a whole pass of 500 ms, before Escape counts";
    EXPECT_LT (took, 2000.0) << "and no second pass";
    EXPECT_EQ (w.getCompletedStep(), Step::connect);
}

TEST_F (UnitDiscoveryTest, autoModeTakesThePreselectedUnitOnlyByTheChoosersOkRule)
{
    // A strictly filtered name ("* port ?") found as the product's first port.
    unit.reset();
    unit = std::make_unique<EmulatedTevrakUnit> (ports, "Tevrak 3X port 1", 147);
    UpgraderFlags::autoMode = true;
    dialogs.answer = [] (const UnitChoice&) { return juce::String(); }; // the user cancels
    // The strict look of the Connect wait never counts such a port: Escape ends the wait.
    juce::Timer::callAfterDelay (200, [] { UpgraderFlags::abortRequested = true; });
    auto& w = makeWizard();
    UpgraderFlags::autoMode = false;
    UpgraderFlags::abortRequested = false;

    EXPECT_EQ (dialogs.chooserTitles, juce::StringArray ("Choose Your Zelvor Device")) << "left to the user";
    EXPECT_EQ (w.getCompletedStep(), Step::none) << "the chain stopped at Connect";
    EXPECT_TRUE (unit->getReceived().empty());
}

TEST_F (UnitDiscoveryTest, theChooserWaitsAfterItsThirdFailedLookBeforeItWarns)
{
    unit.reset(); // nothing to find
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto choice = waitForUnits (tevrak (3).productId, {});
    const auto took = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_FALSE (choice.targetFound());
    EXPECT_GE (took, 3 * 150.0);
}
