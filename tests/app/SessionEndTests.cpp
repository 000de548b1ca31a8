// Every way a run ends keeps the session: the signals a desktop sends at logout, a display that
// goes away, and a kill that nobody can catch, a second after the last edit.

#include "RealWindowTest.h"

class SessionEndTest : public RealWindowTest
{
protected:
    // Starts the program with a marked User Defined mapping (a Load), then presses R (an edit
    // that resets that mode, marker and all). Returns the main window.
    juce::String startLoadAndEdit()
    {
        settingsFile().deleteFile();
        appPid = startProgram (markedMapping ("edited.veltro").getFullPathName());
        const auto window = waitForWindow ("Tevrak X Veltro V1.11");
        if (window.isEmpty())
            return {};
        // Loaded once the session holds the marker (written as the edits settle).
        if (! waitUntil ([this] { return savedSession().markedModes.contains ("User Defined"); }, 10000))
            return {};
        key (window, "r");
        return window;
    }
};

TEST_F (SessionEndTest, eachSignalOfALogoutQuitsKeepingTheLastLoadAndEdit)
{
    for (const int signalNumber : { SIGTERM, SIGHUP, SIGINT })
    {
        SCOPED_TRACE (strsignal (signalNumber));
        ASSERT_TRUE (startLoadAndEdit().isNotEmpty()) << "no main window, or the file never loaded";
        // Well within the time the edit takes to settle: the signal's own write must hold it.
        juce::Thread::sleep (50);
        ASSERT_EQ (kill (appPid, signalNumber), 0);
        ASSERT_TRUE (waitUntil ([this] { return ! isRunning (appPid); }, 10000)) << "the program did not quit";

        const auto saved = savedSession();
        EXPECT_EQ (saved.selectedMode, "User Defined") << "the Load was lost";
        EXPECT_TRUE (saved.markedModes.isEmpty()) << "the edit after the Load was lost";
    }
}

TEST_F (SessionEndTest, aKillASecondAfterTheLastEditLosesNothing)
{
    ASSERT_TRUE (startLoadAndEdit().isNotEmpty()) << "no main window, or the file never loaded";
    juce::Thread::sleep (1000);
    ASSERT_EQ (kill (appPid, SIGKILL), 0);
    waitUntil ([this] { return ! isRunning (appPid); }, 5000);

    const auto saved = savedSession();
    EXPECT_EQ (saved.selectedMode, "User Defined");
    EXPECT_TRUE (saved.markedModes.isEmpty()) << "the edit a second before the kill was lost";

    // The next start shows it: its own quit writes what it put back.
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (quitWithEscape (window));
    EXPECT_EQ (savedSession().selectedMode, "User Defined");
}

TEST_F (SessionEndTest, aDisplayThatGoesAwayEndsTheRunKeepingTheLastEdit)
{
    // A display of this test's own, so that the others' stays.
    int server = 0;
    const auto ownDisplay = startDisplay ({}, server);
    ASSERT_TRUE (ownDisplay.isNotEmpty());
    internAtoms (ownDisplay);

    settingsFile().deleteFile();
    displayOverride = ownDisplay;
    appPid = startProgram (markedMapping ("edited.veltro").getFullPathName());
    ASSERT_TRUE (waitUntil ([this] { return savedSession().markedModes.contains ("User Defined"); }, 15000));
    const auto window = capture ("DISPLAY=" + ownDisplay + " xdotool search --name '^Tevrak X Veltro V1.11$'");
    ASSERT_TRUE (window.isNotEmpty());
    shell ("DISPLAY=" + ownDisplay + " xdotool key --window " + window + " r");
    juce::Thread::sleep (50);

    kill (server, SIGKILL);
    EXPECT_TRUE (waitUntil ([this] { return ! isRunning (appPid); }, 10000)) << "the program outlived its display";
    EXPECT_TRUE (savedSession().markedModes.isEmpty()) << "the edit before the display went was lost";
}
