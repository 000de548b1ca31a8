#include "model/Surface.h"
#include <gtest/gtest.h>
#include <map>
#include <tuple>

TEST (Surface, showsEveryControlOnceUnderItsLegendAndNothingThatIsNoControl)
{
    std::map<int, juce::String> shown;
    for (const auto& control : Surface::shownControls())
        EXPECT_TRUE (shown.emplace (control.controlId, control.name).second) << "twice: " << control.controlId;

    for (int id = 1; id <= 40; ++id)
    {
        // Master (23) is drawn, disabled, though it is no control of its own kind.
        const bool isControl = kindOfControl (id) != noKind || id == 23;
        EXPECT_EQ (shown.count (id), isControl ? 1u : 0u) << id;
    }

    // The names are what the panel prints; the shared button shows "1" for 25 and "2" for 24.
    const std::pair<int, const char*> named[] = { { 31, "Keys" },      { 32, "Sus" },   { 34, "Pitch" },
                                                  { 8, "Play" },       { 25, "Pan 1" }, { 24, "Pan 2" },
                                                  { 18, "Jog Wheel" }, { 21, "Fader" }, { 23, "Master" } };
    for (const auto& [id, name] : named)
        EXPECT_EQ (shown[id], name) << id;
    EXPECT_EQ (Surface::shownControls().front().controlId, ControlId::keyboard);
}

TEST (Surface, aLegendSitsCentredUnderItsButtonAndNarrowsOnlyWhereSomethingBesideItIsNear)
{
    // Bounds worked out by hand from the panel's layout: 40 x 13 centred under the button where
    // nothing is near ((59, 118) for Flip, (699, 267) for Sus, (136, 270) for Pitch); two legends
    // 31 pixels apart get 30 each; Jog ends where the jog wheel's row of buttons ends (x 140).
    const std::tuple<const char*, int, int, int, int> expected[] = {
        { "Flip", 59, 118, 40, 13 },  { "Sus", 699, 267, 40, 13 },   { "Pitch", 136, 270, 40, 13 },
        { "Stop", 143, 154, 30, 13 }, { "<Oct", 176, 203, 28, 13 },  { "ave>", 205, 203, 28, 13 },
        { "Jog", 140, 41, 36, 13 },   { "Master", 64, 276, 30, 13 },
    };
    std::map<juce::String, Surface::LegendBounds> found;
    for (const auto* placements :
         { &Surface::buttonPlacements(), &Surface::pedalPlacements(), &Surface::disabledPlacements() })
        for (const auto& p : *placements)
            found[p.legend] = Surface::legendBoundsOf (p);

    for (const auto& [legend, x, y, w, h] : expected)
    {
        ASSERT_EQ (found.count (legend), 1u) << legend;
        const auto b = found[legend];
        EXPECT_EQ (std::make_tuple (b.x, b.y, b.w, b.h), std::make_tuple (x, y, w, h)) << legend;
    }
    EXPECT_EQ (Surface::legendBoundsOf (Surface::unlabelledPlacements()[0]).w, 0) << "the keyboard has no legend";
}
