#pragma once

#include "MappingStreamDecoder.h"
#include "ports/Wire.h"

// What the controller sends when a player moves a control, from the mapping it stores (the
// last transfer it took): the keyboard, the pedals and wheels always, and in User Defined
// mode every control with a User Defined record. The unit's own reading of its memory,
// stated here apart from the program's encoder.
struct PlayedControl
{
    int controlId;
    std::vector<Wire::Bytes> messages; // in order: a note's on and off, a controller's value
};

std::vector<PlayedControl> controlMessages (const MappingStreamDecoder::Transfer& stored);
