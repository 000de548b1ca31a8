#pragma once

#include "ControlBoxes.h"
#include "ModeMap.h"
#include <vector>

// What a reader is shown of each control in a mode, as the editor's boxes show it: the
// command line's describe and diff print it and the printed card lays it out.
namespace ControlReadout
{
struct Control
{
    int controlId;
    juce::String name; // the surface's name for it: "Flip", "Pan 1", "Keys"
    ControlBoxes::Boxes boxes;

    // The boxes a reader needs: type, channel and value always, the option box where the
    // control has one.
    juce::Array<const ControlBoxes::Box*> boxesToShow() const;
};

// A box with nothing selected shows nothing: read as "-".
juce::String shownText (const ControlBoxes::Box& box);

// Whether the control is one of the User Defined table a setup keeps beside the mode it
// selects: not the keyboard, pedals and wheels, which every mode shares.
bool isInUserDefinedTable (int controlId);

// Every control the surface shows, in its order, as the map sends it in that mode.
std::vector<Control> controlsOf (int mode, const ModeMap& map, const DeviceImage& image);

// The User Defined table a setup keeps beside the mode it selects, as User Defined shows it.
std::vector<Control> userDefinedTableOf (const juce::ValueTree& userDefinedMap, const DeviceImage& image);
} // namespace ControlReadout
