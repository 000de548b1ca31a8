// The editor's listening in a real window: the emulated unit's messages select and name
// controls on the screen, and a flood leaves the window answering keys. The surface's tooltips
// and the line under it, as the pointer and the keys reach the window.

#include "RealWindowTest.h"

class ListenWindowTest : public RealWindowTest
{
protected:
    // Starts the editor on an emulated unit (tests/app/ListenRehearsal.cpp); what it says
    // goes to a file the test reads.
    juce::String startRehearsal (const juce::String& task)
    {
        saidFile = home.getChildFile ("said.txt");
        appPid = capture (env() + juce::String (VELTRO_LISTEN_REHEARSAL_PATH).quoted() + " " + task + " >"
                          + saidFile.getFullPathName().quoted() + " 2>&1 & echo $!")
                     .getIntValue();
        return waitForWindow ("Tevrak X Veltro listening");
    }

    // The line it said that starts so, once it has said it.
    juce::String line (const juce::String& start, int timeoutMs = 20000)
    {
        juce::String found;
        waitUntil (
            [&] {
                juce::StringArray lines;
                lines.addLines (saidFile.loadFileAsString());
                for (const auto& l : lines)
                    if (l.startsWith (start))
                        found = l;
                return found.isNotEmpty();
            },
            timeoutMs);
        return found;
    }

    // Whether it said exactly this line, once it has.
    bool said (const juce::String& exact, int timeoutMs = 10000)
    {
        return waitUntil ([&] { return juce::StringArray::fromLines (saidFile.loadFileAsString()).contains (exact); },
                          timeoutMs);
    }

    void pointAt (const juce::String& window, int x, int y) const
    {
        shell ("DISPLAY=" + display + " xdotool mousemove --window " + window + " " + juce::String (x) + " "
               + juce::String (y));
    }

    // Points at the spot until the tooltip comes. On a loaded machine the toolkit now and then
    // takes the pointer's arrival for no control at all, and shows nothing until the pointer
    // moves again: a person moves the mouse a little, and so does this, by a pixel.
    bool tipComes (const juce::String& window, int x, int y, const juce::String& tip)
    {
        for (int nudge = 0; nudge < 4; ++nudge)
        {
            pointAt (window, x + nudge % 2, y);
            if (said ("tooltip: " + tip, 4000))
                return true;
        }
        return false;
    }

    juce::File saidFile;
};

TEST_F (ListenWindowTest, aPedalPressedOnTheUnitIsSelectedAndNamedInTheWindow)
{
    const auto window = startRehearsal ("show");
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_EQ (line ("Send Mapping:"), "Send Mapping: Done!");
    EXPECT_EQ (line ("shown:"), "shown: selected 32, line Sus  cc 64 Hold Pedal #1*(GM)  value 127  ch 1");
    screenshot (window, "listening.png");
}

TEST_F (ListenWindowTest, aFloodLeavesMemoryFlatAndTheWindowAnsweringKeys)
{
    const auto window = startRehearsal ("flood");
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (line ("shown:").isNotEmpty());
    // Without a window manager a click gives the window the keyboard; this spot holds no control.
    click (window, 900, 380);
    ASSERT_TRUE (line ("flood: started").isNotEmpty());
    key (window, "l");
    EXPECT_EQ (line ("listening:"), "listening: off during the flood");

    const auto over = line ("flood: over");
    ASSERT_TRUE (over.isNotEmpty());
    const auto before = over.fromFirstOccurrenceOf ("before ", false, false).getLargeIntValue();
    const auto after = over.fromFirstOccurrenceOf ("after ", false, false).getLargeIntValue();
    EXPECT_GT (before, 0);
    EXPECT_LT (after - before, 8 * 1024 * 1024) << over;
}

// Points are the controls' centres in the window: the surface lies 44 rows down the panel
// (model/Surface.cpp has each button's place). The texts come from the factory User Defined
// table (model/FactoryDefaults.cpp) and the value box's note and controller names.
TEST_F (ListenWindowTest, everyKindOfControlHasATooltipWithItsNameIdAndWhatItSends)
{
    const auto window = startRehearsal ("surface");
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (said ("surface: ready", 20000));

    struct Point
    {
        int x, y;
        const char* tip;
    };
    const Point points[] = {
        { 102, 76, "Jog Wheel (18): cc 16 Gp Control #1, channel 1" },
        { 102, 113, "Button 17 (17): note 32 G#(1), channel 1" },
        { 117, 233, "Fader (21): pitch bend, channel 1" },
        { 79, 150, "Flip (1): note 99 D#(7), channel 1" }, // set so before the send
        { 719, 298, "Sus (32): cc 64 Hold Pedal #1*(GM), channel 1" },
        { 79, 308, "Master (23): cc 1 Modulation(GM), channel 1" }, // drawn disabled
        { 600, 194, "Keys (31): notes, channel 1, octave 0, transposition 0, curve 1" },
        { 158, 110, "Pan 2 (24): note 42 F#(2), channel 1" },
    };
    for (const auto& point : points)
    {
        // Where the pointer is and the last things said, should the tip not come.
        EXPECT_TRUE (tipComes (window, point.x, point.y, point.tip))
            << point.tip << "\npointer: " << capture ("DISPLAY=" + display + " xdotool getmouselocation")
            << "said last:\n"
            << saidFile.loadFileAsString().getLastCharacters (600);
    }

    // A click flips Pan and says so under the surface; its tooltip follows.
    click (window, 158, 110);
    EXPECT_TRUE (said ("line: Pan 1 (25): note 44 G#(2), channel 1"));
    EXPECT_TRUE (tipComes (window, 160, 112, "Pan 1 (25): note 44 G#(2), channel 1"));

    EXPECT_TRUE (tipComes (window, 117, 233, "Fader (21): pitch bend, channel 1"));
    juce::Thread::sleep (1000); // shown and painted
    screenshot (window, "tooltip.png");
}

// Flip was set to note 99 before the send; R then resets it to note 50.
TEST_F (ListenWindowTest, theLineSaysWhatUndoAndRedoTookBackAndWhetherTheUnitHasTheEdits)
{
    const auto window = startRehearsal ("surface");
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (said ("surface: ready", 20000));
    // Without a window manager a click gives the window the keyboard; this spot holds no control.
    click (window, 900, 380);

    const char* mode = "7) User Defined (MCP)";
    const std::pair<const char*, juce::String> steps[] = {
        { "r", juce::String (mode) + " reset to its factory settings (Ctrl+Z takes it back) | not sent yet" },
        { "ctrl+z", "Undone: reset of " + juce::String (mode) },
        { "ctrl+shift+z", "Redone: reset of " + juce::String (mode) + " | not sent yet" },
        { "ctrl+z", "Undone: reset of " + juce::String (mode) },
        { "ctrl+z", "Undone: Message of Flip | not sent yet" },
        { "ctrl+z", "Nothing to undo | not sent yet" },
        { "ctrl+y", "Redone: Message of Flip" },
    };
    for (const auto& [keys, line] : steps)
    {
        key (window, keys);
        EXPECT_TRUE (said ("line: " + line)) << keys << ": " << line;
    }
}
