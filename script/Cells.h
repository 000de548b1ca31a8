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

// Bytes one interpreter's values, frames and working lists hold: each counts itself in and out
// (estimates of the heap each takes, allocator's share included); the memory limit counts what
// a run added. Interpreters never share one, whatever thread runs them. A value handed out may
// outlive its interpreter: the budget goes with the last of them.
class MemoryBudget final
{
public:
    // The budget of a new interpreter, which holds it until it ends.
    static MemoryBudget& forNewInterpreter() { return *new MemoryBudget(); }
    void interpreterEnded() noexcept { remove (interpretersShare); }

    void add (juce::int64 bytes) noexcept { live.fetch_add (bytes, std::memory_order_relaxed); }
    void remove (juce::int64 bytes) noexcept
    {
        if (live.fetch_sub (bytes, std::memory_order_acq_rel) == bytes)
            delete this;
    }
    juce::int64 held() const noexcept { return live.load (std::memory_order_relaxed) - interpretersShare; }

private:
    MemoryBudget() = default;
    ~MemoryBudget() = default;

    // The interpreter's own share keeps the budget while it lives, whatever its values do.
    static constexpr juce::int64 interpretersShare = 1;
    // Atomic, as a value handed to another thread may be let go there.
    std::atomic<juce::int64> live { interpretersShare };

    JUCE_DECLARE_NON_COPYABLE (MemoryBudget)
};

// What each value and frame gives to knowing its budget.
inline constexpr size_t budgetBytes = sizeof (MemoryBudget*);

struct Cell
{
    Cell (MemoryBudget& memory, Kind k, std::string bytes = {}) : budget (memory), kind (k), text (std::move (bytes))
    {
        budget.add (size());
    }
    ~Cell();

    MemoryBudget& budget;
    const Kind kind;
    juce::int64 number = 0; // integer; boolean (0 or 1)
    const std::string text; // string bytes (UTF-8); symbol name: counted, so never changed
    Value car, cdr;         // pair; closure: parameters and body
    EnvironmentPtr environment;
    const BuiltinEntry* builtin = nullptr;
    const Cell* name = nullptr; // closure: its name, an interned symbol shared by every copy

    // With the count the shared pointers keep beside it, and the allocator's share.
    // The reference to the budget is the interpreter's, not the program's: left out, the limits
    // count a program's values as they always have.
    static constexpr juce::int64 bytesWithoutText() { return (juce::int64) (sizeof (Cell) - budgetBytes) + 32; }
    juce::int64 size() const { return bytesWithoutText() + (juce::int64) text.capacity(); }

    Cell (const Cell&) = delete;
    Cell& operator= (const Cell&) = delete;
};

// One frame of bindings. A large frame (the global one, a let or call with many names) keeps
// an index, so that defining and looking up stay quick however many names it holds.
struct Environment
{
    Environment (MemoryBudget& memory, EnvironmentPtr outer) : budget (memory), parent (std::move (outer))
    {
        budget.add (frameBytes());
    }
    ~Environment();

    MemoryBudget& budget;

    static constexpr juce::int64 frameBytes() { return (juce::int64) (sizeof (Environment) - budgetBytes) + 32; }
    static constexpr juce::int64 bindingBytes = 96; // the list's entry with its spare room, and the index's

    EnvironmentPtr parent;
    std::vector<std::pair<const Cell*, Value>> bindings;
    std::unordered_map<const Cell*, size_t> index; // positions in bindings, once there are many

    Value* find (const Cell* symbol, juce::int64& outerFrames); // and how many frames out it was
    void define (const Cell* symbol, Value value);
    void reserve (size_t count); // room for this many bindings

    // A few names are quicker found by looking at each than through an index.
    static constexpr size_t indexedFrom = 16;

private:
    Value* findHere (const Cell* symbol);
};

// Counts a working list (a call's arguments, a form's parts) as held memory while it lives.
class HeldBytes final
{
public:
    template <typename Item>
    HeldBytes (MemoryBudget& memory, const std::vector<Item>& items)
        : budget (memory), bytes ((juce::int64) (items.capacity() * sizeof (Item)))
    {
        budget.add (bytes);
    }
    ~HeldBytes() { budget.remove (bytes); }

private:
    MemoryBudget& budget;
    const juce::int64 bytes;

    JUCE_DECLARE_NON_COPYABLE (HeldBytes)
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
    // The values and frames the state holds, let go after this, still count themselves out.
    ~State() { memory.interpreterEnded(); }

    MemoryBudget& memory = MemoryBudget::forNewInterpreter();
    Limits limits;
    juce::int64 steps = 0;
    juce::int64 bytesAtStart = 0, peakBytes = 0;
    juce::int64 outputBytes = 0;
    juce::String error;

    std::unordered_map<std::string, Value> symbols;
    std::vector<std::unique_ptr<BuiltinEntry>> builtins;
    EnvironmentPtr global;
    // Frames closures were made in: a closure kept in its own frame is a circle that only
    // the interpreter's end breaks. Expired ones are dropped as the list grows.
    std::vector<std::weak_ptr<Environment>> capturedFrames;
    size_t capturedFramesAfterSweep = 0;
    Value empty, truth, falsehood, nothing;
    // The special forms, by their interned symbols.
    const Cell *quote = nullptr, *define = nullptr, *lambda = nullptr, *ifForm = nullptr, *begin = nullptr,
               *let = nullptr, *set = nullptr;

    // Where each list of the source starts, so that a failing call is named by its place.
    std::unordered_map<const Cell*, Position> listPositions;
    // As an error unwinds: the innermost list that failed with the function it is in (empty
    // at the top level), then the first few calls that waited on it.
    struct Failure
    {
        bool placed = false;
        Position at;
        juce::String in;
        juce::StringArray waiting;
        int moreWaiting = 0;
    } failure;
    static constexpr int waitingCallsShown = 3;
    // The error as a person reads it: where, what, and the calls around it.
    juce::String failureText (Position expression) const;

    Value intern (const std::string& name);

    bool outOfMemory (juce::int64 about = 0); // were about more bytes held; notes the peak held
    bool spend (juce::int64 work) { return (steps += work) <= limits.steps; }
    juce::String stepLimitReached() const;
    juce::String memoryLimitReached() const;
    juce::String outputLimitReached() const;
};

// Reads every expression of the source; on an error, returns false with the message.
bool readAll (Interpreter::State&, std::string_view source, std::vector<Value>& expressions,
              std::vector<Position>& positions, juce::String& error);

// The built-in functions of the language.
void defineCoreBuiltins (Interpreter&);

// Printing and comparing, bounded in depth and in work: each pair visited takes one of
// stepsLeft.
enum class Walk
{
    done,
    tooLong, // printing only: past the byte limit
    tooDeep,
    outOfSteps
};
Walk printValue (const Value&, bool asSource, std::string& out, size_t limit, juce::int64& stepsLeft, int depth = 0);
Walk equalValues (const Value&, const Value&, bool& same, juce::int64& stepsLeft, int depth = 0);

// Only #f is false.
inline bool isTrue (const Value& v) { return ! (v->kind == Kind::boolean && v->number == 0); }

// A list of the values from..to, in order.
Value makeList (const Interpreter::State&, const Value* from, const Value* to);

// A proper list's elements; false for an improper one.
bool listElements (const Value& list, std::vector<Value>& out);
} // namespace Script
