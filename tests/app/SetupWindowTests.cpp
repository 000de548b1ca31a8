// Save Setup and Load Setup in the real window, through JUCE's own choosers (no native one
// here): the "file:" box at (300, 436) and the Save or Open button at (545, 476), as the
// mapping's choosers have them. What the window holds is read back from the session it writes
// at its quit.

#include "RealWindowTest.h"

namespace
{
// A setup for a Tevrak 8 that selects Logic, whose User Defined Flip sends controller 99.
juce::File stageSetup (const juce::File& home)
{
    const auto file = home.getChildFile ("stage.veltroset");
    file.replaceWithText ("<setup version=\"1\" model=\"8\" mode=\"Logic\"><map mode=\"User Defined\"><controls>"
                          "<control id=\"1\" type=\"cc\" chan=\"5\" value=\"99\"/></controls></map></setup>");
    return file;
}
} // namespace

class SetupWindowTest : public RealWindowTest
{
protected:
    // Opens a setup chooser with its key and gives it the file.
    bool choose (const juce::String& window, const char* keys, const char* title, const juce::File& file)
    {
        return chooseInJucesChooser ([&] { key (window, keys); }, title, file);
    }

    juce::String savedModel()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        return juce::PropertiesFile (settingsFile(), options).getValue ("model");
    }
};

TEST_F (SetupWindowTest, saveSetupWritesTheModelTheModeAndTheUserDefinedMap)
{
    settingsFile().deleteFile();
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (300);

    // A name without its extension gets ".veltroset".
    ASSERT_TRUE (choose (window, "ctrl+shift+s", "Save Setup", home.getChildFile ("mine")));
    const auto saved = home.getChildFile ("mine.veltroset");
    ASSERT_TRUE (waitUntil ([&] { return saved.existsAsFile(); }, 5000)) << "no mine.veltroset";
    const auto text = saved.loadFileAsString();
    EXPECT_TRUE (text.contains ("<setup version=\"1\" model=\"3\" mode=\"Cubase\">")) << text.substring (0, 160);
    EXPECT_TRUE (text.contains ("<map mode=\"User Defined\"")) << text.substring (0, 160);
    ASSERT_TRUE (quitWithEscape (window));
}

TEST_F (SetupWindowTest, loadSetupTakesTheModelModeAndTableAsOneStepThatUndoTakesBack)
{
    settingsFile().deleteFile();
    const auto setup = stageSetup (home);
    auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (300);

    ASSERT_TRUE (choose (window, "ctrl+shift+o", "Load Setup", setup));
    // A click on the panel's empty strip lets the window draw what the chooser covered.
    juce::Thread::sleep (800);
    click (window, 500, 395);
    juce::Thread::sleep (800);
    screenshot (window, "setup-loaded.png");
    ASSERT_TRUE (quitWithEscape (window));
    auto session = savedSession();
    EXPECT_EQ (session.selectedMode, "Logic");
    EXPECT_TRUE (session.markedModes.contains ("User Defined")) << session.markedModes.joinIntoString (", ");
    EXPECT_EQ (savedModel(), "8");

    // Handed over by a second start, as a file manager opens it, then Ctrl+Z: all of it goes;
    // Ctrl+Y after it brings all of it back.
    for (const bool redo : { false, true })
    {
        settingsFile().deleteFile();
        window = startMainWindow();
        ASSERT_TRUE (window.isNotEmpty()) << "no main window after the restart";
        juce::Thread::sleep (500);
        EXPECT_EQ (shell ("timeout 20 env " + env() + juce::String (VELTRO_APP_PATH).quoted() + " "
                          + setup.getFullPathName().quoted() + " >/dev/null 2>&1"),
                   0);
        juce::Thread::sleep (1000);
        key (window, "ctrl+z");
        juce::Thread::sleep (300);
        if (redo)
            key (window, "ctrl+y");
        juce::Thread::sleep (500);
        ASSERT_TRUE (quitWithEscape (window));
        session = savedSession();
        EXPECT_EQ (session.selectedMode, redo ? "Logic" : "Cubase");
        EXPECT_EQ (session.markedModes.contains ("User Defined"), redo) << session.markedModes.joinIntoString (", ");
        EXPECT_EQ (savedModel(), redo ? "8" : "3");
    }
}
