#pragma once

#include "Arguments.h"
#include <iosfwd>

// Sets the engine up as the program starts it, with the model, the mode and the file applied.
juce::Result prepareEngine (const Options& options);

// After prepareEngine: why a file of another mode than --mode names would silently win over
// it, or empty.
juce::String modeConflict (const Options& options);

// The stream, read with the same cap as a file: never more than the limit and one byte.
// False when it holds more than maxBytes.
bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes);
