#pragma once

#include "ports/Wire.h"
#include "script/Script.h"
#include <ostream>

class Corvex;

// Every message sending the engine's mapping puts on the port, as veltro-cli dump prints
// them: the real send path into an emulated unit.
juce::Result dumpCurrentMapping (const Corvex& engine, std::vector<Wire::Bytes>& messages);

// Runs a script against the mapping engine (as dump starts it: the factory mapping unless
// the script loads one). What it displays goes to out; with printValues, the value of each
// top-level expression too, one a line; the files it saves are not told. The result holds
// the first error. The source is UTF-8 bytes; the limits are the language's own unless given.
juce::Result runScript (Corvex& engine, std::string_view source, bool printValues, std::ostream& out,
                        const Script::Limits& limits = {});

// The same, with what the script displays, each value it gives and each file its save wrote
// (with the mode the file holds, and whether it is a setup) told apart.
using ScriptOutput = std::function<void (const juce::String&)>;
using ScriptSaved = std::function<void (const juce::File&, int mode, bool setup)>;
// A save never writes over programFile, the program being run.
juce::Result runScript (Corvex& engine, std::string_view source, bool printValues, const ScriptOutput& onOutput,
                        const ScriptOutput& onValue, const ScriptSaved& onSaved, const Script::Limits& limits = {},
                        const juce::File& programFile = {});

// The limits veltro-cli script runs its program within: the language's own, unless a caller
// that runs many programs (a fuzzer) lowers them first.
Script::Limits& scriptCommandLimits();

// A failed run's error for script --json: {"code": 1, "kind": "syntax", "evaluation" or
// "input", "message", "line", "column"}, the position as the interpreter gave it (null when
// it gave none) and the message without it.
juce::var typedScriptError (const juce::String& interpreterMessage);

// A size as the manual writes it: "1 MiB", "64 KiB", "100 bytes".
juce::String byteSize (juce::int64 bytes);

// The text with the language's facts filled in, as the interpreter has them: {scriptFunctions}
// (its built-in functions), {readerDepth}, {evaluationDepth}, {steps}, {memoryBytes},
// {stringBytes}, {sourceAndOutputBytes} and {valueDepth}.
juce::String withScriptFacts (const juce::String& text);
