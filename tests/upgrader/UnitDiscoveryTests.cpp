/*
 * Tests the way from finding a unit to an open upgrade port, and what the user is shown when a
 * step fails, waits or is cancelled. Many tests skip Connect by naming a port with takeUnit(),
 * then run enter() and activate() and compare the engine's completed step, the messages the
 * emulated unit logged, and what ScriptedView recorded. The steps block the test's thread, so an
 * answer or an Escape must be arranged before the call it is meant for. The fixture owns one
 * engine at a time; references to it or its options end with the next makeWizard() or
 * wizard.reset().
 */
#include "UpgraderFixture.h"
#include "wizard/FirmwareUpgradeComponent.h"
#include "TestModels.h"
#include "upgrader/FirmwarePackets.h"

using namespace zelvor;
class UnitDiscoveryTest : public UpgraderFixture
{
protected:
    // A wizard whose unit, chosen at Connect, never answers the enter request.
    UpgradeEngine& wizardForAUnitThatNeverSwitches()
    {
        // The fault goes into the unit that SetUp() plugged in, before a request can reach it. The
        // unit still logs what it receives, so a test can count the requests.
        EmulatedTevrakUnit::Faults faults;
        faults.ignoresEnterMessage = true;
        unit->setFaults (faults);
        auto& w = makeWizard();
        // takeUnit() stands for a finished Connect: that step then counts as completed, without
        // the wait, the chooser or their boxes.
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
    // ASSERT, because the lines below index the log. The order counts too: the attention message
    // goes first, then the request with product 147, the Tevrak 3.
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0].bytes, FirmwarePackets::attentionMessage());
    EXPECT_EQ (received[1].bytes, FirmwarePackets::enterUpgradeMessage (147, 9));
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");

    // No answer is scripted, so the view confirms whatever the chooser preselected. That must be
    // the upgrade port, or the step would not complete.
    w.activate();
    EXPECT_EQ (dialogs.chooserTitles, juce::StringArray ("Choose Your Zelvor Device"));
    EXPECT_EQ (w.getUpgradePortName(), "Zelvor firmware upgrade");
    EXPECT_EQ (w.getCompletedStep(), Step::activate);
    EXPECT_TRUE (w.getHandler().isReady());
    // The index counts the steps from 0 for Connect to 4 for Upgrade, so 3 is Load.
    EXPECT_FALSE (w.isStepEnabled (0));
    EXPECT_TRUE (w.isStepEnabled (3));
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (UnitDiscoveryTest, aUnitAlreadyInUpgradeModeIsTakenWithoutSendingAnything)
{
    EmulatedTevrakUnit waiting (ports, "Zelvor firmware upgrade", tevrak (3).productId);
    // The fixture's own unit is unplugged, which leaves the waiting one alone on the ports.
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

    // Escape during the wait cuts the attempts short, as the user would.
    juce::Timer::callAfterDelay (1500, [&w] { w.requestAbort(); });
    // enter() blocks this thread, yet the timer needs the message loop to fire, so the wait inside
    // enter() has to keep that loop running.
    EXPECT_EQ (w.enter().getErrorMessage(), "Unable to enter Firmware Upgrade mode!");

    // A failed Enter falls back no further than Connect, so the user can try again without
    // choosing the unit anew. Activate, index 2, stays closed.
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
    // An empty name is how the chooser reports Cancel, which is no error and so brings no box.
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
    // Back to the default answer, the preselected port, which is still the upgrade port although a
    // second unit is plugged in. Only opening the input fails, so the choice itself goes through.
    dialogs.answer = nullptr;
    w.activate();
    // The boxes are not cleared between the cases, so index 0 still holds the refusal from above
    // and this one is the second.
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
    // Three units are plugged in now: the fixture's under its normal name and two on upgrade ports
    // of the same name. With two candidates no target counts as found, and the preselection is the
    // normal port.
    const auto choice = findUnits (tevrak (3).productId, "Zelvor firmware upgrade");
    EXPECT_FALSE (choice.targetFound());
    EXPECT_EQ (choice.preselectedName(), tevrak (3).portName);

    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    dialogs.answer = [] (const UnitChoice& offered) { return offered.names[1]; };
    // Enter is left out: activate() can open a waiting upgrade port even when Connect is the last
    // completed step.
    w.activate();
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "");
    // The warning stays as it was; what to check follows it.
    EXPECT_EQ (dialogs.boxes[0].message, "Warning: Cannot find target unit!\n\nCheck that the unit is plugged in and "
                                         "switched on, and that no other program (a music program, another editor) "
                                         "holds its MIDI port.");
    EXPECT_EQ (w.getCompletedStep(), Step::activate) << "the user may still pick one of them";
}

// Connect without a unit: the wait says what it waits for and that Escape stops it; with no
// MIDI system at all, the wait and the chooser's warning say that instead.
TEST_F (UnitDiscoveryTest, connectsWaitAndWarningSayWhatIsMissing)
{
    unit.reset();
    // Both rounds run without a unit and differ only in the state of the MIDI system. The records
    // are cleared in each, so the counts below start from nothing.
    for (const bool available : { true, false })
    {
        ports.setAvailable (available);
        dialogs.boxes.clear();
        dialogs.connectWaits.clear();
        auto& w = makeWizard();
        // The hook of the round before refers to an engine that makeWizard() has just destroyed,
        // so it must be replaced before connect() starts to wait.
        dialogs.onWaitingForUnit = [&w] { w.requestAbort(); }; // Escape, a second into the wait
        dialogs.answer = [] (const UnitChoice&) { return juce::String(); };
        EXPECT_TRUE (w.connect().failed());

        // One connect() gives two reports, the wait's begin and its end. The begin carries the
        // real state of the MIDI system; the end says available in both rounds.
        const std::vector<ScriptedView::ConnectWait> expected { { true, tevrak (3).productId, available },
                                                                { false, tevrak (3).productId, true } };
        EXPECT_EQ (dialogs.connectWaits, expected) << available;
        ASSERT_EQ (dialogs.boxes.size(), 1u);
        EXPECT_TRUE (dialogs.boxes[0].message.startsWith ("Warning: Cannot find target unit!\n\n"));
        // Compares two bools: the ALSA hint must be in the box when the system is missing and must
        // not be there otherwise.
        EXPECT_EQ (dialogs.boxes[0].message.contains (
                       "no MIDI system: the ALSA sequencer is not available; load the snd-seq module"),
                   ! available);
    }

    // The wizard shows the wait as its status, and its own status again once the wait is over.
    FirmwareUpgradeComponent window (tevrak (3).productId, false);
    using Wait = UpgradeView::Wait;
    using MidiSystem = UpgradeView::MidiSystem;
    // These calls go straight to the window's view methods while no engine waits, so the status
    // text is tested alone.
    window.connectWaitChanged (Wait::begins, tevrak (3).productId, MidiSystem::available);
    EXPECT_EQ (window.getStatusText(), "Waiting for a Tevrak 3 on the MIDI ports. Escape stops the wait.");
    window.connectWaitChanged (Wait::begins, tevrak (3).productId, MidiSystem::missing);
    EXPECT_EQ (window.getStatusText(), "no MIDI system: the ALSA sequencer is not available; load the snd-seq module. "
                                       "Escape stops the wait.");
    window.connectWaitChanged (Wait::ends, tevrak (3).productId, MidiSystem::available);
    EXPECT_EQ (window.getStatusText(), "Upgrade Progress");
}

TEST_F (UnitDiscoveryTest, closingTheWizardResetsUnitsLeftInUpgradeMode)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    w.enter();
    ASSERT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    unit->clearLog();

    // Destroying the engine stands for closing the wizard. The reset is counted as soon as the
    // engine is gone, but the unit's return to normal mode may take a while, so the mode is
    // polled, for up to 3000 ms by waitFor()'s default.
    wizard.reset();
    EXPECT_EQ (unit->getResets(), 1);
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (UnitDiscoveryTest, eachCompletedStepOffersTheNextFillsItsShareOfTheBarAndARunningStepOffersNone)
{
    serverUrl = "https://127.0.0.1:1/"; // down at once: Load takes a file
    dialogs.firmwareToChoose = makeImage (1500);
    auto& w = makeWizard();
    using States = std::array<bool, (size_t) upgradeStepCount>;
    // Reads the state as it is now, while offeredNone below searches the states the view was told
    // of. A state that held only during a step is gone once the step returns, so it can be found
    // only there.
    auto offered = [&w] {
        States states {};
        for (int i = 0; i < upgradeStepCount; ++i)
            states[(size_t) i] = w.isStepEnabled (i);
        return states;
    };
    // Each step done offers the next and those before it, less Connect and Enter once the
    // upgrade port is open; the bar fills a fifth per step.
    struct Case
    {
        std::function<juce::Result()> run;
        Step completed;
        States states;
        bool offersNoneWhileRunning;
    };
    // The rows share one engine and each needs the step before it, so their order is fixed. The
    // last flag is false for Load, which reports no state with every step off.
    const Case cases[] = {
        { [&w] { return w.connect(); }, Step::connect, { true, true, false, false, false }, true },
        { [&w] { return w.enter(); }, Step::enter, { true, true, true, false, false }, true },
        { [&w] { return w.activate(); }, Step::activate, { false, true, true, true, false }, true },
        { [&w] { return w.load(); }, Step::load, { false, false, true, true, true }, false },
    };
    auto offeredNone = [this] {
        return std::find (dialogs.stepStates.begin(), dialogs.stepStates.end(), States {}) != dialogs.stepStates.end();
    };
    EXPECT_EQ (offered(), (States { true, false, false, false, false }));
    EXPECT_DOUBLE_EQ (w.getProgress(), 0.0);
    for (const auto& c : cases)
    {
        // Without this, an all-off state reported by an earlier step would count for this one.
        dialogs.stepStates.clear();
        ASSERT_TRUE (c.run().wasOk()) << (int) c.completed;
        EXPECT_EQ (w.getCompletedStep(), c.completed);
        EXPECT_EQ (offered(), c.states) << (int) c.completed;
        // Steps count from 0, so Activate, completed as 2, gives (2 + 1) / 5 = 0.6, and Load
        // leaves the bar at 0.8.
        EXPECT_DOUBLE_EQ (w.getProgress(), ((int) c.completed + 1) / 5.0);
        EXPECT_EQ (offeredNone(), c.offersNoneWhileRunning) << (int) c.completed;
    }

    // Cleared so that what is found below comes from the transfer, which owns the last fifth of
    // the bar. After one packet that is 0.8 + 0.2 * 512 / 1503, about 0.868. std::find compares
    // doubles exactly, so the expected value has to round just as the engine's does.
    dialogs.progresses.clear();
    dialogs.stepStates.clear();
    ASSERT_TRUE (w.upgrade().wasOk());
    EXPECT_TRUE (offeredNone()) << "nothing offered while the transfer runs";
    // The transfer's share: 1500 bytes and 3 commands; the first packet's 512 bytes written.
    EXPECT_NE (std::find (dialogs.progresses.begin(), dialogs.progresses.end(), 0.8 + 0.2 * 512 / 1503),
               dialogs.progresses.end());
    EXPECT_NE (std::find (dialogs.progresses.begin(), dialogs.progresses.end(), 1.0), dialogs.progresses.end());
    EXPECT_EQ (offered(), (States { true, false, false, false, false })) << "back to Connect";
}

TEST_F (UnitDiscoveryTest, hiddenKeysToggleTheModuleFlagsAndTheTitle)
{
    auto& w = makeWizard();
    using Key = UpgradeEngine::HiddenKey;
    auto press = [&w] (Key key) { w.handleHiddenKey (key); };

    // A reference into the engine, so it follows each key press. It ends with wizard.reset()
    // below, which is why the new engine's options are fetched again.
    auto& options = w.getOptions();
    press (Key::autoMode);
    EXPECT_TRUE (options.autoMode);
    press (Key::autoMode);
    EXPECT_FALSE (options.autoMode);

    // An abort is left standing so that the next key shows both its effects: repeat mode goes on
    // and the abort is withdrawn.
    w.requestAbort();
    press (Key::repeat);
    EXPECT_TRUE (options.repeatMode);
    EXPECT_FALSE (options.abortRequested);
    // Written directly, as no upgrade runs here. Repeat mode shows the count in the title, and [M]
    // joins it while the server is off.
    options.upgradeCount = 3;
    press (Key::serverMode);
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade[3/20] [M]");
    press (Key::serverMode);
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade[3/20]");

    // One press sets the abort and ends repeat mode, and the titles below no longer carry the
    // count.
    press (Key::abort);
    EXPECT_TRUE (options.abortRequested);
    EXPECT_FALSE (options.repeatMode);

    press (Key::testMode);
    EXPECT_TRUE (options.testMode);
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade.");

    // The engine was made with the server on and the two presses above cancelled each other out,
    // so this one turns it off.
    press (Key::serverMode);
    EXPECT_FALSE (w.isUsingServer());
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade.. [M]");

    press (Key::followDevice);
    EXPECT_FALSE (options.followSelectedDevice);

    press (Key::about);
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "\n\nZelvor Firmware Upgrader\n\nV1.57  Build B7");

    // A new engine starts with options of its own, all afresh.
    options.repeatMode = true;
    options.autoMode = true;
    wizard.reset();
    const auto& fresh = makeWizard().getOptions();
    EXPECT_FALSE (fresh.testMode);
    EXPECT_TRUE (fresh.followSelectedDevice);
    EXPECT_EQ (fresh.upgradeCount, 0);
    EXPECT_FALSE (fresh.repeatMode);
    EXPECT_FALSE (fresh.autoMode);
    EXPECT_FALSE (fresh.abortRequested);
}

TEST_F (UnitDiscoveryTest, anEscapeLeftFromTheConnectWaitDoesNotStopEnterFromAsking)
{
    auto& w = makeWizard();
    w.takeUnit (tevrak (3).portName);
    w.requestAbort(); // as Escape during the Connect wait leaves it
    w.enter();

    // The old abort must not count before the request is out. This unit switches in time, so Enter
    // completes as if no Escape had been pressed.
    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (UnitDiscoveryTest, anEscapeStopsEnterOnlyAfterItsFirstRequestAndPass)
{
    auto& w = wizardForAUnitThatNeverSwitches();
    w.requestAbort();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // The abort is already set, so the time measured is what enter() spends before it heeds an
    // Escape.
    w.enter();
    const auto took = juce::Time::getMillisecondCounterHiRes() - started;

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
    // The old unit is unplugged first, because assigning over it would build the new one while the
    // old port was still listed.
    unit = std::make_unique<EmulatedTevrakUnit> (ports, "Tevrak 3X port 1", 147);
    dialogs.answer = [] (const UnitChoice&) { return juce::String(); }; // the user cancels
    // The strict look of the Connect wait never counts such a port: Escape ends the wait.
    juce::Timer::callAfterDelay (200, [this] { wizard->requestAbort(); });
    // In auto mode makeWizard() runs the chain before it returns, so the answer and the timer have
    // to be set beforehand. The timer goes through the wizard member because w does not exist yet;
    // makeWizard() fills that member before it calls connect().
    auto& w = makeWizard (defaultKeyboardModel.productId, true);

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
    // Three looks with a wait after each take at least 3 * 150 = 450 ms. Waits only between the
    // looks would come to 300 ms, so this bound shows the one after the third.
    EXPECT_GE (took, 3 * 150.0);
}
