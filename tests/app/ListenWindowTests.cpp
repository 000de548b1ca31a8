// The editor's listening in a real window: the emulated unit's messages select and name
// controls on the screen, and a flood leaves the window answering keys.

#include "RealWindowTest.h"

class ListenWindowTest : public RealWindowTest
{
protected:
    // Starts the editor on an emulated unit (tests/app/ListenRehearsal.cpp); what it says
    // goes to a file the test reads.
    juce::String startRehearsal (const juce::String& task)
    {
        said = home.getChildFile ("said.txt");
        appPid = capture (env() + juce::String (VELTRO_LISTEN_REHEARSAL_PATH).quoted() + " " + task + " >"
                          + said.getFullPathName().quoted() + " 2>&1 & echo $!")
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
                lines.addLines (said.loadFileAsString());
                for (const auto& l : lines)
                    if (l.startsWith (start))
                        found = l;
                return found.isNotEmpty();
            },
            timeoutMs);
        return found;
    }

    juce::File said;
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
