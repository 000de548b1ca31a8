/*
 * Checks the text labels on the panel's surface for each keyboard model: whole, large enough to
 * read, clear of each other and placed right under their buttons. The test parameter is an index
 * into keyboardModels, which SetUp chooses in the model box before a test looks at the labels. The
 * tests measure bounds, fonts and glyph outlines, so nothing has to be painted.
 */
#include "EditorFixture.h"
#include "base/KeyboardModels.h"
#include "ui/DesktopTypeface.h"
#include <gtest/gtest.h>

namespace
{
// The legends as the program draws them: with its own look, whose typefaces set every width.
class SurfaceLegends : public EditorFixture,
                       public ::testing::WithParamInterface<size_t>
{
protected:
    void SetUp() override
    {
        look = std::make_unique<DesktopLookAndFeel> (DesktopLookAndFeel::openFaces());
        // Set before the base SetUp builds the panel, so that the labels are laid out with these
        // typefaces from the start.
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        EditorFixture::SetUp();
        panel->setSize (1000, 400);
        panel->getModelBox().setSelectedItemIndex ((int) GetParam(), juce::sendNotificationSync);
    }

    void TearDown() override
    {
        // The panel goes while its look still exists. JUCE does not own the default look, so it is
        // unset before the object is freed.
        EditorFixture::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        look.reset();
    }

    juce::Array<juce::Label*> legends()
    {
        juce::Array<juce::Label*> found;
        for (auto* child : panel->getSurface().getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                found.add (label);
        return found;
    }

    // Where the letters' ink lies, laid out as the label lays them out.
    static juce::Rectangle<float> inkOf (juce::Label& label)
    {
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat();
        juce::GlyphArrangement glyphs;
        // One line at most and the label's own minimum scale, so a text too long for its area is
        // squeezed or shortened here too.
        glyphs.addFittedText (label.getFont(), label.getText(), area.getX(), area.getY(), area.getWidth(),
                              area.getHeight(), label.getJustificationType(), 1, label.getMinimumHorizontalScale());
        juce::Path ink;
        glyphs.createPath (ink);
        return ink.getBounds();
    }

    std::unique_ptr<DesktopLookAndFeel> look;
};
} // namespace

TEST_P (SurfaceLegends, everyLegendIsDrawnWholeInsideItsOwnArea)
{
    const auto labels = legends();
    // A fixed count keeps the loop from passing on an empty or partial list.
    ASSERT_EQ (labels.size(), 27);
    for (auto* label : labels)
    {
        SCOPED_TRACE (label->getText().toStdString());
        const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        // Never squeezed and never cut short: the text at its font fits the room as it is.
        EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()), (float) room.getWidth());
        EXPECT_GE (label->getFont().getHeight(), 9.0f) << "too small to read";

        // Glyph outlines can reach beyond the width and height measured above, so the ink is
        // checked as well.
        const auto ink = inkOf (*label);
        EXPECT_FALSE (ink.isEmpty());
        EXPECT_TRUE (label->getLocalBounds().toFloat().contains (ink))
            << ink.toString() << " in " << label->getLocalBounds().toString();
    }
}

TEST_P (SurfaceLegends, noLegendRunsIntoAnotherLegendOrAnotherControlsButton)
{
    const auto labels = legends();
    auto& surface = panel->getSurface();
    for (auto* label : labels)
    {
        SCOPED_TRACE (label->getText().toStdString());
        for (auto* other : labels)
        {
            if (other != label)
            {
                // Rectangles that only share an edge do not intersect, so legends may touch.
                EXPECT_FALSE (label->getBounds().intersects (other->getBounds())) << other->getText();
            }
        }

        // Its own button is the one it sits under, touching its last row.
        for (auto* button : surface.getButtons())
        {
            if (button->getBounds().intersects (label->getBounds()))
            {
                // A button at y 240 and 28 high has its bottom at 268, so its legend starts at 267
                // and overlaps it by one row. An overlap with a button at another height fails.
                EXPECT_EQ (button->getBottom() - 1, label->getY()) << button->getName();
            }
        }
    }
}

TEST_P (SurfaceLegends, aLegendWithRoomIsFortyWideCentredUnderItsButtonAndAsTallAsItsBox)
{
    // From the panel's layout: Sus sits alone under the sustain pedal at 704, 240, 30 x 28.
    for (auto* label : legends())
        if (label->getText() == "Sus")
        {
            // The centre is 704 + 15 = 719, so a width of 40 starts at 699.
            EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (699, 267, 40, 13));
            EXPECT_EQ (label->getFont().getHeight(), 13.0f);
            return;
        }
    FAIL() << "no Sus legend";
}

// Range leaves out its end, so the last index is size - 1. The index also gives each run a
// distinct name of letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P (EveryModel, SurfaceLegends, ::testing::Range ((size_t) 0, keyboardModels.size()),
                          [] (const ::testing::TestParamInfo<size_t>& model) {
                              return "model" + std::to_string (model.param);
                          });
