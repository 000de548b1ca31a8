#pragma once

#include "Arguments.h"
#include <iosfwd>

class Corvex;

// Sets the engine up as the program starts it, with the model, the mode and the file applied.
// A file that cannot be loaded fails with which file and why ("PATH: reason").
juce::Result prepareEngine (Corvex& engine, const Options& options);

// The model send or upgrade works with on this port: the one its name names (a unit listens to its
// own product only), else --model's or the default. A --model that names another model than
// the port gives, in conflict, why.
int productForPort (const Options& options, const juce::String& portName, juce::String& conflict);

// After prepareEngine: why a file of another mode than --mode names would silently win over
// it, or empty.
juce::String modeConflict (const Corvex& engine, const Options& options);

// The stream, read with the same cap as a file: never more than the limit and one byte.
// False when it holds more than maxBytes.
bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes);
