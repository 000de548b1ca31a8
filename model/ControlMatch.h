#pragma once

#include "DeviceImage.h"
#include <vector>

// Which control of the panel sends a MIDI message in a mode, and how a person reads that
// message: one answer for veltro-cli's monitor and the editor's listening alike.
namespace ControlMatch
{
using Message = std::vector<juce::uint8>;

// The record a control sends from in a mode: the pedals' and wheels' own records in every
// mode, the User Defined table in User Defined mode, and the factory table the unit keeps
// for the other modes (the unit stores no other table). Null for the keyboard, and for a
// control the mode's table has no record for.
const ControlRecord* recordSentFrom (int controlId, int modeIndex, const DeviceImage& image);

// The controls whose record makes the unit send this message, in the panel's order; the
// keyboard for notes on its channel that no other control sends. Two or more: the message
// does not tell them apart.
juce::Array<int> controlsSending (const Message& message, int modeIndex, const DeviceImage& image);

// The message as the editor's line shows it, after the controls that send it ("Pitch or
// Fader"; "no control" when none does): "Sus  cc 64 Hold Pedal #1*(GM)  value 127  ch 1".
juce::String describe (const Message& message, const juce::Array<int>& controls);
} // namespace ControlMatch
