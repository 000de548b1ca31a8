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
} // namespace ControlEdits
