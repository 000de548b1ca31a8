// Starts the built program in a real window on a private X server, as a user would.

#include "RealWindowTest.h"

TEST_F (RealWindowTest, theMainWindowOpensWithItsTitleAndSizeAndEscapeQuitsWritingTheSettings)
{
    settingsFile().deleteFile();
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";

    // The window may be mapped before it takes its size.
    waitUntil ([&] { return sizeOf (window) == juce::Point<int> (979, 489); }, 5000);
    EXPECT_EQ (sizeOf (window), juce::Point<int> (979, 489));
    juce::Thread::sleep (500); // let it paint
    screenshot (window, "main-window.png");

    ASSERT_TRUE (quitWithEscape (window)) << "Escape did not quit";

    const auto settings = settingsFile();
    ASSERT_TRUE (settings.existsAsFile()) << settings.getFullPathName();
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    juce::PropertiesFile properties (settings, options);
    auto modes = properties.getXmlValue ("modes");
    ASSERT_NE (modes, nullptr);
    EXPECT_EQ (modes->getNumChildElements(), 11);
}

TEST_F (RealWindowTest, aFifoWhereTheSessionIsNeitherHoldsUpTheStartNorTheQuit)
{
    const auto session = settingsFile();
    session.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (session.getFullPathName().toRawUTF8(), 0600), 0);

    const auto errors = home.getChildFile ("errors.txt");
    const auto window = startMainWindow (errors);
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    EXPECT_TRUE (errors.loadFileAsString().contains ("kept as")) << errors.loadFileAsString();

    // A FIFO put there again while the program runs is not written into at the quit either.
    ASSERT_EQ (::mkfifo (session.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (quitWithEscape (window)) << "Escape did not quit";
}

TEST_F (RealWindowTest, aLockInAFolderOthersCanWriteCannotStopTheProgram)
{
    // A runtime folder anyone can write, holding a lock that another user took: not used.
    ASSERT_EQ (::chmod (runtimeFolder.getFullPathName().toRawUTF8(), 01777), 0);
    const auto foreign = runtimeFolder.getChildFile ("tevrak-x-veltro.lock");
    ASSERT_TRUE (foreign.create().wasOk());
    const int holder =
        capture ("flock " + foreign.getFullPathName().quoted() + " sleep 60 >/dev/null 2>&1 & echo $!").getIntValue();

    const auto window = startMainWindow();
    kill (holder, SIGTERM);
    ASSERT_TRUE (window.isNotEmpty()) << "the program did not start";
    const auto own = home.getChildFile (".cache/tevrak-x-veltro");
    EXPECT_TRUE (own.getChildFile ("tevrak-x-veltro.lock").existsAsFile());
    struct stat info = {};
    ASSERT_EQ (::stat (own.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (RealWindowTest, withoutAUsableDisplayTheProgramSaysSoInOneLineAndExits1)
{
    const auto errors = home.getChildFile ("errors.txt");
    for (const juce::String otherDisplay : { "", ":987" })
    {
        const auto command = "timeout 20 env -u DISPLAY " + env().replace ("DISPLAY=" + RealWindowTest::display, "")
                             + (otherDisplay.isEmpty() ? juce::String() : "DISPLAY=" + otherDisplay + " ")
                             + juce::String (VELTRO_APP_PATH).quoted() + " >/dev/null 2>"
                             + errors.getFullPathName().quoted();
        EXPECT_EQ (shell (command), 1) << command;
        juce::StringArray lines;
        lines.addLines (errors.loadFileAsString().trim());
        ASSERT_EQ (lines.size(), 1) << errors.loadFileAsString();
        EXPECT_TRUE (lines[0].startsWith ("tevrak-x-veltro: cannot open the display")) << lines[0];
    }
}

TEST_F (RealWindowTest, saveFileAddsTheExtensionAndAsksBeforeReplacing)
{
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (300);
    const auto typed = home.getChildFile ("mysetup");
    const auto saved = home.getChildFile ("mysetup.veltro");

    auto saveAs = [&] {
        // The "Save File" button sits at (661, 456), 94 x 23.
        return chooseInJucesChooser ([&] { click (window, 708, 467); }, "Save Mapping", typed);
    };

    ASSERT_TRUE (saveAs());
    ASSERT_TRUE (waitUntil ([&] { return saved.existsAsFile(); }, 5000)) << "no mysetup.veltro";
    EXPECT_FALSE (typed.exists());
    EXPECT_TRUE (saved.loadFileAsString().contains ("<map"));

    // The same name again: the file it names exists, so the user is asked.
    saved.replaceWithText ("mine");
    ASSERT_TRUE (saveAs());
    const auto question = waitForWindow ("File already exists");
    ASSERT_TRUE (question.isNotEmpty()) << "not asked before replacing";
    EXPECT_EQ (saved.loadFileAsString(), "mine");
    // Overwrite sits 45 pixels left of the middle and 55 above the bottom (at (212, 193) in a
    // 514 x 248 box): a long path in the question wraps onto more lines and moves it down. On a
    // busy machine the question may show before its buttons take clicks: click until it goes.
    const auto overwrite = [&] {
        const auto size = capture ("DISPLAY=" + display + " xdotool getwindowgeometry " + question)
                              .fromFirstOccurrenceOf ("Geometry: ", false, false)
                              .upToFirstOccurrenceOf ("\n", false, false);
        const int width = size.upToFirstOccurrenceOf ("x", false, false).getIntValue();
        const int height = size.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        click (question, width / 2 - 45, height - 55);
    };
    EXPECT_TRUE (waitUntil (
        [&] {
            if (windowsNamed ("File already exists").contains (question))
                overwrite();
            return saved.loadFileAsString().contains ("<map");
        },
        10000))
        << "not replaced";
}

TEST_F (RealWindowTest, aBoxChangedBeforeEscapeShowsTheChangeAfterTheNextStart)
{
    // The sustain pedal ("Sus") sits at (704, 240) on the surface, which starts at y 44; the
    // channel box at (415, 424), 110 x 22; its list's items are 20 pixels high.
    const auto boxPicture = [this] (const juce::String& window, const juce::String& name) {
        const auto file = screenshotFolder.getChildFile (name);
        shell ("DISPLAY=" + display + " import -window " + window + " -crop 110x22+415+424 +repage "
               + file.getFullPathName().quoted());
        return file;
    };
    const auto differingPixels = [] (const juce::File& a, const juce::File& b) {
        // A faint edge may differ with the pointer's place; the digits never do.
        return capture ("compare -metric AE -fuzz 15% " + a.getFullPathName().quoted() + " "
                        + b.getFullPathName().quoted() + " null: 2>&1")
            .getIntValue();
    };

    auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (300);
    click (window, 719, 298);
    juce::Thread::sleep (300);
    const auto factory = boxPicture (window, "session-box-factory.png");

    const auto list = actUntilWindow ([&] { click (window, 470, 435); }, "menu");
    ASSERT_TRUE (list.isNotEmpty()) << "the channel box opened no list";
    // A popup list takes a click only after the pointer has moved over it for a moment.
    juce::Thread::sleep (300);
    shell ("DISPLAY=" + display + " xdotool mousemove --window " + list + " 55 150");
    juce::Thread::sleep (300);
    click (list, 55, 9 * 20 + 12); // channel 10
    juce::Thread::sleep (500);
    const auto changed = boxPicture (window, "session-box-changed.png");
    ASSERT_GT (differingPixels (factory, changed), 0) << "the box did not change";

    ASSERT_TRUE (quitWithEscape (window)) << "Escape did not quit";

    window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window after the restart";
    juce::Thread::sleep (300);
    click (window, 719, 298);
    juce::Thread::sleep (300);
    const auto restored = boxPicture (window, "session-box-restored.png");
    EXPECT_EQ (differingPixels (changed, restored), 0) << "the box does not show the change after the restart";
}

TEST_F (RealWindowTest, aSecondStartExitsWithoutASecondWindow)
{
    appPid = startProgram();
    ASSERT_TRUE (waitForWindow ("Tevrak X Veltro V1.11").isNotEmpty());

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ (shell ("timeout 20 env " + env() + juce::String (VELTRO_APP_PATH).quoted() + " >/dev/null 2>&1"), 0);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 10000u);
    EXPECT_EQ (windowsNamed ("Tevrak X Veltro V1.11").size(), 1);
    EXPECT_TRUE (isRunning (appPid));
}

TEST_F (RealWindowTest, f1OpensTheAboutBoxAndEscapeClosesIt)
{
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty());

    const auto about = actUntilWindow ([&] { key (window, "F1"); }, "About Tevrak X Veltro");
    ASSERT_TRUE (about.isNotEmpty()) << "no about box";
    juce::Thread::sleep (500);
    screenshot (about, "about-box.png");

    key (about, "Escape");
    EXPECT_TRUE (waitUntil ([this] {
        return windowsNamed ("About Tevrak X Veltro").isEmpty()
               || shell ("DISPLAY=" + display + " xwininfo -id " + windowsNamed ("About Tevrak X Veltro")[0]
                         + " | grep -q IsUnMapped")
                      == 0;
    }));
    EXPECT_TRUE (isRunning (appPid)) << "the main window must stay";
}

TEST_F (RealWindowTest, theAboutBoxLeavesTheMainWindowUsableAndComesOnce)
{
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty());
    const auto about = actUntilWindow ([&] { key (window, "F1"); }, "About Tevrak X Veltro");
    ASSERT_TRUE (about.isNotEmpty()) << "no about box";

    // A click on the logo asks for the box again: still one. (Keys cannot show this here:
    // without a window manager they go to whichever component last took the focus.)
    click (window, 60, 20);
    juce::Thread::sleep (500);
    EXPECT_EQ (windowsNamed ("About Tevrak X Veltro").size(), 1) << "a second about box";

    // The main window still takes clicks: its "Firmware Upgrade" button opens the warning.
    EXPECT_TRUE (actUntilWindow ([&] { click (window, 112, 467); }, "Firmware Upgrader about to start").isNotEmpty())
        << "the main window took no click while the about box was open";
}

TEST_F (RealWindowTest, theModelAndPortChooserShowsItsContentAtItsOwnSize)
{
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty());
    juce::Thread::sleep (300);

    // The "Connect" button sits at (343, 456), 94 x 23. Without a window manager the window
    // has no frame, so its size is its content's.
    const auto chooser = actUntilWindow ([&] { click (window, 390, 467); }, "Select your device");
    ASSERT_TRUE (chooser.isNotEmpty()) << "no chooser";
    waitUntil ([&] { return sizeOf (chooser) == juce::Point<int> (300, 200); }, 3000);
    EXPECT_EQ (sizeOf (chooser), juce::Point<int> (300, 200));
    juce::Thread::sleep (300);
    screenshot (chooser, "port-chooser.png");

    // No controller here: the note under the empty list shows, on whole lines of full-width
    // letters, dark on the dialog's light grey.
    const auto shot = juce::ImageFileFormat::loadFrom (screenshotFolder.getChildFile ("port-chooser.png"));
    ASSERT_TRUE (shot.isValid());
    int lines = 0;
    bool inLine = false;
    for (int y = 104; y < 158; ++y)
    {
        bool ink = false;
        for (int x = 8; x < 292 && ! ink; ++x)
            ink = shot.getPixelAt (x, y).getBrightness() < 0.4f;
        lines += ink && ! inLine ? 1 : 0;
        inLine = ink;
    }
    // Two lines say that no controller is plugged in; three that there is no MIDI system (no
    // ALSA sequencer), as on the build machines. One would be a note squeezed.
    EXPECT_GE (lines, 2) << "the empty list's note is squeezed onto one line";
    EXPECT_LE (lines, 3);
}

TEST_F (RealWindowTest, theFirmwareButtonOpensTheWarningAndThenTheWizard)
{
    const auto wizard = openWizard();
    ASSERT_TRUE (wizard.isNotEmpty()) << "no wizard";
    juce::Thread::sleep (500);
    screenshot (wizard, "firmware-wizard.png");
    const auto size = sizeOf (wizard);
    EXPECT_GE (size.x, 514);
    EXPECT_GE (size.y, 464);

    // Black labels on the dialog's own light background: readable.
    const auto shot = juce::ImageFileFormat::loadFrom (screenshotFolder.getChildFile ("firmware-wizard.png"));
    ASSERT_TRUE (shot.isValid());
    auto luminance = [] (juce::Colour c) {
        auto channel = [] (float v) { return v <= 0.03928f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel (c.getFloatRed()) + 0.7152f * channel (c.getFloatGreen())
               + 0.0722f * channel (c.getFloatBlue());
    };
    const float background = luminance (shot.getPixelAt (4, 4));
    float darkest = 1.0f;
    for (int y = 10; y < 30; ++y) // the "Upgrade Progress" heading
        for (int x = 0; x < size.x; ++x)
            darkest = juce::jmin (darkest, luminance (shot.getPixelAt (x, y)));
    EXPECT_GE ((background + 0.05f) / (darkest + 0.05f), 4.5f);
}

TEST_F (RealWindowTest, theWizardsHiddenKeysReachItAndEscapeEndsTheConnectWait)
{
    const auto wizard = openWizard();
    ASSERT_TRUE (wizard.isNotEmpty()) << "no wizard";
    juce::Thread::sleep (300);

    // T turns test mode on: the title says so.
    ASSERT_TRUE (actUntilWindow ([&] { key (wizard, "t"); }, "Firmware Upgrade\\.").isNotEmpty()) << "T not taken";
    key (wizard, "t"); // and off again

    // Connect (at 17, 92, 90 x 20) waits for a unit, counting in the title, for 15 s.
    const auto counting = actUntilWindow ([&] { click (wizard, 62, 102); }, "Firmware Upgrade: \\([0-9]+\\)");
    ASSERT_TRUE (counting.isNotEmpty()) << "Connect did not start waiting";
    key (wizard, "Escape");
    // Ended by Escape, the wait gives way at once: the title loses its count long before 15 s.
    EXPECT_TRUE (waitUntil ([&] { return windowsNamed ("Firmware Upgrade: \\([0-9]+\\)").isEmpty(); }, 8000))
        << "Escape did not end the wait";
    EXPECT_TRUE (isRunning (appPid));
}

TEST_F (RealWindowTest, aWholeUpgradeOnAnEmulatedUnitRunsFromTheWizardsButtons)
{
    // A 3000-byte image; the unit stores it padded to whole packets.
    const auto image = home.getChildFile ("tevrak_3x_fw.bin");
    juce::MemoryBlock bytes (3000);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char) (i * 13 + 5);
    ASSERT_TRUE (image.replaceWithData (bytes.getData(), bytes.getSize()));
    const auto report = home.getChildFile ("rehearsal.out");
    appPid = capture (env() + juce::String (VELTRO_REHEARSAL_PATH).quoted() + " " + image.getFullPathName().quoted()
                      + " >" + report.getFullPathName().quoted() + " 2>&1 & echo $!")
                 .getIntValue();
    const auto wizard = waitForWindow ("FIRMWARE UPGRADE");
    ASSERT_TRUE (wizard.isNotEmpty()) << "no wizard";
    juce::Thread::sleep (300);

    // The step buttons sit at (17 + 96 i, 92), 90 x 20; a chooser's OK at (90, 160), 100 x 30.
    auto step = [&] (int index) { click (wizard, 62 + 96 * index, 102); };
    auto chooseUnit = [&] {
        const auto chooser = actUntilWindow ([] {}, "Choose Your Zelvor Device");
        if (chooser.isNotEmpty())
            click (chooser, 140, 175);
        return chooser.isNotEmpty();
    };

    step (0);
    ASSERT_TRUE (chooseUnit()) << "Connect showed no chooser";
    ASSERT_TRUE (waitForWindow ("Firmware Upgrade: Tevrak 3").isNotEmpty()) << "Connect did not take the unit";
    step (1);
    juce::Thread::sleep (1500); // the unit re-appears under its upgrade port
    // Activate takes a click only once Enter has finished, which a loaded machine may delay.
    const auto unitChooser = actUntilWindow ([&] { step (2); }, "Choose Your Zelvor Device");
    ASSERT_TRUE (unitChooser.isNotEmpty()) << "Activate showed no chooser";
    click (unitChooser, 140, 175);
    juce::Thread::sleep (500);

    // The file chooser starts at the image: Return takes it.
    const auto files = actUntilWindow ([&] { step (3); }, "Choose The Firmware File");
    ASSERT_TRUE (files.isNotEmpty()) << "Load File showed no file chooser";
    juce::Thread::sleep (300);
    key (files, "Return");
    shell ("DISPLAY=" + display + " xdotool keyup --window " + files + " Return 2>/dev/null");
    ASSERT_TRUE (waitUntil ([&] { return windowsNamed ("Choose The Firmware File").isEmpty(); }, 5000));
    juce::Thread::sleep (300);

    // The last question names the image before anything is written: OK (Return) writes it.
    const auto question = actUntilWindow ([&] { step (4); }, "Write Firmware");
    ASSERT_TRUE (question.isNotEmpty()) << "Upgrade asked nothing before writing";
    juce::Thread::sleep (300);
    screenshot (question, "wizard-write-question.png");
    const auto success = actUntilWindow (
        [&] {
            key (question, "Return");
            shell ("DISPLAY=" + display + " xdotool keyup --window " + question + " Return 2>/dev/null");
        },
        "Firmware Upgrade Success");
    ASSERT_TRUE (success.isNotEmpty()) << "no success box";
    EXPECT_TRUE (
        waitUntil ([&] { return report.loadFileAsString().contains ("unit: normal mode, firmware 3072 bytes"); }, 5000))
        << report.loadFileAsString();
    screenshot (wizard, "wizard-upgrade-finished.png");

    key (success, "Return");
    shell ("DISPLAY=" + display + " xdotool keyup --window " + success + " Return 2>/dev/null");
    // The wizard goes back to its first step, ready for the next unit.
    EXPECT_TRUE (waitUntil ([&] { return windowsNamed ("Firmware Upgrade").size() == 1; }, 8000));
    juce::Thread::sleep (500);
    screenshot (wizard, "wizard-after-upgrade.png");
}

TEST_F (RealWindowTest, aStartWithoutASequencerPrintsNoAlsaLines)
{
    // Without an ALSA sequencer, ALSA would print a line of its own at every port scan.
    const auto errors = home.getChildFile ("errors.txt");
    const auto window = startMainWindow (errors);
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    EXPECT_TRUE (quitWithEscape (window));
    EXPECT_FALSE (errors.loadFileAsString().contains ("ALSA")) << errors.loadFileAsString();
}

TEST_F (RealWindowTest, aFileGivenAtStartIsLoadedAsLoadDoes)
{
    // At start: the program opens as usual, then loads the file.
    settingsFile().deleteFile();
    appPid = startProgram (markedMapping ("first.veltro").getFullPathName());
    auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    // Docks match the window to the desktop entry by its class.
    EXPECT_TRUE (capture ("DISPLAY=" + display + " xprop -id " + window + " WM_CLASS")
                     .contains ("\"Tevrak X Veltro\", \"Tevrak X Veltro\""));
    juce::Thread::sleep (500);
    ASSERT_TRUE (quitWithEscape (window));
    EXPECT_TRUE (savedModes().contains ("value=\"99\"")) << savedModes().substring (0, 300);
}

TEST_F (RealWindowTest, aFileGivenToASecondStartIsLoadedByTheRunningProgram)
{
    settingsFile().deleteFile();
    appPid = startProgram();
    auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (500); // the program holds its lock once its window is up
    const int second = startProgram (markedMapping ("second.veltro").getFullPathName());
    EXPECT_TRUE (waitUntil ([second, this] { return ! isRunning (second); }, 5000)) << "the second copy stayed";
    juce::Thread::sleep (800); // the first copy looks for the note five times a second
    EXPECT_TRUE (isRunning (appPid)) << "the first copy went";
    EXPECT_EQ (windowsNamed ("Tevrak X Veltro V1.11").size(), 1);

    // Several files opened at once: a file manager starts a copy for each. Each copy exits 0
    // only when its file reached the running one, and then every file was opened.
    juce::String command;
    juce::Array<juce::File> statuses;
    for (const auto mode : { "Cubase", "Logic", "Reaper" })
    {
        const auto file = markedMapping (juce::String (mode) + ".veltro", mode);
        statuses.add (file.withFileExtension ("status"));
        command << "(" << env() << juce::String (VELTRO_APP_PATH).quoted() << " " << file.getFullPathName().quoted()
                << " >/dev/null 2>&1; echo $? >" << statuses.getLast().getFullPathName().quoted() << ") & ";
    }
    shell (command + "wait");
    for (const auto& status : statuses)
        EXPECT_EQ (status.loadFileAsString().trim(), "0") << status.getFileName();
    juce::Thread::sleep (800);

    ASSERT_TRUE (quitWithEscape (window));
    const auto modes = savedModes();
    int marked = 0;
    for (int at = modes.indexOf ("value=\"99\""); at >= 0; at = modes.indexOf (at + 1, "value=\"99\""))
        ++marked;
    EXPECT_EQ (marked, 4) << "the session's modes hold the marked control this many times";
}

TEST_F (RealWindowTest, aSecondStartHandsOverTheFileNameExactlyAsGiven)
{
    settingsFile().deleteFile();
    appPid = startProgram();
    auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (500);

    // Each name beside the one it would become if the path were trimmed or its "~" expanded:
    // only the named file may load.
    markedMapping ("trail.veltro", "Reaper");
    markedMapping ("break.veltro", "Reaper");
    struct Case
    {
        juce::String name, mode;
    };
    for (const auto& c : { Case { "trail.veltro ", "Logic" }, Case { " break.veltro\n", "Cubase" },
                           Case { "~tilde.veltro", "Nuendo" } })
    {
        SCOPED_TRACE (c.name);
        const auto file = markedMapping (c.name, c.mode);
        ASSERT_TRUE (file.existsAsFile());
        // Given relative to the folder it is in, as a shell would pass it.
        const int status = shell ("cd " + home.getFullPathName().quoted() + " && timeout 20 env " + env()
                                  + juce::String (VELTRO_APP_PATH).quoted() + " '" + c.name + "' >/dev/null 2>&1");
        EXPECT_EQ (status, 0);
    }
    juce::Thread::sleep (800);
    ASSERT_TRUE (quitWithEscape (window));

    const auto marked = savedSession().markedModes;
    for (const auto* mode : { "Logic", "Cubase", "Nuendo" })
        EXPECT_TRUE (marked.contains (mode)) << mode << " was not loaded";
    EXPECT_FALSE (marked.contains ("Reaper")) << "a file of another name was loaded";
}

TEST_F (RealWindowTest, aSecondStartThatCannotReachTheRunningCopySaysSoAndFails)
{
    // A copy holds the lock but never takes a note, as a stopped program would.
    const auto lock = runtimeFolder.getChildFile ("tevrak-x-veltro.lock");
    ASSERT_TRUE (lock.create().wasOk());
    const int holder =
        capture ("flock " + lock.getFullPathName().quoted() + " sleep 60 >/dev/null 2>&1 & echo $!").getIntValue();
    juce::Thread::sleep (300); // the lock taken
    const auto note = runtimeFolder.getChildFile ("tevrak-x-veltro.activate");

    // The note cannot be written (a folder with a file in it stands there), or it is written
    // and nobody takes it: either way the file is not opened, and the second start says so.
    for (const bool noteBlocked : { true, false })
    {
        SCOPED_TRACE (noteBlocked ? "the note cannot be written" : "nobody takes the note");
        if (noteBlocked)
        {
            ASSERT_TRUE (note.getChildFile ("kept").create().wasOk());
        }
        const auto mapping = markedMapping ("lost.veltro");
        const auto errors = home.getChildFile ("errors.txt");
        const int status =
            shell ("timeout 20 env " + env() + juce::String (VELTRO_APP_PATH).quoted() + " "
                   + mapping.getFullPathName().quoted() + " >/dev/null 2>" + errors.getFullPathName().quoted());
        EXPECT_EQ (status, 1);
        EXPECT_TRUE (errors.loadFileAsString().contains ("could not be reached to open " + mapping.getFullPathName()))
            << errors.loadFileAsString();
        if (noteBlocked)
        {
            ASSERT_TRUE (note.deleteRecursively());
        }
        else
        {
            EXPECT_FALSE (note.exists()) << "a note nobody took was left for later";
        }
    }
    kill (holder, SIGTERM);
}

// The marked mapping is User Defined with Flip on controller 99: R changes it, and undoing
// the reset comes back to the file as loaded.
TEST_F (RealWindowTest, theTitleMarksEditsSinceTheLastLoadUntilUndoneBackToIt)
{
    const juce::String title ("Tevrak X Veltro V1.11");
    appPid = startProgram (markedMapping ("marked.veltro").getFullPathName());
    const auto window = waitForWindow (title);
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    const auto titleIs = [&] (const juce::String& expected) {
        return waitUntil (
            [&] { return capture ("DISPLAY=" + display + " xdotool getwindowname " + window) == expected; }, 5000);
    };

    // The load may land after the first R, which then resets the factory Cubase: no edit.
    ASSERT_TRUE (waitUntil (
        [&] {
            key (window, "r");
            return titleIs ("*" + title);
        },
        20000));
    key (window, "ctrl+z");
    EXPECT_TRUE (titleIs (title));
    key (window, "ctrl+y");
    EXPECT_TRUE (titleIs ("*" + title));
    key (window, "ctrl+z");
    EXPECT_TRUE (titleIs (title));
}
