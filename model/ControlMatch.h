#pragma once

#include "DeviceImage.h"
#include <vector>

// Which control of the panel sends a MIDI message in a mode, what a control sends, and how a
// person reads either: one answer for veltro-cli's monitor, the editor's listening and the
// surface's tooltips alike.
namespace ControlMatch
{
using Message = std::vector<juce::uint8>;

// The record a control sends from in a mode: the pedals' and wheels' own records in every
// mode, the User Defined table in User Defined mode, and the factory table the unit keeps
// for the other modes (the unit stores no other table). Null for the keyboard, and for a
// control the mode's table has no record for.
const ControlRecord* recordSentFrom (int controlId, int modeIndex, const DeviceImage& image);

// Who sends a message: the controls whose record makes the unit send it, in the panel's
// order (two or more: the message does not tell them apart), and whether a key sends it too
// (a note on the keyboard's channel). A note only a key sends names the keyboard alone: a
// person touching a button wants the button, not the keys.
struct Senders
{
    juce::Array<int> controls;
    bool orAKey = false;

    // Whether the control is among those that send it, the keyboard included.
    bool includes (int controlId) const
    {
        return controls.contains (controlId) || (orAKey && controlId == ControlId::keyboard);
    }
};

Senders controlsSending (const Message& message, int modeIndex, const DeviceImage& image);

// A control's name as the panel shows it: "Flip", "Pan 1", "Keys", "Jog Wheel".
juce::String nameOf (int controlId);

// The senders as a person reads them: "Sus", "Pitch or Fader", "Flip (or a key)"; empty when
// nobody sends the message.
juce::String namesOf (const Senders& senders);

// The message as the editor's line shows it, after the controls that send it ("no control"
// when none does): "Sus  cc 64 Hold Pedal #1*(GM)  value 127  ch 1".
juce::String describe (const Message& message, const Senders& senders);

// What a control sends now in a mode, as the line names a message: "note 50 D(3), channel 1";
// for the keyboard its channel and shifts.
juce::String whatItSends (int controlId, int modeIndex, const DeviceImage& image);

// A control named with its id and what it sends now: "Flip (1): note 50 D(3), channel 1". The
// surface's tooltips and the line after a click say this.
juce::String summaryOf (int controlId, int modeIndex, const DeviceImage& image);
} // namespace ControlMatch
