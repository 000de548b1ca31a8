#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A small list-processing language for writing mappings by rule: integers, strings, symbols,
// lists, lambda and define. Safe on any input: every resource a program can use has a limit,
// and reaching one is an error that names it.
namespace Script
{
struct Cell;
using Value = std::shared_ptr<const Cell>; // nullptr: an error was raised

class Interpreter;
using Builtin = std::function<Value (Interpreter&, const std::vector<Value>& arguments)>;

// Values nested deeper than this are neither printed nor compared: both walk them recursively,
// and deeper recursion runs out of stack under the sanitizers.
inline constexpr int maxValueDepth = 1000;

struct Limits
{
    int readerDepth = 256;         // lists and quotes inside each other in the source
    int evaluationDepth = 1000;    // calls waiting for a value (tail calls do not wait)
    juce::int64 steps = 5'000'000; // evaluations, and the values built-ins walk, in one run
    // Values (strings and names by their length), frames and the lists calls work on, alive at
    // once: the worst program stays well under 256 MB resident.
    juce::int64 memoryBytes = 128 * 1024 * 1024;
    int stringBytes = 64 * 1024; // one string or name
    juce::int64 sourceBytes = 1024 * 1024;
    juce::int64 outputBytes = 1024 * 1024;
};

class Interpreter final
{
public:
    explicit Interpreter (Limits limits = {});
    ~Interpreter();

    // Reads every expression of the source, then evaluates them in turn; onValue, when given,
    // is called with each top-level value that is not unspecified, printed as write prints it
    // (strings in quotes), so that it reads back as the same value. Stops at the first error,
    // whose text the result holds.
    juce::Result run (const juce::String& source, const std::function<void (const juce::String&)>& onValue = {});
    // The same from the source's bytes, which must be UTF-8; a NUL byte among them is an error.
    juce::Result run (std::string_view utf8, const std::function<void (const juce::String&)>& onValue = {});

    // What the last run used: its steps, and the most memory it held at once (as the limits
    // count them).
    juce::int64 stepsUsed() const;
    juce::int64 peakMemoryBytes() const;

    // A function the language can call by name.
    void defineBuiltin (const juce::String& name, int minArguments, int maxArguments, Builtin function);
    // The names of the functions defined so far, in the order they were defined: a new
    // interpreter's are the language's own.
    juce::StringArray builtinNames() const;

    // Output of display and newline.
    std::function<void (const juce::String&)> onOutput;

    // For builtins: raises an error (the run stops with this text) and returns nullptr.
    Value fail (const juce::String& message);
    // For builtins: counts work (a step for each value walked); false, with an error raised,
    // past the step limit.
    bool spend (juce::int64 steps);
    juce::int64 stepsLeft() const;

    // Values builtins make and take.
    Value integer (juce::int64);
    Value string (const juce::String&);
    Value list (const std::vector<Value>&);
    Value pair (const Value& car, const Value& cdr);
    Value boolean (bool);
    Value unspecified();
    static bool isInteger (const Value&);
    static bool isString (const Value&);
    static bool isSymbol (const Value&);
    static bool isBoolean (const Value&);
    static bool isTrue (const Value&); // anything but #f
    static juce::int64 integerOf (const Value&);
    static juce::String textOf (const Value&); // a string's text or a symbol's name

    // The value as display prints it (strings bare); false, with an error raised, when it
    // would pass the output limit or the step limit, or is nested too deeply.
    bool print (const Value&, juce::String& text);
    // The same as the source would write it (strings in quotes, with their escapes).
    bool write (const Value&, juce::String& text);
    // Writes text to the output within the output limit; false, with an error raised, past it.
    bool emit (const juce::String& text);
    // The value as the source would write it, cut short, for error messages.
    juce::String describe (const Value&);
    static bool isUnspecified (const Value&);

    struct State;

private:
    bool printAs (const Value&, bool asSource, juce::String& text);
    bool emitValue (const juce::String& printed, const std::function<void (const juce::String&)>& onValue);

    std::unique_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Interpreter)
};
} // namespace Script
