#pragma once

#include "DeviceImage.h"

// What an edit of a control's type, channel or value changes, for the editor's boxes and for
// scripts alike: the control's properties in the mode's tree and, where the controller keeps
// the control in the mode, its record in the device image.
namespace ControlEdits
{
// The record the controller keeps for the control in the mode: the pedal table's for the
// pedals and wheels, the User Defined table's for the others in User Defined mode; nullptr
// where the controller keeps none (the keyboard has its header).
ControlRecord* recordToWrite (int controlId, int mode, DeviceImage& image);

void setType (juce::ValueTree control, int mode, int typeCode, DeviceImage& image);
void setChannel (juce::ValueTree control, int mode, int channel, DeviceImage& image);
void setValue (juce::ValueTree control, int mode, int value, DeviceImage& image);

// The keyboard's own boxes: the velocity curve (code 0 to 6), the octave and the
// transposition (codes 4 to 16, 8 for none).
void setCurve (juce::ValueTree keyboard, int curve, DeviceImage& image);
void setOctave (juce::ValueTree keyboard, int octaveCode, DeviceImage& image);
void setTransposition (juce::ValueTree keyboard, int transpositionCode, DeviceImage& image);

// The sustain pedal's polarity: 0 by treading, 1 by loosening.
void setSustain (juce::ValueTree pedal, int byLoosening, DeviceImage& image);

// A jog control's direction: 0 the factory's, 1 the reverse; it reaches the controller only
// in User Defined mode.
void setClockwise (juce::ValueTree control, int mode, int reversed, DeviceImage& image);

// One of the settings above, named: what the editor's boxes edit.
enum class Setting
{
    type,          // a type code
    channel,       // 1 to 16
    value,         // 0 to 127
    curve,         // 0 to 6
    octave,        // a code, 4 to 16
    transposition, // a code, 4 to 16
    sustain,       // 0 or 1
    clockwise      // 0 or 1
};

struct Edit
{
    Setting setting;
    int value;
};

// The one place an edit goes through: the image's bytes first, then the tree's property.
void set (juce::ValueTree control, int mode, Edit edit, DeviceImage& image);
} // namespace ControlEdits
