#pragma once

#include "Arguments.h"
#include <iosfwd>

class Corvex;

// Sets the engine up as the program starts it, with the model, the mode and the file applied.
// A file that cannot be loaded fails with which file and why ("PATH: reason").
juce::Result prepareEngine (Corvex& engine, const Options& options);

// The model send or upgrade works with on this port: the one its name names (a unit listens to its
// own product only), else --model's, a setup's or the default. A --model or a setup that names
// another model than the port gives, in conflict, why.
int productForPort (const Options& options, const juce::String& portName, juce::String& conflict);

// The model's name by its product id ("Tevrak 8"); the first model's for an id the line lacks.
juce::String modelNameOf (int productId);

// The engine made ready for the unit on the port: prepareEngine with the model the port names,
// which a contrary --model or setup may not override. 0, with those options in onPort, or the
// exit code of the refusal, which the reporter has said.
int prepareEngineForPort (const Options& options, const juce::String& portName, CommandIo& io, Options& onPort);

// For a setup file (options.file): the options with the file's model and mode, as it carries
// them; a --model or --mode that names others gives, in conflict, why. Other files, and a
// setup that does not read (its load then says why), leave the options as they are.
Options withSetupChoices (const Options& options, juce::String& conflict);

// After prepareEngine: why a file of another mode than --mode names would silently win over
// it, or empty.
juce::String modeConflict (const Corvex& engine, const Options& options);

// The stream, read with the same cap as a file: never more than the limit and one byte.
// False when it holds more than maxBytes.
bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes);
