// Any bytes as a program of the script language: every run ends, with a value or an error.

#include "script/Script.h"
#include "base/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    if (! isValidUtf8 (text, size))
        return 0;
    Script::Limits limits;
    limits.steps = 20000; // enough for loops and recursion, few enough for many runs a second
    limits.cells = 50000;
    Script::Interpreter interpreter (limits);
    juce::String out;
    interpreter.onOutput = [&out] (const juce::String& t) { out << t; };
    (void) interpreter.run (juce::String::fromUTF8 (text, (int) size), [&out] (const juce::String& v) { out << v; });
    return 0;
}
