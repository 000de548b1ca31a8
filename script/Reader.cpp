/*
 * Turns source text into the values the interpreter evaluates. It is a recursive-descent parser
 * over one string_view: readAll loops over the top-level expressions, read picks a branch by the
 * first character, and lists and quotes call read again one level deeper. The methods share the
 * cursor in at and the line and column in here, which advance moves together. A failure travels up
 * as false with a positioned message in error, and the first one ends the whole read. The state
 * supplies the limits, the memory the cells are made against and the shared values.
 */
#include "Cells.h"
#include <climits>

namespace Script
{
namespace
{
// Brackets and quote marks end a token without any space: a(b) reads as the symbol a and then a
// list. The dot is not among them, so a.b is one name.
bool isDelimiter (char c)
{
    return c == '(' || c == ')' || c == '\'' || c == '"' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'
           || c == '\f' || c == '\v';
}

// Good for one pass over one text: the cursor only moves forward and nothing resets it. It holds a
// view, so the text has to outlive the Reader.
class Reader
{
public:
    Reader (Interpreter::State& s, std::string_view text) : state (s), source (text) {}

    // Appends to both vectors, so that matching entries give an expression and where it starts.
    // The position goes in before the expression is read, so when read fails positions has one
    // entry more than expressions. A text of nothing but space and comments succeeds and adds
    // nothing.
    bool readAll (std::vector<Value>& expressions, std::vector<Position>& positions, juce::String& error)
    {
        for (;;)
        {
            skipSpace();
            if (at >= source.size())
                return true;
            if (source[at] == ')')
                return fail (here, "unexpected ')'", error);
            positions.push_back (here);
            Value expression;
            if (! read (expression, 0, error))
                return false;
            expressions.push_back (std::move (expression));
        }
    }

private:
    Interpreter::State& state;
    std::string_view source;
    size_t at = 0;
    Position here;

    static bool fail (Position where, const juce::String& message, juce::String& error)
    {
        error = where.describe() + ": " + message;
        return false;
    }

    // Every byte consumed has to pass through here, or the positions in errors drift from the
    // text. The caller checks first that at is below source.size().
    void advance()
    {
        // In UTF-8, é is the bytes C3 A9: C3 masked gives C0 and moves the column, A9 masked gives
        // 80 and does not.
        const auto c = (unsigned char) source[at++];
        if (c == '\n')
        {
            ++here.line;
            here.column = 1;
        }
        else if ((c & 0xC0) != 0x80) // columns count characters, not the bytes of one
        {
            ++here.column;
        }
    }

    void skipSpace()
    {
        while (at < source.size())
        {
            // A comment stops before its newline, which the next pass takes as white space, so the
            // line still gets counted.
            if (source[at] == ';')
                while (at < source.size() && source[at] != '\n')
                    advance();
            else if (isDelimiter (source[at]) && source[at] != '(' && source[at] != ')' && source[at] != '\''
                     && source[at] != '"')
                advance();
            else
                return;
        }
    }

    // Reads one expression and leaves the cursor just after it; out is set only on success. depth
    // is the number of lists and quotes around the expression. With a readerDepth of 256, 256
    // nested lists pass and the next one inside fails, while an atom at depth 256 still reads.
    bool read (Value& out, int depth, juce::String& error)
    {
        skipSpace();
        const auto start = here;
        if (at >= source.size())
            return fail (start, "the source ends where an expression was expected", error);
        // Asked before each expression, nested ones too, so that a long list can stop partway.
        if (state.outOfMemory())
            return fail (start, state.memoryLimitReached(), error);
        const char c = source[at];
        // A quote nests what follows it as a list does: 'x is (quote x).
        if ((c == '(' || c == '\'') && depth >= state.limits.readerDepth)
            return fail (start,
                         "nesting limit (" + juce::String (state.limits.readerDepth)
                             + " lists and quotes inside each other) reached",
                         error);
        if (c == '(')
            return readList (out, depth, error);
        if (c == ')')
            return fail (start, "unexpected ')'", error);
        if (c == '\'')
        {
            advance();
            skipSpace();
            // Without this check, (') would be reported as an unexpected bracket instead of a
            // quote with nothing after it.
            if (at >= source.size() || source[at] == ')')
                return fail (start, "nothing follows '", error);
            Value quoted;
            if (! read (quoted, depth + 1, error))
                return false;
            out = pair (state.symbols.at ("quote"), pair (quoted, state.empty));
            return true;
        }
        if (c == '"')
            return readString (out, error);
        return readAtom (out, error);
    }

    // The cell is filled while it is still mutable; the Value returned points to a const Cell.
    Value pair (Value car, Value cdr)
    {
        auto cell = std::make_shared<Cell> (state.memory, Kind::pair);
        cell->car = std::move (car);
        cell->cdr = std::move (cdr);
        return cell;
    }

    // Gathers the elements first and links them afterwards, because a pair is given its cdr when
    // it is made. Only nesting recurses, so a long flat list does not deepen the stack.
    bool readList (Value& out, int depth, juce::String& error)
    {
        const auto start = here;
        advance(); // (
        std::vector<Value> items;
        Value tail = state.empty;
        for (;;)
        {
            skipSpace();
            if (at >= source.size())
                return fail (start, "this list is not closed", error);
            if (source[at] == ')')
            {
                advance();
                break;
            }
            // A dot on its own makes the rest of the list its last element: (a . b).
            if (source[at] == '.' && at + 1 < source.size() && isDelimiter (source[at + 1]))
            {
                const auto dot = here;
                advance();
                // With nothing before the dot, as in ( . b), error is still empty and the message
                // is chosen here. When read fails it has already said why: (a . ) reports the
                // unexpected bracket.
                if (items.empty() || ! read (tail, depth + 1, error))
                    return error.isNotEmpty() ? false : fail (dot, "misplaced '.'", error);
                // Exactly one expression may follow the dot: (a . b c) fails here at c.
                skipSpace();
                if (at >= source.size() || source[at] != ')')
                    return fail (dot, "misplaced '.'", error);
                advance();
                break;
            }
            Value item;
            if (! read (item, depth + 1, error))
                return false;
            items.push_back (std::move (item));
        }
        // For (1 2 3) the loop builds (3), then (2 3), then (1 2 3). For (a . b) the tail is b,
        // which gives a single pair. For () the loop does not run and out stays the shared empty
        // list.
        out = tail;
        for (auto i = items.rbegin(); i != items.rend(); ++i)
            out = pair (std::move (*i), std::move (out));
        // The empty list is one shared value, so it cannot stand for a place in the source.
        if (out->kind == Kind::pair)
            state.listPositions[out.get()] = start;
        return true;
    }

    bool readString (Value& out, juce::String& error)
    {
        const auto start = here;
        advance(); // "
        std::string text;
        for (;;)
        {
            if (at >= source.size())
                return fail (start, "this string is not closed", error);
            const char c = source[at];
            if (c == '"')
            {
                advance();
                break;
            }
            if (c == '\\')
            {
                // An unknown escape is reported at its backslash; the other errors of a string
                // point at its opening quote.
                const auto escape = here;
                advance();
                if (at >= source.size())
                    return fail (start, "this string is not closed", error);
                const char e = source[at];
                const char* known = e == 'n'    ? "\n"
                                    : e == 't'  ? "\t"
                                    : e == 'r'  ? "\r"
                                    : e == '\\' ? "\\"
                                    : e == '"'  ? "\""
                                                : nullptr;
                if (known == nullptr)
                    return fail (escape, "unknown escape in a string", error);
                text += known;
                advance();
            }
            else
            {
                text += c;
                advance();
            }
            // Exactly stringBytes bytes still pass. Checking after each addition keeps the text
            // from growing more than one byte past the limit.
            if ((int) text.size() > state.limits.stringBytes)
                return fail (start,
                             "string length limit (" + juce::String (state.limits.stringBytes) + " bytes) reached",
                             error);
        }
        out = std::make_shared<Cell> (state.memory, Kind::string, std::move (text));
        return true;
    }

    // read has already dealt with space, brackets and quote marks, so the token has at least one
    // character when token[0] is looked at.
    bool readAtom (Value& out, juce::String& error)
    {
        const auto start = here;
        std::string token;
        while (at < source.size() && ! isDelimiter (source[at]))
        {
            token += source[at];
            advance();
            if ((int) token.size() > state.limits.stringBytes)
                return fail (start,
                             "string length limit (" + juce::String (state.limits.stringBytes) + " bytes) reached",
                             error);
        }
        if (token == "#t" || token == "#f")
        {
            out = token == "#t" ? state.truth : state.falsehood;
            return true;
        }
        if (token[0] == '#')
            return fail (start, "unknown token " + juce::String::fromUTF8 (token.c_str()), error);

        // A sign alone has no digits after it, so - and + become symbols, as does 12a.
        const size_t digitsFrom = token[0] == '-' || token[0] == '+' ? 1 : 0;
        if (digitsFrom < token.size() && token.find_first_not_of ("0123456789", digitsFrom) == std::string::npos)
        {
            // Accumulated negatively, so that the most negative integer reads too.
            juce::int64 value = 0;
            // 12 goes through -1 to -12 and is negated below. 9223372036854775808 also gets
            // through the loop, but its negation overflows and is refused there.
            for (size_t i = digitsFrom; i < token.size(); ++i)
                if (__builtin_mul_overflow (value, (juce::int64) 10, &value)
                    || __builtin_sub_overflow (value, (juce::int64) (token[i] - '0'), &value))
                    return fail (start, "integer out of range", error);
            if (token[0] != '-' && __builtin_sub_overflow ((juce::int64) 0, value, &value))
                return fail (start, "integer out of range", error);
            auto cell = std::make_shared<Cell> (state.memory, Kind::integer);
            cell->number = value;
            out = cell;
            return true;
        }
        out = state.intern (token);
        return true;
    }
};
} // namespace

// error should come in empty, because readList tells by it whether a nested read has already
// reported a failure.
bool readAll (Interpreter::State& state, std::string_view source, std::vector<Value>& expressions,
              std::vector<Position>& positions, juce::String& error)
{
    return Reader (state, source).readAll (expressions, positions, error);
}
} // namespace Script
