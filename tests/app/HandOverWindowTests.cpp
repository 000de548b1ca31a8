// A file handed over by a second start while the editor has a dialog open waits until the
// dialog closes: nothing changes behind the Save chooser, so the Save writes what was shown.

#include "RealWindowTest.h"

TEST_F (RealWindowTest, aFileHandedOverWhileSaveChoosesWaitsAndTheSaveWritesWhatWasShown)
{
    settingsFile().deleteFile();
    const auto shown = markedMapping ("shown.veltro", "Logic");
    appPid = startProgram (shown.getFullPathName());
    const auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (800); // shown.veltro loaded

    // The "Save File" button sits at (661, 456), 94 x 23.
    const auto chooser = actUntilWindow ([&] { click (window, 708, 467); }, "Save Mapping");
    ASSERT_TRUE (chooser.isNotEmpty()) << "no Save chooser";

    const auto later = markedMapping ("later.veltro", "Reaper");
    EXPECT_EQ (shell ("timeout 20 env " + env() + juce::String (VELTRO_APP_PATH).quoted() + " "
                      + later.getFullPathName().quoted() + " >/dev/null 2>&1"),
               0);
    juce::Thread::sleep (1000); // long enough for the running copy to have opened it

    // JUCE's own chooser (no native one here): its "file:" box at (300, 436), Save at (545, 476).
    const auto saved = home.getChildFile ("saved.veltro");
    click (chooser, 300, 436);
    shell ("DISPLAY=" + display + " xdotool type --window " + chooser + " " + saved.getFullPathName().quoted());
    click (chooser, 545, 476);
    ASSERT_TRUE (waitUntil ([&] { return saved.existsAsFile(); }, 5000)) << "not saved";
    const auto text = saved.loadFileAsString();
    EXPECT_TRUE (text.contains ("<map mode=\"Logic\"")) << text.substring (0, 120);
    EXPECT_TRUE (text.contains ("value=\"99\""));

    // The chooser closed, the handed-over file is opened after all.
    juce::Thread::sleep (1000);
    ASSERT_TRUE (quitWithEscape (window));
    const auto session = savedSession();
    EXPECT_TRUE (session.markedModes.contains ("Reaper")) << session.markedModes.joinIntoString (", ");
    EXPECT_TRUE (session.markedModes.contains ("Logic")) << session.markedModes.joinIntoString (", ");
}

// Forty files opened at once (a file manager starts a copy for each): every copy hands its
// file over and exits 0, none waiting on another's turn past its own few seconds.
TEST_F (RealWindowTest, fortySecondStartsAtOnceEachHandTheirFileOver)
{
    settingsFile().deleteFile();
    appPid = startProgram();
    const auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (500); // the program holds its lock once its window is up

    juce::String command;
    juce::Array<juce::File> statuses;
    for (int i = 0; i < 40; ++i)
    {
        const auto file = markedMapping ("many" + juce::String (i) + ".veltro", "Reaper");
        statuses.add (file.withFileExtension ("status"));
        command << "(" << env() << juce::String (VELTRO_APP_PATH).quoted() << " " << file.getFullPathName().quoted()
                << " >/dev/null 2>&1; echo $? >" << statuses.getLast().getFullPathName().quoted() << ") & ";
    }
    shell (command + "wait");
    int handedOver = 0;
    for (const auto& status : statuses)
        handedOver += status.loadFileAsString().trim() == "0" ? 1 : 0;
    EXPECT_EQ (handedOver, 40);
    EXPECT_TRUE (isRunning (appPid));
    EXPECT_EQ (windowsNamed ("Tevrak X Veltro V1.11").size(), 1);
}
