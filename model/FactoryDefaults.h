#pragma once

#include "DeviceImage.h"

// The controller's factory mapping, laid out as the device image.
namespace FactoryDefaults
{
inline constexpr std::array<juce::uint8, 5> keyboardHeader { 0x90, 0x08, 0x08, 0x00, 0xF0 };

inline constexpr std::array<ControlRecord, 4> pedalRecords { {
    { 0x0B, 0xB0, 0x40, 0x00, 0x7F, 0xF0 }, // sustain pedal, controller 64
    { 0x0B, 0xB0, 0x0B, 0x00, 0x7F, 0xF0 }, // expression pedal, controller 11
    { 0x0E, 0xE0, 0x01, 0x00, 0x00, 0x00 }, // pitch wheel
    { 0x0B, 0xB0, 0x01, 0x00, 0x00, 0x00 }, // modulation wheel, controller 1
} };

extern const std::array<ControlRecord, 25> tableA;
extern const std::array<ControlRecord, 27> tableB;

// The factory record a control's record index sends from in a host mode: table B in Ableton
// Live and the modes after User Defined, table A in the others. Null past the table's end. User
// Defined starts from table A here too, but the unit sends its own User Defined table.
const ControlRecord* modeRecord (int modeIndex, int recordIndex);

// Copies the factory header, pedal records and mode tables into the image.
void applyTo (DeviceImage& image);
} // namespace FactoryDefaults
