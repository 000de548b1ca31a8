#pragma once

#include "MappingSchema.h"
#include <array>
#include <utility>
#include <vector>

// The controller's top panel as the editor draws it: where each control's button sits and
// the legend printed under it.
namespace Surface
{
// Around the controls, in the editor panel's coordinates (the controls' own start
// surfaceTop rows below its top): the frame, frameMargin in from each side, and the outline
// of the keyboard's body.
inline constexpr int surfaceTop = 44;
inline constexpr float frameMargin = 26.0f, frameY = 50.0f, frameHeight = 286.0f, frameCorner = 15.0f;
inline constexpr std::array<std::pair<float, float>, 6> bodyOutline { {
    { 242.0f, 219.0f },
    { 242.0f, 88.0f },
    { 947.0f, 88.0f },
    { 947.0f, 330.0f },
    { 138.0f, 330.0f },
    { 138.0f, 219.0f },
} };

struct Placement
{
    int controlId;
    const char* legend; // null: none
    int x, y, w, h;
};

// The one button that stands for control 24 or 25, whichever its state picks.
inline constexpr int sharedButtonId = -24;

// Buttons of the button kind, in the order their legends are created.
const std::vector<Placement>& buttonPlacements();
const std::vector<Placement>& pedalPlacements();
// Three buttons without a control, drawn disabled.
const std::vector<Placement>& disabledPlacements();
// The keyboard and the controls without a legend (17, the jog wheel 18 and the fader 21).
const std::vector<Placement>& unlabelledPlacements();

// Where a placement's legend goes: centred under its button (the button's last row and 13
// rows more), 40 wide unless something beside it on the same rows is nearer: another legend
// (the two share the room between them, a pixel apart) or another control (the legend ends
// where it begins). Empty bounds for no legend.
struct LegendBounds
{
    int x, y, w, h;
};
LegendBounds legendBoundsOf (const Placement&);

// The kind the surface gives a control: the Master button counts as a button, and the
// disabled buttons without a control get none (-1).
int kindOf (int controlId);

// A control the surface shows, with the name a reader knows it by: its legend ("Play",
// "Sus", the shared button as "Pan 1" and "Pan 2"), or for the unlabelled ones "Keys",
// "Button 17", "Jog Wheel" and "Fader".
struct ShownControl
{
    int controlId;
    juce::String name;
};

// Every control the surface shows, in the order the surface creates their buttons.
std::vector<ShownControl> shownControls();

// Whether a user can select the control on the surface and so set it: every control shown but
// the Master button, which is drawn disabled. The controls not shown (22, 26 to 30) neither.
bool isSelectable (int controlId);
} // namespace Surface
