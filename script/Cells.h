#pragma once

// The interpreter's own view of its values; callers see only Script.h.

#include "Script.h"
#include <atomic>
#include <string>
#include <unordered_map>

namespace Script
{
enum class Kind
{
    empty, // the empty list
    integer,
    string,
    symbol,
    boolean,
    pair,
    closure,
    builtin,
    unspecified
};

struct Environment;
using EnvironmentPtr = std::shared_ptr<Environment>;

struct BuiltinEntry
{
    std::string name;
    int minArguments = 0, maxArguments = 0; // maxArguments < 0: any number
    Builtin function;
};

// Values alive in the process; the cell limit counts those a run made.
extern std::atomic<juce::int64> liveCells;

struct Cell
{
    explicit Cell (Kind k) : kind (k) { ++liveCells; }
    ~Cell();

    Kind kind;
    juce::int64 number = 0; // integer; boolean (0 or 1)
    std::string text;       // string bytes (UTF-8); symbol name; closure name
    Value car, cdr;         // pair; closure: parameters and body
    EnvironmentPtr environment;
    const BuiltinEntry* builtin = nullptr;

    Cell (const Cell&) = delete;
    Cell& operator= (const Cell&) = delete;
};

// One frame of bindings. The global frame is large and looked up often: it keeps a map.
struct Environment
{
    explicit Environment (EnvironmentPtr outer) : parent (std::move (outer)) { ++liveCells; }
    ~Environment();

    EnvironmentPtr parent;
    std::vector<std::pair<const Cell*, Value>> bindings;
    std::unordered_map<const Cell*, Value> globals;
    bool isGlobal = false;
    juce::int64 counted = 0; // bindings counted as live cells

    Value* find (const Cell* symbol);
    void define (const Cell* symbol, Value value);
};

// A source position, for the reader's errors and for naming the expression that failed.
struct Position
{
    int line = 1, column = 1;
    juce::String describe() const { return "line " + juce::String (line) + ", column " + juce::String (column); }
};

struct Interpreter::State
{
    explicit State (Limits l) : limits (l) {}

    Limits limits;
    juce::int64 steps = 0;
    juce::int64 cellsAtStart = 0;
    juce::int64 outputBytes = 0;
    juce::String error;

    std::unordered_map<std::string, Value> symbols;
    std::vector<std::unique_ptr<BuiltinEntry>> builtins;
    EnvironmentPtr global;
    Value empty, truth, falsehood, nothing;
    // The special forms, by their interned symbols.
    const Cell *quote = nullptr, *define = nullptr, *lambda = nullptr, *ifForm = nullptr, *begin = nullptr,
               *let = nullptr, *set = nullptr;

    Value intern (const std::string& name);
    bool cellsExhausted() const { return liveCells.load() - cellsAtStart > limits.cells; }
};

// Reads every expression of the source; on an error, returns false with the message.
bool readAll (Interpreter::State&, const std::string& source, std::vector<Value>& expressions,
              std::vector<Position>& positions, juce::String& error);

// The built-in functions of the language.
void defineCoreBuiltins (Interpreter&);

// Printing and comparing, bounded in depth.
bool printValue (const Value&, bool asSource, std::string& out, size_t limit, int depth = 0);
bool equalValues (const Value&, const Value&, int depth, bool& tooDeep);

// Only #f is false.
inline bool isTrue (const Value& v) { return ! (v->kind == Kind::boolean && v->number == 0); }

// A proper list's elements; false for an improper one.
bool listElements (const Value& list, std::vector<Value>& out);
} // namespace Script
