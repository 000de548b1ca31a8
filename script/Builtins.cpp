#include "Cells.h"

namespace Script
{
namespace
{
using Args = std::vector<Value>;

// Reports the first argument that is not an integer and returns false; the caller must then return
// null without reading any number.
bool integersOnly (Interpreter& in, const char* name, const Args& args)
{
    for (const auto& a : args)
        if (a->kind != Kind::integer)
            return in.fail (juce::String (name) + ": not an integer: " + in.describe (a)), false;
    return true;
}

Value overflow (Interpreter& in, const char* name) { return in.fail (juce::String (name) + ": integer overflow"); }

// + and *: any number of integers.
template <bool (*combine) (juce::int64, juce::int64, juce::int64*)>
Builtin fold (const char* name, juce::int64 start)
{
    return [name, start] (Interpreter& in, const Args& args) -> Value {
        if (! integersOnly (in, name, args))
            return {};
        // The start value is also the answer for no arguments: (+) gives 0 and (*) gives 1.
        juce::int64 total = start;
        // combine stores its result in total and returns true when that result does not fit 64
        // bits, so a wrapped total is never returned.
        for (const auto& a : args)
            if (combine (total, a->number, &total))
                return overflow (in, name);
        return in.integer (total);
    };
}

bool add (juce::int64 a, juce::int64 b, juce::int64* r) { return __builtin_add_overflow (a, b, r); }
bool multiply (juce::int64 a, juce::int64 b, juce::int64* r) { return __builtin_mul_overflow (a, b, r); }

Value subtract (Interpreter& in, const Args& args)
{
    if (! integersOnly (in, "-", args))
        return {};
    // A lone argument is negated by subtracting it from 0, so (- 5) gives -5. With more, the first
    // is the start: (- 10 3 2) goes 10, 7, 5. Negating the smallest integer is caught as overflow.
    juce::int64 total = args.size() == 1 ? 0 : args[0]->number;
    for (size_t i = args.size() == 1 ? 0 : 1; i < args.size(); ++i)
        if (__builtin_sub_overflow (total, args[i]->number, &total))
            return overflow (in, "-");
    return in.integer (total);
}

Value divide (Interpreter& in, const Args& args)
{
    if (! integersOnly (in, "/", args))
        return {};
    // Works from left to right and drops the remainder at each step: (/ 20 3 2) goes 20, 6, 3.
    juce::int64 total = args[0]->number;
    for (size_t i = 1; i < args.size(); ++i)
    {
        const auto d = args[i]->number;
        if (d == 0)
            return in.fail ("/: division by zero");
        // The one quotient that does not fit: the smallest integer has no positive counterpart,
        // and dividing it by -1 is undefined in C++.
        if (d == -1 && total == std::numeric_limits<juce::int64>::min())
            return overflow (in, "/");
        total /= d; // towards zero
    }
    return in.integer (total);
}

// = < > <= >=: each integer against the next.
template <typename Compare>
Builtin comparison (const char* name, Compare compare)
{
    return [name, compare] (Interpreter& in, const Args& args) -> Value {
        // All arguments are checked before any is compared, so a wrong kind at the end is an error
        // even where an earlier pair already settles the answer. A single integer has no neighbour
        // to fail against and gives true.
        if (! integersOnly (in, name, args))
            return {};
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (! compare (args[i]->number, args[i + 1]->number))
                return in.boolean (false);
        return in.boolean (true);
    };
}

// Hands back the same value when it is a pair, and null after reporting the error otherwise, so
// callers test for null before reading car or cdr.
Value pairOnly (Interpreter& in, const char* name, const Value& v)
{
    return v->kind == Kind::pair ? v : in.fail (juce::String (name) + ": not a pair: " + in.describe (v));
}
} // namespace

void defineCoreBuiltins (Interpreter& in)
{
    in.defineBuiltin ("+", 0, -1, fold<add> ("+", 0));
    in.defineBuiltin ("-", 1, -1, subtract);
    in.defineBuiltin ("*", 0, -1, fold<multiply> ("*", 1));
    in.defineBuiltin ("/", 2, -1, divide);
    in.defineBuiltin ("=", 1, -1, comparison ("=", [] (auto a, auto b) { return a == b; }));
    in.defineBuiltin ("<", 1, -1, comparison ("<", [] (auto a, auto b) { return a < b; }));
    in.defineBuiltin (">", 1, -1, comparison (">", [] (auto a, auto b) { return a > b; }));
    in.defineBuiltin ("<=", 1, -1, comparison ("<=", [] (auto a, auto b) { return a <= b; }));
    in.defineBuiltin (">=", 1, -1, comparison (">=", [] (auto a, auto b) { return a >= b; }));

    in.defineBuiltin ("cons", 2, 2,
                      [] (Interpreter& interpreter, const Args& a) -> Value { return interpreter.pair (a[0], a[1]); });
    in.defineBuiltin ("car", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        const auto p = pairOnly (i, "car", a[0]);
        return p != nullptr ? p->car : nullptr;
    });
    in.defineBuiltin ("cdr", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        const auto p = pairOnly (i, "cdr", a[0]);
        return p != nullptr ? p->cdr : nullptr;
    });
    in.defineBuiltin ("list", 0, -1, [] (Interpreter& i, const Args& a) { return i.list (a); });
    in.defineBuiltin ("null?", 1, 1,
                      [] (Interpreter& i, const Args& a) { return i.boolean (a[0]->kind == Kind::empty); });
    in.defineBuiltin ("pair?", 1, 1,
                      [] (Interpreter& i, const Args& a) { return i.boolean (a[0]->kind == Kind::pair); });
    in.defineBuiltin ("length", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        juce::int64 n = 0;
        auto at = a[0];
        for (; at->kind == Kind::pair; at = at->cdr)
            if (++n % 4096 == 0 && ! i.spend (4096)) // in runs, so that a long list stops early
                return {};
        if (! i.spend (n % 4096))
            return {};
        return at->kind == Kind::empty ? i.integer (n) : i.fail ("length: not a proper list: " + i.describe (a[0]));
    });

    in.defineBuiltin ("not", 1, 1, [] (Interpreter& i, const Args& a) { return i.boolean (! isTrue (a[0])); });
    in.defineBuiltin ("eq?", 2, 2, [] (Interpreter& i, const Args& a) {
        const auto& x = a[0];
        const auto& y = a[1];
        const bool atomsAlike = x->kind == y->kind
                                && (x->kind == Kind::integer || x->kind == Kind::boolean || x->kind == Kind::empty)
                                && x->number == y->number;
        return i.boolean (x == y || atomsAlike);
    });
    in.defineBuiltin ("equal?", 2, 2, [] (Interpreter& i, const Args& a) -> Value {
        bool same = false;
        auto left = i.stepsLeft();
        const auto walked = equalValues (a[0], a[1], same, left);
        if (walked == Walk::tooDeep)
            return i.fail ("equal?: the values are nested too deeply to compare (over " + juce::String (maxValueDepth)
                           + " lists inside lists)");
        return i.spend (i.stepsLeft() - left) ? i.boolean (same) : nullptr;
    });

    in.defineBuiltin ("display", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        juce::String text;
        return i.print (a[0], text) && i.emit (text) ? i.unspecified() : nullptr;
    });
    in.defineBuiltin ("newline", 0, 0,
                      [] (Interpreter& i, const Args&) -> Value { return i.emit ("\n") ? i.unspecified() : nullptr; });
}

// Goes into the car by recursion and along the cdr by looping, so depth grows with lists inside
// lists and not with length. The answer in same counts only when the result is Walk::done.
Walk equalValues (const Value& a, const Value& b, bool& same, juce::int64& stepsLeft, int depth)
{
    auto x = a, y = b;
    for (;;)
    {
        // The very same cell needs no walk, so a tail that both lists share ends the comparison at
        // once.
        same = x == y;
        if (same || x->kind != y->kind)
            return Walk::done;
        switch (x->kind)
        {
            case Kind::integer:
            case Kind::boolean:
            case Kind::empty: same = x->number == y->number; return Walk::done;
            case Kind::string: same = x->text == y->text; return Walk::done;
            case Kind::pair:
            {
                // Shared parts are walked each time they are reached: the steps bound the work.
                if (--stepsLeft < 0)
                    return Walk::outOfSteps;
                if (depth > maxValueDepth)
                    return Walk::tooDeep;
                // Stops at the first difference, which is Walk::done with same false, as well as
                // on a walk that was cut short.
                if (const auto walked = equalValues (x->car, y->car, same, stepsLeft, depth + 1);
                    walked != Walk::done || ! same)
                    return walked;
                x = x->cdr; // along the list without going deeper
                y = y->cdr;
                continue;
            }
            case Kind::symbol:
            case Kind::closure:
            case Kind::builtin:
            case Kind::unspecified: return Walk::done; // the same one only
        }
    }
}

// The limit is tested only on entry to each value, so a long string can take the text past it and
// still end in Walk::done. Callers that need an exact bound check the size afterwards. Steps are
// counted for pairs alone. On any other result, out keeps what was printed so far.
Walk printValue (const Value& v, bool asSource, std::string& out, size_t limit, juce::int64& stepsLeft, int depth)
{
    if (out.size() > limit)
        return Walk::tooLong;
    switch (v->kind)
    {
        case Kind::empty: out += "()"; return Walk::done;
        case Kind::integer: out += std::to_string (v->number); return Walk::done;
        case Kind::boolean: out += v->number != 0 ? "#t" : "#f"; return Walk::done;
        case Kind::symbol: out += v->text; return Walk::done;
        case Kind::unspecified: return Walk::done;
        case Kind::closure: out += "#<function " + v->name->text + ">"; return Walk::done;
        case Kind::builtin: out += "#<function " + v->builtin->name + ">"; return Walk::done;
        case Kind::string:
            if (! asSource)
                return (out += v->text), Walk::done;
            out += '"';
            // Quotes, backslashes and line breaks are escaped, so a string shown in an error
            // message stays on one line and its end can be told from its contents.
            for (const char c : v->text)
                out += c == '"'    ? "\\\""
                       : c == '\\' ? "\\\\"
                       : c == '\n' ? "\\n"
                       : c == '\t' ? "\\t"
                       : c == '\r' ? "\\r"
                                   : std::string (1, c);
            out += '"';
            return Walk::done;
        case Kind::pair:
        {
            if (depth > maxValueDepth)
                return Walk::tooDeep;
            out += '(';
            auto at = v;
            // Follows the cdr chain inside one pair of brackets, so 1, 2 and 3 chained by cons
            // print as (1 2 3) and not as nested pairs.
            for (bool first = true; at->kind == Kind::pair; at = at->cdr, first = false)
            {
                if (--stepsLeft < 0)
                    return Walk::outOfSteps;
                if (! first)
                    out += ' ';
                if (const auto walked = printValue (at->car, asSource, out, limit, stepsLeft, depth + 1);
                    walked != Walk::done)
                    return walked;
            }
            // A chain that ends in something other than the empty list shows that last value after
            // a dot: (cons 1 2) prints as (1 . 2).
            if (at->kind != Kind::empty)
            {
                out += " . ";
                if (const auto walked = printValue (at, asSource, out, limit, stepsLeft, depth + 1);
                    walked != Walk::done)
                    return walked;
            }
            out += ')';
            return Walk::done;
        }
    }
    return Walk::done;
}

Value makeList (const Interpreter::State& state, const Value* from, const Value* to)
{
    Value out = state.empty;
    while (to != from)
    {
        auto cell = std::make_shared<Cell> (state.memory, Kind::pair);
        cell->car = *--to;
        cell->cdr = std::move (out);
        out = std::move (cell);
    }
    return out;
}

Value Interpreter::integer (juce::int64 n)
{
    auto cell = std::make_shared<Cell> (state->memory, Kind::integer);
    cell->number = n;
    return cell;
}

Value Interpreter::string (const juce::String& text)
{
    return std::make_shared<Cell> (state->memory, Kind::string, text.toStdString());
}

Value Interpreter::pair (const Value& car, const Value& cdr)
{
    auto cell = std::make_shared<Cell> (state->memory, Kind::pair);
    cell->car = car;
    cell->cdr = cdr;
    return cell;
}

Value Interpreter::list (const std::vector<Value>& items)
{
    // Memory is checked for the whole list before the first cell is made, and one step per item is
    // charged before building starts.
    if (state->outOfMemory ((juce::int64) items.size() * Cell::bytesWithoutText()))
        return fail (state->memoryLimitReached());
    if (! spend ((juce::int64) items.size()))
        return {};
    return makeList (*state, items.data(), items.data() + items.size());
}

Value Interpreter::boolean (bool b) { return b ? state->truth : state->falsehood; }
Value Interpreter::unspecified() { return state->nothing; }
bool Interpreter::isInteger (const Value& v) { return v != nullptr && v->kind == Kind::integer; }
bool Interpreter::isString (const Value& v) { return v != nullptr && v->kind == Kind::string; }
bool Interpreter::isSymbol (const Value& v) { return v != nullptr && v->kind == Kind::symbol; }
bool Interpreter::isBoolean (const Value& v) { return v != nullptr && v->kind == Kind::boolean; }
bool Interpreter::isTrue (const Value& v) { return ! isBoolean (v) || v->number != 0; }
bool Interpreter::isUnspecified (const Value& v) { return v != nullptr && v->kind == Kind::unspecified; }
juce::int64 Interpreter::integerOf (const Value& v) { return isInteger (v) ? v->number : 0; }
juce::String Interpreter::textOf (const Value& v)
{
    return v != nullptr ? juce::String::fromUTF8 (v->text.c_str()) : juce::String();
}

bool Interpreter::print (const Value& v, juce::String& text) { return printAs (v, false, text); }
bool Interpreter::write (const Value& v, juce::String& text) { return printAs (v, true, text); }

bool Interpreter::printAs (const Value& v, bool asSource, juce::String& text)
{
    auto& s = *state;
    std::string out;
    auto left = stepsLeft();
    const auto walked = printValue (v, asSource, out, (size_t) s.limits.outputBytes, left);
    if (walked == Walk::tooLong)
        return fail (s.outputLimitReached()), false;
    if (walked == Walk::tooDeep)
        return fail ("the value is nested too deeply to print (over " + juce::String (maxValueDepth)
                     + " lists inside lists)"),
               false;
    if (! spend (stepsLeft() - left))
        return false;
    text = juce::String::fromUTF8 (out.data(), (int) out.size());
    return true;
}

bool Interpreter::emit (const juce::String& text)
{
    auto& s = *state;
    // The count adds up over calls and is raised before the test. Text that would cross the limit
    // is not passed on even in part, and the raised count makes later calls fail as well.
    s.outputBytes += (juce::int64) text.getNumBytesAsUTF8();
    if (s.outputBytes > s.limits.outputBytes)
        return fail (s.outputLimitReached()), false;
    if (onOutput)
        onOutput (text);
    return true;
}

// Makes the short form used inside error messages. It neither charges steps nor reports errors, so
// it can be called while a failure is being put together.
juce::String Interpreter::describe (const Value& v)
{
    constexpr size_t shown = 60;
    std::string out;
    juce::int64 left = shown; // each pair prints at least a character
    // Both tests are needed: a single string of 100 characters ends in Walk::done yet is too long,
    // and is cut to its first 60 with dots after it.
    const bool whole = printValue (v, true, out, shown, left) == Walk::done && out.size() <= shown;
    if (! whole)
        out = out.substr (0, shown) + "...";
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}
} // namespace Script
