#pragma once

#include "model/ControlMatch.h"
#include "ports/Wire.h"

// What a MIDI message from the controller is, and which control of a mapping sends it.
namespace MonitorMessages
{
struct Meaning
{
    juce::String kind;  // "note-on", "note-off", "cc", "program", "pitch-bend", "sysex", "other"
    int channel = 0;    // 1 to 16; 0 for a message without one
    int number = -1;    // the note, controller or program; -1 for none
    int value = -1;     // velocity, controller value, or the bend from 0 to 16383; -1 for none
    juce::String label; // the note's or controller's name as the editor lists it
};

Meaning describe (const Wire::Bytes& message);

// One line: "note-on  ch 1  64 E(4)  velocity 100".
juce::String text (const Meaning& meaning, const Wire::Bytes& message);

// Who sends this message in the mode (see ControlMatch).
ControlMatch::Senders controlsSending (const Wire::Bytes& message, int modeIndex, const DeviceImage& image);
} // namespace MonitorMessages
