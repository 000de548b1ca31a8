#pragma once

#include <juce_core/juce_core.h>

class Reporter;

// Reports what every control of the engine's current map sends, as the editor's boxes show
// it, one line per control in surface order (or one JSON object); for describe.
void describeCurrentMapping (const juce::File& file, Reporter& reporter);
