#pragma once

#include "ScriptCommand.h"

// The functions a script sets and reads the mapping with, with the editor's box rules: model,
// mode, set-control!, control, set-keyboard!, keyboard, set-sustain!, sustain, set-clockwise!,
// clockwise, controls, load, save and dump. A save never writes over programFile.
// They work on the engine, which outlives the interpreter.
void defineMappingFunctions (Script::Interpreter& in, Corvex& engine, const ScriptSaved& onSaved,
                             const juce::File& programFile);
