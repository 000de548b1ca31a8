#pragma once

#include "ControlEdits.h"
#include "DeviceImage.h"
#include <optional>

// What the editor's four property boxes show for a control in a mode: their captions, their
// entries, the entry selected (read from the device image, as the controller would take it)
// and whether the box can be edited. The editor fills its boxes from this; the command
// line's describe prints the selected entries.
namespace ControlBoxes
{
struct Box
{
    juce::String caption;
    bool editable = false;
    juce::StringArray entries;
    juce::Array<int> values; // one number per entry, where the entries stand for values
    int selected = -1;       // -1: nothing shown

    juce::String selectedText() const { return entries[selected]; }
};

struct Boxes
{
    Box type, channel, value, option;
};

// kind: the kind the surface gives the control; control: its tree in the mode's map (which a
// file may have left out: then its properties read as absent).
Boxes forControl (int mode, int controlId, int kind, const juce::ValueTree& control, const DeviceImage& image);

enum class Which
{
    type,
    channel,
    value,
    option
};

// The edit an item chosen in a box stands for: itemId counts from 1, selectedValue is the number
// the box keeps for the item. None for no item, and for the option box of a control without one.
std::optional<ControlEdits::Edit> editFor (Which box, int controlId, int itemId, int selectedValue);

// "-4" ... "+8": an octave shift or a transposition for list index 0..12.
juce::String shiftText (int index);

// Whether the control has an option box that means something (transposition, sustain or
// turning direction).
bool hasOption (int controlId);
} // namespace ControlBoxes
