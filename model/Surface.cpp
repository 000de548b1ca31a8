/*
 * Holds the panel's layout as four fixed tables and works out the rest from them. legendBoundsOf()
 * measures one placement against the entries of all four tables, so moving or adding a control can
 * narrow its neighbours' legends. shownControls() turns the tables into a list of real control ids
 * and names, and isSelectable() answers from that list.
 */
#include "Surface.h"

namespace Surface
{
const std::vector<Placement>& buttonPlacements()
{
    // Built at the first call and kept to the end of the run, so references to entries stay good
    // and legendBoundsOf() can tell an entry by its address.
    static const std::vector<Placement> placements {
        { 1, "Flip", 67, 94, 25, 25 },
        { 2, "R", 177, 54, 25, 25 },
        { 3, "W", 208, 54, 25, 25 },
        { 4, "<<", 146, 92, 25, 25 },
        { 5, ">>", 177, 92, 25, 25 },
        { 6, "Loop", 208, 92, 25, 25 },
        { 7, "Stop", 146, 130, 25, 25 },
        { 8, "Play", 177, 130, 25, 25 },
        { 9, "Rec", 208, 130, 25, 25 },
        { 10, "1<", 36, 135, 25, 25 },
        { 11, "REC", 67, 135, 25, 25 },
        { 12, ">1", 36, 173, 25, 25 },
        { 13, "SOLO", 67, 173, 25, 25 },
        { 14, "<<8", 36, 214, 25, 25 },
        { 15, "MUTE", 67, 214, 25, 25 },
        { 16, "8>>", 36, 252, 25, 25 },
        { 19, "Prog", 208, 17, 25, 25 },
        { 20, "Jog", 146, 17, 25, 25 },
        { ControlId::master, "Master", 67, 252, 25, 25 },
        { sharedButtonId, "Pan", 146, 54, 25, 25 },
    };
    return placements;
}

const std::vector<Placement>& pedalPlacements()
{
    static const std::vector<Placement> placements {
        { ControlId::sustainPedal, "Sus", 704, 240, 30, 28 },
        { ControlId::expressionPedal, "Expr", 818, 240, 30, 28 },
        { ControlId::pitchWheel, "Pitch", 147, 222, 19, 49 },
        { ControlId::modulationWheel, "Mod", 212, 222, 19, 49 },
    };
    return placements;
}

const std::vector<Placement>& disabledPlacements()
{
    static const std::vector<Placement> placements {
        { 41, "Tran", 146, 179, 25, 25 },
        { 42, "<Oct", 178, 179, 25, 25 },
        { 43, "ave>", 207, 179, 25, 25 },
    };
    return placements;
}

const std::vector<Placement>& unlabelledPlacements()
{
    // The keyboard must stay first: shownControls() takes entry 0 as "Keys".
    static const std::vector<Placement> placements {
        { ControlId::keyboard, nullptr, 257, 59, 675, 174 },
        { 17, nullptr, 64, 51, 76, 37 },
        { ControlId::jogWheel, nullptr, 64, 13, 76, 39 },
        { ControlId::fader, nullptr, 108, 102, 18, 175 },
    };
    return placements;
}

LegendBounds legendBoundsOf (const Placement& placement)
{
    if (placement.legend == nullptr)
        return { 0, 0, 0, 0 };

    constexpr int height = 13, widest = 40;
    // Whole pixels, rounded down: Play, at x 177 and 25 wide, has its centre at 379 / 2 = 189.
    const auto centreOf = [] (const Placement& p) { return (p.x + p.x + p.w) / 2; };
    const auto topOf = [] (const Placement& p) { return p.y + p.h - 1; };
    const int centre = centreOf (placement), top = topOf (placement);

    // Half the width, so that every limit narrows both sides alike and the legend stays centred.
    int half = widest / 2;
    for (const auto* placements :
         { &buttonPlacements(), &pedalPlacements(), &disabledPlacements(), &unlabelledPlacements() })
        for (const auto& other : *placements)
        {
            if (&other == &placement)
                continue;
            // A legend on the same rows: the two share the room between them.
            if (other.legend != nullptr && std::abs (topOf (other) - top) < height)
                if (const int apart = std::abs (centreOf (other) - centre); apart > 0)
                    half = juce::jmin (half, (apart - 1) / 2);
            // Another control beside it: the legend ends where that control begins.
            if (other.y < top + height && top < other.y + other.h)
            {
                // The Jog button's centre is 158 and the jog wheel beside it ends at 64 + 76 =
                // 140, which leaves 18 a side. A control lying across the centre sets no limit.
                if (other.x + other.w <= centre)
                    half = juce::jmin (half, centre - (other.x + other.w));
                else if (other.x >= centre)
                    half = juce::jmin (half, other.x - centre);
            }
        }

    return { centre - half, top, 2 * half, height };
}

int kindOf (int id)
{
    // Returned before the rule below can make a button of the disabled ids 41 to 43.
    if (id > 40)
        return -1;
    const auto kind = kindOfControl (id);
    return kind == noKind ? (int) button : (int) kind;
}

std::vector<ShownControl> shownControls()
{
    const auto& keys = unlabelledPlacements()[0];
    std::vector<ShownControl> shown { { keys.controlId, "Keys" } };
    for (const auto& p : pedalPlacements())
        shown.push_back ({ p.controlId, p.legend });
    for (const auto& p : buttonPlacements())
    {
        // The shared button's own id, -24, never enters the list; the two controls it stands for
        // do.
        if (p.controlId != sharedButtonId)
        {
            shown.push_back ({ p.controlId, p.legend });
            continue;
        }
        // The shared button shows "1" for control 25 and "2" for control 24.
        shown.push_back ({ ControlId::sharedTransportOff, juce::String (p.legend) + " 1" });
        shown.push_back ({ ControlId::sharedTransportOn, juce::String (p.legend) + " 2" });
    }
    shown.push_back ({ 17, "Button 17" });
    shown.push_back ({ ControlId::jogWheel, "Jog Wheel" });
    shown.push_back ({ ControlId::fader, "Fader" });
    return shown;
}

bool isSelectable (int controlId)
{
    // Refused first, because the list below holds the Master button too.
    if (controlId == ControlId::master)
        return false;
    for (const auto& control : shownControls())
        if (control.controlId == controlId)
            return true;
    return false;
}
} // namespace Surface
