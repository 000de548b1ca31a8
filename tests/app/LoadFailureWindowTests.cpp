#include "RealWindowTest.h"

namespace
{
// The warning icon's red tint over the box's grey: red well above blue. Nothing else in a box
// of black text and grey buttons has it.
bool isWarningTint (juce::Colour c) { return c.getRed() > c.getBlue() + 40; }
} // namespace

TEST_F (RealWindowTest, aFileThatDoesNotLoadShowsItsBoxWithTheWholeIconAndTheEditorGoesOn)
{
    settingsFile().deleteFile();
    const auto broken = home.getChildFile ("broken.veltro");
    ASSERT_TRUE (broken.replaceWithText ("not a mapping"));
    appPid = startProgram (broken.getFullPathName());
    const auto window = waitForWindow ("Tevrak X Veltro V1.11");
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";

    // The file given at start is loaded as Load loads it, and refused with Load's box.
    const auto box = waitForWindow ("Load Mapping");
    ASSERT_TRUE (box.isNotEmpty()) << "no box for the failed load";
    juce::Thread::sleep (500);
    screenshot (box, "load-failure.png");
    const auto shot = juce::ImageFileFormat::loadFrom (screenshotFolder.getChildFile ("load-failure.png"));
    ASSERT_TRUE (shot.isValid());

    juce::Rectangle<int> icon;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (isWarningTint (shot.getPixelAt (x, y)))
                icon = icon.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : icon.getUnion ({ x, y, 1, 1 });
    ASSERT_FALSE (icon.isEmpty()) << "no warning icon";
    // Whole: clear of the box's edges and rounded corners, in the room left of the text.
    EXPECT_TRUE (shot.getBounds().reduced (4).contains (icon))
        << icon.toString() << " in " << shot.getBounds().toString();
    EXPECT_LE (icon.getRight(), 80) << icon.toString();
    EXPECT_GE (icon.getWidth(), 40) << "too small to see: " << icon.toString();

    // Return closes the box; the editor is still there and quits as usual, keeping its factory map.
    EXPECT_TRUE (waitUntil (
        [&] {
            if (windowsNamed ("Load Mapping").contains (box))
                key (box, "Return");
            return windowsNamed ("Load Mapping").isEmpty();
        },
        10000))
        << "the box did not close";
    EXPECT_TRUE (isRunning (appPid));
    ASSERT_TRUE (quitWithEscape (window));
    EXPECT_FALSE (savedModes().contains ("not a mapping"));
}
