#pragma once

#include "ports/MidiPorts.h"
#include "MappingMessages.h"

class Corvex;

// Streams the device image to a named output port, paced so the controller keeps up.
namespace MappingTransmission
{
// Pauses of the transfer: after the opening pair, and after every second message of the stream.
inline constexpr int openingPauseMs = 2;
inline constexpr int pacingPauseMs = 1;
inline constexpr int messagesPerPause = 2;

juce::Result send (MidiPortSystem& ports, const juce::String& portName, int productId, int modeIndex,
                   const DeviceImage& image);

// Makes the engine's sendMapping send through these ports.
void installInEngine (Corvex& engine, MidiPortSystem& ports);

// Makes the engine's sendMapping send through the process's port set as it is at each send:
// the program's.
void installInEngine (Corvex& engine);
} // namespace MappingTransmission
