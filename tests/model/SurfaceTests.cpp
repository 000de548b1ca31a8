#include "model/Surface.h"
#include <gtest/gtest.h>
#include <map>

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
