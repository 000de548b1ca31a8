/*
 * Runs the wizard's steps from Connect to Upgrade against an emulated unit, alone or as the chain
 * that auto mode starts, and checks what each refusal, abort or cancel leaves behind. The firmware
 * server is unreachable for the fixture's engines, so Load falls back to the file that
 * ScriptedView hands over. What reached the unit is compared with the image file, and the boxes
 * with their exact words. RecoveryTest builds on the same fixture but begins each test with a unit
 * stuck in upgrade mode after a broken transfer. The last test checks the text of the launch
 * warning and needs no engine.
 */
#include "UpgraderFixture.h"
#include "TestModels.h"
#include "upgrader/FirmwareServer.h"
#include "wizard/FirmwareUpgradeComponent.h"

using namespace zelvor;

// serverUrl reaches an engine only through makeWizard(). An engine built directly, or by a
// FirmwareUpgradeComponent, does not get it.
class WizardStepsTest : public UpgraderFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it installs the in-process ports, plugs in the unit and creates the
        // folder the images are written to.
        UpgraderFixture::SetUp();
        // Nothing listens on port 1 of the loopback: the server is down at once.
        serverUrl = "https://127.0.0.1:1/";
    }

    // Gives one string per box, so a test can compare or print them all at once. A box without a
    // title yields a text that begins with a colon and a space.
    juce::StringArray boxTexts() const
    {
        juce::StringArray texts;
        for (const auto& b : dialogs.boxes)
            texts.add (b.title + ": " + b.message);
        return texts;
    }
};

TEST_F (WizardStepsTest, autoModeRunsEveryStepWithALocalFileWhenTheServerIsDown)
{
    // The name has to fit the Tevrak 3's pattern, tevrak_3x_*.bin, or Load would refuse the file.
    const auto image = makeImage (1500, "tevrak_3x_fw_1.2.bin");
    // Set before the engine exists: in auto mode makeWizard() runs the chain to its end before it
    // returns, so a file named later would come too late for Load.
    dialogs.firmwareToChoose = image;

    auto& w = makeWizard (defaultKeyboardModel.productId, true); // the chain starts as the window opens
    EXPECT_TRUE (w.getLastUpgradeResult().wasOk()) << w.getLastUpgradeResult().getErrorMessage();
    EXPECT_EQ (dialogs.fileChooserOpened, 1);
    EXPECT_TRUE (dialogs.boxes.empty()) << boxTexts().joinIntoString ("\n");
    // The unit is written in whole packets of 512 bytes, so 1500 bytes arrive as three packets,
    // 1536 bytes, of which the last 36 are zero. paddedContents() builds the same.
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    EXPECT_TRUE (unit->getViolations().isEmpty()) << unit->getViolations().joinIntoString ("\n");
    EXPECT_EQ (w.getOptions().upgradeCount, 1);
    // A finished upgrade returns to the start, so this value alone would not tell it from a chain
    // that never began. The result and the count above do.
    EXPECT_EQ (w.getCompletedStep(), Step::none);
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (WizardStepsTest, anotherEnginesAbortTestModeAndServerLeaveThisOnesChainRunning)
{
    ScriptedView otherView;
    // Built directly, with a view and options of its own, and alive until the test ends, so the
    // hook below can refer to it throughout the chain.
    UpgradeEngine other (tevrak (3).productId, true, otherView);
    other.handleHiddenKey (UpgradeEngine::HiddenKey::testMode); // would stop autoMode's chain after Connect
    // The address is kept with a closing slash, which the comparison further down expects although
    // none is given here.
    ASSERT_TRUE (other.getOptions().setFirmwareServerBaseUrl ("https://mirror.example/fw"));

    const auto image = makeImage (1500, "tevrak_3x_fw_1.2.bin");
    dialogs.firmwareToChoose = image;
    // Escape on the other wizard while this one's Load runs: the check before Upgrade must not see it.
    dialogs.onFileChooser = [&other] { other.requestAbort(); };
    auto& w = makeWizard (defaultKeyboardModel.productId, true);

    EXPECT_TRUE (w.getLastUpgradeResult().wasOk()) << w.getLastUpgradeResult().getErrorMessage();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    // Shows that the hook did run, so an abort really was pending on the other engine when this
    // one went on from Load to Upgrade.
    EXPECT_TRUE (other.getOptions().abortRequested);
    EXPECT_FALSE (w.getOptions().abortRequested);
    EXPECT_FALSE (w.getOptions().testMode);
    EXPECT_EQ (w.getOptions().firmwareServerBaseUrl(), "https://127.0.0.1:1/");
    EXPECT_EQ (other.getOptions().firmwareServerBaseUrl(), "https://mirror.example/fw/");
    EXPECT_FALSE (other.getOptions().autoMode);
    EXPECT_TRUE (otherView.boxes.empty());
}

TEST_F (WizardStepsTest, anEnginesOwnAbortStopsItsChainBeforeUpgrade)
{
    dialogs.firmwareToChoose = makeImage (1500, "tevrak_3x_fw_1.2.bin");
    // The hook runs inside makeWizard(), before w exists, so it goes through the wizard member,
    // which is filled by then.
    dialogs.onFileChooser = [this] { wizard->requestAbort(); };
    auto& w = makeWizard (defaultKeyboardModel.productId, true);

    // Load still completes, although the abort arrives while its file chooser is open. The chain
    // then stops ahead of Upgrade, so the unit gets no data packet.
    EXPECT_EQ (w.getCompletedStep(), Step::load);
    EXPECT_EQ (unit->getDataPacketsAccepted(), 0);
}

TEST_F (WizardStepsTest, theHiddenAutoAndRepeatModesLastFromOneWizardWindowToTheNextOnly)
{
    {
        // The inner scope closes this window before the second one opens, so the second has to get
        // the mode from what the first left behind.
        FirmwareUpgradeComponent first (tevrak (3).productId, false);
        first.getEngine().handleHiddenKey (UpgradeEngine::HiddenKey::repeat);
        first.getEngine().handleHiddenKey (UpgradeEngine::HiddenKey::testMode);
    }
    FirmwareUpgradeComponent second (tevrak (3).productId, false);
    EXPECT_TRUE (second.getEngine().getOptions().repeatMode);
    EXPECT_FALSE (second.getEngine().getOptions().testMode) << "test mode is each wizard's own";
    EXPECT_FALSE (makeWizard().getOptions().repeatMode) << "an engine outside the wizard starts afresh";

    // The key toggles, so this turns the carried mode off again. Left on, it would pass to a
    // window that a later test opens in the same process.
    second.getEngine().handleHiddenKey (UpgradeEngine::HiddenKey::repeat); // the next wizard starts plain
}

TEST_F (WizardStepsTest, connectIdentifiesTheUnitAndTitlesTheWizard)
{
    auto& w = makeWizard (tevrak (6).productId); // launched for another model: the chosen port's product wins
    // The missing Tevrak 6 brings a warning but does not stop the step: the default answer
    // confirms the preselection, here the one unit plugged in.
    EXPECT_TRUE (w.connect().wasOk());
    EXPECT_EQ (w.getUnitPortName(), defaultKeyboardModel.portName);
    EXPECT_EQ (w.getProductId(), defaultKeyboardModel.productId);
    EXPECT_EQ (w.getCompletedStep(), Step::connect);
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade: Tevrak 3");
    // The chooser looked for the launched model, found none and said so, with what to check.
    ASSERT_EQ (boxTexts().size(), 1) << boxTexts().joinIntoString ("\n");
    EXPECT_TRUE (boxTexts()[0].startsWith (": Warning: Cannot find target unit!\n\nCheck that")) << boxTexts()[0];
}

TEST_F (WizardStepsTest, connectRefusesWhatItCannotUpgrade)
{
    // Each case plugs in one more unit beside the fixture's Tevrak 3 and gives the single box that
    // must follow.
    struct Case
    {
        const char* what;
        std::function<void (VirtualMidiPorts&, std::vector<std::unique_ptr<EmulatedTevrakUnit>>&)> plug;
        const char* box;
    };
    const std::vector<Case> cases = {
        { "two units of one model",
          [] (auto& p, auto& extra) {
              extra.push_back (std::make_unique<EmulatedTevrakUnit> (p, tevrak (3).portName, tevrak (3).productId));
          },
          "Firmware Upgrade: Connect ONLY the device you want to update." },
        { "another maker's device",
          [] (auto& p, auto& extra) { extra.push_back (std::make_unique<EmulatedTevrakUnit> (p, "Some Synth", 12)); },
          "Firmware Upgrade: \"Some Synth\"\nThis device may be not able to be upgraded by this software." },
    };
    for (const auto& c : cases)
    {
        // The extra units belong to one round and go at its end. The engine is reset in the last
        // line of the body, so it is gone before they are.
        std::vector<std::unique_ptr<EmulatedTevrakUnit>> extra;
        c.plug (ports, extra);
        dialogs.boxes.clear();
        auto& w = makeWizard();
        // The case's name also selects the answer: by default the view would confirm the
        // preselected port and leave the foreign one alone.
        if (juce::String (c.what) == "another maker's device")
            dialogs.answer = [] (const UnitChoice&) { return juce::String ("Some Synth"); };
        w.connect();
        dialogs.answer = nullptr;
        // Compares the whole list, so an additional box would fail the case as well.
        EXPECT_EQ (boxTexts(), juce::StringArray (c.box)) << c.what;
        EXPECT_EQ (w.getCompletedStep(), Step::none) << c.what;
        wizard.reset();
    }
}

TEST_F (WizardStepsTest, cancellingTheChooserLeavesOnlyConnect)
{
    auto& w = makeWizard();
    dialogs.answer = [] (const UnitChoice&) { return juce::String(); };
    // Cancel is no error: Connect ends without a box and can be clicked again at once.
    w.connect();
    EXPECT_EQ (w.getCompletedStep(), Step::none);
    EXPECT_TRUE (w.isStepEnabled (0));
    EXPECT_FALSE (w.isStepEnabled (1));
    EXPECT_TRUE (dialogs.boxes.empty());
}

TEST_F (WizardStepsTest, aUnitLeftInUpgradeModeIsOfferedAWayOut)
{
    EmulatedTevrakUnit waiting (ports, tevrak (4).portName, tevrak (4).productId);
    // Switched on the emulator's side, without an engine's request, so no engine in this test is
    // answerable for the unit's state.
    waiting.switchToUpgradeMode();
    // Yes to the question about leaving upgrade mode; the view's default is no.
    dialogs.confirm = true;

    auto& w = makeWizard();
    w.connect();
    ASSERT_EQ (dialogs.boxes.size(), 2u) << boxTexts().joinIntoString ("\n");
    EXPECT_TRUE (dialogs.boxes[0].message.startsWith ("Warning: Cannot find target unit!\n\n"));
    EXPECT_EQ (dialogs.boxes[1].title, "Firmware Upgrade");
    EXPECT_TRUE (
        dialogs.boxes[1].message.startsWith ("It looks like some of your units are already in firmware upgrade mode."));
    EXPECT_EQ (waiting.getResets(), 1);
    // Read without waitFor(), so the unit has to be back before connect() returns. Connect itself
    // still counts as not done, and the user has to choose the unit again.
    EXPECT_EQ (waiting.getMode(), EmulatedTevrakUnit::Mode::normal);
    EXPECT_EQ (w.getCompletedStep(), Step::none);
}

TEST_F (WizardStepsTest, aFirmwareFileForAnotherProductLineIsRefused)
{
    enterAndActivate();
    dialogs.firmwareToChoose = makeImage (1024, "other_fw.bin");
    // The rule follows the refusal: the name the unit's firmware has.
    const juce::String refusal (
        "Not the matching firmware!\nThe firmware of a Tevrak 3 is a file named tevrak_3x_*.bin.");
    // The result carries the same text as the box, so the caller and the user get one reason.
    EXPECT_EQ (wizard->load().getErrorMessage(), refusal);
    EXPECT_EQ (boxTexts(), juce::StringArray ("Load File: " + refusal));
    // Activate stays the completed step, so Load can be repeated on the open port, as the next two
    // files do.
    EXPECT_EQ (wizard->getCompletedStep(), Step::activate);

    // A file that cannot be read stops the step with the reason, instead of loading nothing.
    dialogs.boxes.clear();
    // This name fits the pattern, so the name check passes and the failure comes from reading a
    // file that does not exist.
    dialogs.firmwareToChoose = folder.getChildFile ("tevrak_3x_fw_gone.bin");
    EXPECT_TRUE (wizard->load().failed());
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Load File");
    EXPECT_EQ (dialogs.boxes[0].message, "Firmware exception! ("
                                             + folder.getChildFile ("tevrak_3x_fw_gone.bin").getFullPathName()
                                             + ": no such file)");
    EXPECT_EQ (wizard->getCompletedStep(), Step::activate);
    EXPECT_TRUE (wizard->getLastLoadResult().failed());

    dialogs.boxes.clear();
    dialogs.firmwareToChoose = makeImage (1024, "Tevrak_8X_fw.bin"); // another model of the line is fine
    // The capitals in the file's name show that letter case does not matter to the pattern.
    EXPECT_TRUE (wizard->load().wasOk());
    EXPECT_TRUE (dialogs.boxes.empty());
    EXPECT_EQ (wizard->getCompletedStep(), Step::load);
    // 1024 bytes are exactly two packets, so the size is the same with or without padding.
    EXPECT_EQ (wizard->getHandler().getImageSize(), 1024u);
}

TEST_F (WizardStepsTest, aTextFileChosenAsFirmwareIsRefusedBeforeItReachesTheUnit)
{
    enterAndActivate();
    // Enter has already sent messages, so the check at the end compares counts instead of
    // expecting an empty log.
    const auto sentBefore = unit->getReceived().size();
    // The name fits a Tevrak 3, so only the content can give this file away.
    auto readme = folder.getChildFile ("tevrak_3x_readme.bin");
    ASSERT_TRUE (
        readme.replaceWithText (juce::String::repeatedString ("# Tevrak X Veltro\n\nA desktop editor.\n", 40)));
    dialogs.firmwareToChoose = readme;

    // Only the first line is quoted: the text goes on after the line break, but the quotation ends
    // there.
    const juce::String refusal (readme.getFullPathName()
                                + ": text, not a firmware image (it begins \"# Tevrak X Veltro\")");
    EXPECT_EQ (wizard->load().getErrorMessage(), refusal);
    EXPECT_EQ (boxTexts(), juce::StringArray ("Load File: " + refusal));
    EXPECT_EQ (wizard->getCompletedStep(), Step::activate);
    // Size 0 means that nothing of the refused file stayed in the handler for a later Upgrade to
    // send.
    EXPECT_EQ (wizard->getHandler().getImageSize(), 0u);
    EXPECT_EQ (unit->getReceived().size(), sentBefore);
}

TEST_F (WizardStepsTest, theQuestionBeforeWritingNamesTheImageAndCancelSendsNothing)
{
    // enterAndActivate() uses the engine in place and makes a paced one only if there is none, so
    // this call has to come first.
    makeUnpacedWizard();
    enterAndActivate();
    dialogs.firmwareToChoose = makeImage (1500);
    ASSERT_TRUE (wizard->load().wasOk());
    const auto sentBefore = unit->getReceived().size();

    dialogs.confirmWriting = false;
    // Cancel gives a failed result but no error box, and it keeps Load completed, while the failed
    // upgrade in the next test goes back to the start.
    EXPECT_TRUE (wizard->upgrade().failed());
    ASSERT_EQ (dialogs.transferQuestions.size(), 1u);
    EXPECT_EQ (dialogs.transferQuestions[0].title, "Write Firmware");
    // makeImage's 1500 bytes have the CRC-32 610D0B70 (Python's zlib.crc32 of the same bytes).
    EXPECT_EQ (dialogs.transferQuestions[0].message, "Write this firmware into your Tevrak 3?\n\n"
                                                         + dialogs.firmwareToChoose.getFullPathName()
                                                         + "\n1500 bytes, CRC-32 610D0B70");
    EXPECT_EQ (unit->getReceived().size(), sentBefore);
    EXPECT_EQ (wizard->getCompletedStep(), Step::load) << "Upgrade can be clicked again";
    EXPECT_TRUE (dialogs.boxes.empty());

    dialogs.confirmWriting = true;
    // The image from the one load() above is still held, so the second try needs no new file.
    EXPECT_TRUE (wizard->upgrade().wasOk()) << wizard->getLastUpgradeResult().getErrorMessage();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (dialogs.firmwareToChoose));
}

TEST_F (WizardStepsTest, aFailedUpgradeIsReportedAndNeverAsSuccess)
{
    makeWizard().getOptions().windowsVersionIndex = 0;
    enterAndActivate();
    EmulatedTevrakUnit::Faults faults;
    // The data are written and only the reset is answered with a refusal. That is why the box can
    // say that the firmware has been upgraded while the result is a failure.
    faults.negativeResetReply = true;
    unit->setFaults (faults);
    dialogs.firmwareToChoose = makeImage (600);
    wizard->load();
    const auto result = wizard->upgrade();

    // Exactly one box, so no message of success stands beside the error.
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (result.getErrorMessage(), dialogs.boxes[0].message);
    EXPECT_EQ (dialogs.boxes[0].title, "Firmware Upgrade Error");
    EXPECT_TRUE (dialogs.boxes[0].message.startsWith ("Your firmware has been upgraded! Power off your unit"));
    EXPECT_FALSE (wizard->getLastUpgradeResult().wasOk());
    EXPECT_EQ (wizard->getCompletedStep(), Step::none);
}

// The unit's only way back after a transfer cut short: Connect must offer it, alone as it is.
class RecoveryTest : public WizardStepsTest
{
protected:
    // Lets a real transfer run into a refused write, so the engine itself leaves the unit in
    // upgrade mode. The ASSERTs guard that starting point: if one fails here, GoogleTest does not
    // run the test's body.
    void SetUp() override
    {
        WizardStepsTest::SetUp();
        enterAndActivate();
        EmulatedTevrakUnit::Faults faults;
        // The 1500 bytes need three packets, so one refused write ends the transfer before the
        // image is complete.
        faults.negativeWriteReplyAt = 1;
        unit->setFaults (faults);
        dialogs.firmwareToChoose = makeImage (1500);
        wizard->load();
        wizard->upgrade();
        ASSERT_FALSE (wizard->getLastUpgradeResult().wasOk());
        ASSERT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);
        // The unit answers normally from here on, so what the tests see comes from the recovery
        // and not from the fault.
        unit->setFaults ({});
        // Moved aside because the next makeWizard() would destroy it in the wizard member, and an
        // engine that closes resets a unit it left in upgrade mode. That would undo the state
        // these tests start from.
        cutShort = std::move (wizard); // still open, as the user left it
        dialogs.boxes.clear();
    }

    void TearDown() override
    {
        // The old engine goes while the unit and the ports still exist, since closing it can send
        // a reset and the base's TearDown() removes both.
        cutShort.reset();
        WizardStepsTest::TearDown();
    }

    std::unique_ptr<UpgradeEngine> cutShort;
};

TEST_F (RecoveryTest, connectOffersToLeaveUpgradeModeAndYesBringsTheUnitBack)
{
    dialogs.confirm = true;
    auto& w = makeWizard();
    w.connect();

    // The question is the only box. The warning about a missing unit, which precedes it when a
    // normal unit is plugged in as well, does not appear for a waiting unit on its own.
    ASSERT_EQ (boxTexts().size(), 1) << boxTexts().joinIntoString ("\n");
    EXPECT_TRUE (dialogs.boxes[0].message.startsWith ("It looks like some of your units are already in firmware"));
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    EXPECT_EQ (w.getCompletedStep(), Step::none);
}

TEST_F (RecoveryTest, aRecoveryTakesTheWaitingUnitAsTheModelNamedForOneConnectWithoutTestMode)
{
    auto& w = makeWizard (tevrak (6).productId); // launched for another model
    // The model has to be named because the upgrade port's name does not tell it. It must be set
    // before connect(), which uses it up.
    w.recoverWaitingUnitAs (tevrak (3).productId);
    w.connect();
    ASSERT_EQ (w.getCompletedStep(), Step::connect) << boxTexts().joinIntoString ("\n");
    EXPECT_EQ (w.getProductId(), tevrak (3).productId);
    EXPECT_FALSE (w.getOptions().testMode);
    EXPECT_EQ (dialogs.windowTitle, "Firmware Upgrade: Tevrak 3");

    // The log still holds the messages of the broken session; once cleared, it shows whether Enter
    // adds one.
    unit->clearLog();
    w.enter();
    EXPECT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_TRUE (unit->getReceived().empty()) << "Enter sends nothing to a unit already waiting";

    // The next Connect is a plain one again: it offers to let the waiting unit go.
    w.connect();
    // confirm is false by default, so the view answers no to the question, and Connect ends
    // without a unit.
    EXPECT_EQ (w.getCompletedStep(), Step::none);
    ASSERT_EQ (dialogs.boxes.size(), 1u) << boxTexts().joinIntoString ("\n");
    EXPECT_TRUE (dialogs.boxes[0].message.startsWith ("It looks like some of your units are already in firmware"));
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade) << "declined: the unit keeps waiting";
}

TEST_F (RecoveryTest, inTestModeTheWaitingUnitIsTakenAsTheLaunchedModelAndWritten)
{
    auto& w = makeWizard();
    // Test mode also takes a waiting unit without the question, but as the model the engine was
    // made for. It has to be on before connect(), where that is decided.
    w.getOptions().testMode = true;
    w.connect();
    ASSERT_EQ (w.getCompletedStep(), Step::connect) << boxTexts().joinIntoString ("\n");
    EXPECT_EQ (w.getProductId(), tevrak (3).productId);

    unit->clearLog();
    w.enter();
    ASSERT_EQ (w.getCompletedStep(), Step::enter);
    EXPECT_TRUE (unit->getReceived().empty()) << "Enter sends nothing to a unit already waiting";
    w.activate();
    ASSERT_EQ (w.getCompletedStep(), Step::activate);
    const auto image = makeImage (1500);
    dialogs.firmwareToChoose = image;
    w.load();
    w.upgrade();

    EXPECT_TRUE (w.getLastUpgradeResult().wasOk()) << w.getLastUpgradeResult().getErrorMessage();
    // The same 1500 bytes as in SetUp(), this time complete: the new transfer has to replace what
    // the broken one left.
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    EXPECT_TRUE (boxTexts().isEmpty() || boxTexts()[0].startsWith ("Firmware Upgrade Success"))
        << boxTexts().joinIntoString ("\n");
}

// The launch warning keeps its words and, when the wizard takes the firmware from the server,
// tells the way to a file on this computer: the M key, which nothing else shows.
TEST (LaunchWarning, withTheServerItTellsThatMChoosesAFileFromThisComputer)
{
    // Spelled out here instead of taken from UpgradeTexts, so that a changed word in the warning
    // fails the test.
    const juce::String partText (
        "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n\n"
        "- Connect ONLY the device you want to update\n- Make sure the power supply is connected (if any)\n"
        "- Connect device directly to computer (no hub)\n- Do not touch device during firmware update");
    EXPECT_EQ (UpgradeTexts::launchWarning (false), partText);
    const auto withServer = UpgradeTexts::launchWarning (true);
    // With the server, the warning is the same text, a blank line and an addition. Only two
    // phrases of the addition are fixed, so the rest of its wording may change.
    EXPECT_TRUE (withServer.startsWith (partText + "\n\n")) << withServer;
    EXPECT_TRUE (withServer.contains ("press M in the wizard")) << withServer;
    EXPECT_TRUE (withServer.contains ("firmware file from this computer")) << withServer;
}
