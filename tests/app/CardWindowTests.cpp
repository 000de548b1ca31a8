// Ctrl+P in the real window: the card of what the panel shows, through JUCE's own chooser.

#include "RealWindowTest.h"

TEST_F (RealWindowTest, ctrlPWritesTheCardOfThePanelAsTheChosenNamesExtensionSays)
{
    const auto window = startMainWindow();
    ASSERT_TRUE (window.isNotEmpty()) << "no main window";
    juce::Thread::sleep (300);

    const auto saveCardAs = [&] (const juce::File& typed) {
        return chooseInJucesChooser ([&] { key (window, "ctrl+p"); }, "Save Card", typed);
    };

    const auto png = home.getChildFile ("card.png");
    ASSERT_TRUE (saveCardAs (png)) << "Ctrl+P showed no chooser";
    ASSERT_TRUE (waitUntil ([&] { return png.getSize() > 0; }, 5000)) << "no card.png";
    juce::MemoryBlock bytes;
    png.loadFileAsData (bytes);
    ASSERT_GT (bytes.getSize(), 24u);
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + 1, 3).toString(), "PNG");

    // A name without .svg or .png gets .svg; the texts are the panel's.
    ASSERT_TRUE (saveCardAs (home.getChildFile ("card")));
    const auto svg = home.getChildFile ("card.svg");
    ASSERT_TRUE (waitUntil ([&] { return svg.getSize() > 0; }, 5000)) << "no card.svg";
    EXPECT_TRUE (svg.loadFileAsString().contains (">Flip (1)</text>"));
    EXPECT_FALSE (home.getChildFile ("card").exists());

    // A name of another extension names the card with .svg instead: the file typed is not the
    // one written, so nothing asks about it, and it stays as it was.
    const auto mapping = home.getChildFile ("stage.veltro");
    mapping.replaceWithText ("mine");
    ASSERT_TRUE (saveCardAs (mapping)) << "asked about a file the card does not write";
    const auto named = home.getChildFile ("stage.svg");
    ASSERT_TRUE (waitUntil ([&] { return named.getSize() > 0; }, 5000)) << "no stage.svg";
    EXPECT_EQ (mapping.loadFileAsString(), "mine");

    // The card's own name again: it exists, so the user is asked, and nothing is written before.
    named.replaceWithText ("mine");
    ASSERT_TRUE (saveCardAs (named));
    EXPECT_TRUE (waitForWindow ("File already exists", 5000).isNotEmpty()) << "not asked before replacing";
    EXPECT_EQ (named.loadFileAsString(), "mine");
}
