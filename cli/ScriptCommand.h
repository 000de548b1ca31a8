#pragma once

#include "ports/Wire.h"
#include "script/Script.h"
#include <ostream>

// Loads a mapping file into the engine as the editor's Load does; a failure says which file
// and why ("PATH: reason").
juce::Result loadMappingExplained (const juce::File& file);

// Every message sending the engine's mapping puts on the port, as veltro-cli dump prints
// them: the real send path into an emulated unit.
juce::Result dumpCurrentMapping (std::vector<Wire::Bytes>& messages);

// Runs a script against the mapping engine (as dump starts it: the factory mapping unless
// the script loads one). What it displays goes to out; with printValues, the value of each
// top-level expression too, one a line. The result holds the first error. The source is
// UTF-8 bytes; the limits are the language's own unless given.
juce::Result runScript (std::string_view source, bool printValues, std::ostream& out,
                        const Script::Limits& limits = {});
