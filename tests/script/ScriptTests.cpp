// The script language on its own: what expressions print, the exact errors, and the limits.
// The expected texts are the language's definition (README, "Scripts").

#include "script/Script.h"
#include <gtest/gtest.h>

namespace
{
// Runs the source and returns every top-level value and every display, in order, one a line,
// or "error: " and the message.
juce::String runScript (const juce::String& source, Script::Limits limits = {})
{
    Script::Interpreter interpreter (limits);
    juce::String out;
    interpreter.onOutput = [&out] (const juce::String& text) { out << text; };
    const auto result = interpreter.run (source, [&out] (const juce::String& value) { out << value << "\n"; });
    return result.wasOk() ? out : "error: " + result.getErrorMessage();
}

struct Case
{
    const char* source;
    const char* printed;
};

TEST (ScriptLanguage, expressionsPrintTheirValues)
{
    const Case cases[] = {
        { "42", "42\n" },
        { "-9223372036854775808", "-9223372036854775808\n" },
        // Values print as the source writes them, so a string reads back as the same string.
        { "\"a\\tb\\n\\\"q\\\"\\\\\"", "\"a\\tb\\n\\\"q\\\"\\\\\"\n" },
        { "'sym", "sym\n" },
        { "'(1 (2 \"s\") . 3)", "(1 (2 \"s\") . 3)\n" },
        { "'()", "()\n" },
        { "(+ 1 2 3) (- 10) (- 10 4 3) (* 2 3 4) (/ 7 2) (/ -7 2)", "6\n-10\n3\n24\n3\n-3\n" },
        { "(= 1 1 1) (< 1 2 3) (< 1 3 2) (>= 3 3 1) (<= 1 1 0) (> 2 1)", "#t\n#t\n#f\n#t\n#f\n#t\n" },
        { "(cons 1 2) (car '(a b)) (cdr '(a b)) (list 1 'x \"y\")", "(1 . 2)\na\n(b)\n(1 x \"y\")\n" },
        { "(null? '()) (null? '(1)) (pair? '(1)) (pair? 1) (length '(1 2 3))", "#t\n#f\n#t\n#f\n3\n" },
        { "(not #f) (not 0) (eq? 'a 'a) (eq? \"a\" \"a\") (equal? '(1 (\"a\")) '(1 (\"a\")))", "#t\n#f\n#t\n#f\n#t\n" },
        { "(if 0 'yes 'no) (if #f 'yes 'no) (if #f 'yes)", "yes\nno\n" },
        { "(define x 5) (set! x (+ x 1)) x", "6\n" },
        { "(define (square n) (* n n)) (square 12)", "144\n" },
        { "(define (counter) (let ((n 0)) (lambda () (set! n (+ n 1)) n))) (define c (counter)) (c) (c)", "1\n2\n" },
        { "((lambda args args) 1 2) ((lambda (a . rest) rest) 1 2 3)", "(1 2)\n(2 3)\n" },
        { "(begin (display \"hi\") (newline) 7)", "hi\n7\n" }, // display stays display
        { "(display '(1 \"s\")) \"s\"", "(1 s)\"s\"\n" },
        { "(let ((a 1) (b 2)) (define c 3) (+ a b c))", "6\n" },
        { "; a comment\n(+ 1 ; inside\n 1)", "2\n" },
        { "(define (loop n) (if (= n 0) 'done (loop (- n 1)))) (loop 100000)", "done\n" },
        { "(define (pads from to) (if (> from to) '() (cons from (pads (+ from 1) to)))) (pads 36 43)",
          "(36 37 38 39 40 41 42 43)\n" },
        { "car", "#<function car>\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (runScript (c.source), c.printed) << c.source;
}

TEST (ScriptLanguage, errorsSayWhatAndWhere)
{
    const Case cases[] = {
        { "(+ 1 2", "error: line 1, column 1: this list is not closed" },
        { "1 )", "error: line 1, column 3: unexpected ')'" },
        { "\n  \"abc", "error: line 2, column 3: this string is not closed" },
        { "\"a\\qb\"", "error: line 1, column 3: unknown escape in a string" },
        { "9223372036854775808", "error: line 1, column 1: integer out of range" },
        { "'", "error: line 1, column 1: nothing follows '" },
        { "( . 1)", "error: line 1, column 3: misplaced '.'" },
        { "#x", "error: line 1, column 1: unknown token #x" },
        { "(foo)", "error: in the expression at line 1, column 1: unbound symbol: foo" },
        { "1\n(car 5)", "error: in the expression at line 2, column 1: car: not a pair: 5" },
        { "(+ 1 \"a\")", "error: in the expression at line 1, column 1: +: not an integer: \"a\"" },
        { "(/ 1 0)", "error: in the expression at line 1, column 1: /: division by zero" },
        { "(+ 9223372036854775807 1)", "error: in the expression at line 1, column 1: +: integer overflow" },
        { "(* 4611686018427387904 2)", "error: in the expression at line 1, column 1: *: integer overflow" },
        { "(- -9223372036854775808)", "error: in the expression at line 1, column 1: -: integer overflow" },
        { "(/ -9223372036854775808 -1)", "error: in the expression at line 1, column 1: /: integer overflow" },
        { "((lambda (a) a))",
          "error: in the expression at line 1, column 1: lambda: wrong number of arguments (0): it takes 1" },
        { "(define (f a) a) (f 1 2)",
          "error: in the expression at line 1, column 18: f: wrong number of arguments (2): it takes 1" },
        { "(define (g a b . rest) a) (g 1)",
          "error: in the expression at line 1, column 27: g: wrong number of arguments (1): it takes 2 or more" },
        { "(car)", "error: in the expression at line 1, column 1: car: wrong number of arguments (0): it takes 1" },
        { "(1 2)", "error: in the expression at line 1, column 1: not a function: 1" },
        { "(set! y 1)", "error: in the expression at line 1, column 1: set! of an unbound symbol: y" },
        { "(define if 1)", "error: in the expression at line 1, column 1: cannot define if: it is a special form" },
        { "(length '(1 . 2))", "error: in the expression at line 1, column 1: length: not a proper list: (1 . 2)" },
        { "(lambda (1) 1)", "error: in the expression at line 1, column 1: a parameter is not a symbol: 1" },
        // The innermost call that failed, by its own place and the function it is in; then the
        // calls that waited on it (a call in tail position waits for nothing).
        { "(display (car 5))", "error: in the expression at line 1, column 10: car: not a pair: 5" },
        { "(define (f x)\n  (car x))\n(define (g y)\n  (+ 1 (f y)))\n(g 5)",
          "error: in f at line 2, column 3: car: not a pair: 5\n  f called at line 4, column 8, in g\n"
          "  g called at line 5, column 1" },
        { "(define (loop n) (if (= n 0) (car n) (loop (- n 1))))\n(loop 3)",
          "error: in loop at line 1, column 30: car: not a pair: 0\n  loop called at line 2, column 1" },
        { "((lambda (x) (+ x \"a\")) 1)",
          "error: in lambda at line 1, column 14: +: not an integer: \"a\"\n  lambda called at line 1, column 1" },
        { "(define (deep n) (+ 1 (if (= n 0) (car n) (deep (- n 1)))))\n(deep 5)",
          "error: in deep at line 1, column 35: car: not a pair: 0\n  deep called at line 1, column 43, in deep\n"
          "  deep called at line 1, column 43, in deep\n  deep called at line 1, column 43, in deep\n"
          "  and 3 more calls waiting" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (runScript (c.source), c.printed) << c.source;
}

// Limits small enough for each case to end within a second under the sanitizers, through the
// same Limits the command takes; the code paths are those of the defaults.
Script::Limits smallLimits()
{
    Script::Limits limits;
    limits.readerDepth = 32;
    limits.evaluationDepth = 100;
    limits.steps = 200000;
    limits.memoryBytes = 4 * 1024 * 1024;
    limits.stringBytes = 1024;
    limits.sourceBytes = 512 * 1024;
    limits.outputBytes = 64 * 1024;
    return limits;
}

juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

// Each limit ends the run with its own error; none crashes or runs away. (The machine's
// speed is not asserted here: veltro-bench-script prints how long they take.) Each input
// is bounded so that work or memory escaping its limit shows as a wrong result, not a hang.
TEST (ScriptLanguage, everyLimitEndsTheRunWithItsName)
{
    juce::String bindings; // (x0 1) (x1 1) ...
    for (int i = 0; i < 3000; ++i)
        bindings << "(x" << i << " 1)";
    const auto atLine1 = [] (int column) {
        return "error: in the expression at line 1, column " + juce::String (column) + ": ";
    };
    // Where the limit was reached: the call it stopped in, and the first calls waiting on it.
    const auto in = [] (const char* function, int column) {
        return "error: in " + juce::String (function) + " at line 1, column " + juce::String (column) + ": ";
    };
    const auto called = [] (const char* function, int column, const char* within = nullptr) {
        return "\n  " + juce::String (function) + " called at line 1, column " + juce::String (column)
               + (within != nullptr ? ", in " + juce::String (within) : juce::String());
    };
    const struct
    {
        const char* what;
        juce::String source, error;
    } cases[] = {
        { "lists nested deeper than the reader goes", repeated ("(", 100000) + repeated (")", 100000),
          "error: line 1, column 33: nesting limit (32 lists and quotes inside each other) reached" },
        { "a chain of quotes", repeated ("'", 50000) + "x",
          "error: line 1, column 33: nesting limit (32 lists and quotes inside each other) reached" },
        { "quotes and lists in turn", repeated ("('", 50000),
          "error: line 1, column 33: nesting limit (32 lists and quotes inside each other) reached" },
        { "a runaway loop", "(define (forever n) (forever (+ n 1))) (forever 0)",
          in ("forever", 21) + "step limit (200000 steps) reached" + called ("forever", 40) },
        { "a recursion that waits", "(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1))))) (deep 1000000)",
          in ("deep", 43) + "depth limit (100 calls waiting) reached" + called ("deep", 37, "deep")
              + called ("deep", 37, "deep") + called ("deep", 37, "deep") + "\n  and 96 more calls waiting" },
        { "a long string", "\"" + repeated ("x", 100000) + "\"",
          "error: line 1, column 1: string length limit (1024 bytes) reached" },
        { "a long name", repeated ("x", 100000), "error: line 1, column 1: string length limit (1024 bytes) reached" },
        { "a list growing from shared parts", "(define (grow l) (grow (cons l (cons l l)))) (grow '())",
          in ("grow", 24) + "memory limit (4194304 bytes) reached" + called ("grow", 46) },
        { "endless output", "(define (say) (display \"xxxxxxxxxx\") (say)) (say)",
          in ("say", 15) + "output limit (65536 bytes) reached" + called ("say", 45) },
        { "equal? on two shared structures of 2^60 paths",
          "(define (shared n) (if (= n 0) '() (let ((half (shared (- n 1)))) (cons half half))))"
          "(equal? (shared 60) (shared 60))",
          atLine1 (86) + "step limit (200000 steps) reached" },
        { "printing a shared structure of 2^60 paths",
          "(define (shared n) (if (= n 0) 1 (let ((half (shared (- n 1)))) (cons half half)))) (shared 60)",
          atLine1 (85) + "output limit (65536 bytes) reached" },
        { "length of a long list, again and again",
          "(define l '(" + repeated (" 1", 5000) + "))" + repeated (" (length l)", 50),
          atLine1 (10445) + "step limit (200000 steps) reached" },
        { "a let with 3000 bindings, again and again", "(define (loop) (let (" + bindings + ") (loop))) (loop)",
          in ("loop", 16) + "step limit (200000 steps) reached" + called ("loop", bindings.length() + 33) },
        { "calls of 10000 arguments waiting", "(define (f . r) (+ 1 (f" + repeated (" 1", 10000) + "))) (f)",
          in ("f", 17) + "memory limit (4194304 bytes) reached" + called ("f", 22, "f") + called ("f", 20028) },
        { "calls waiting with their long argument lists", // else the depth limit would end it
          "(define (f n) (+ (if (= n 0) 0 (f (- n 1)))" + repeated (" 0", 5000) + ")) (f 1000)",
          in ("f", 15) + "memory limit (4194304 bytes) reached" + called ("f", 32, "f") + called ("f", 32, "f")
              + called ("f", 32, "f") + "\n  and 10 more calls waiting" },
        { "a value too deep to print",
          "(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '())))) (nest 10050 '())",
          atLine1 (64) + "the value is nested too deeply to print (over 1000 lists inside lists)" },
        { "a value too deep to display",
          "(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '())))) (display (nest 10050 '()))",
          atLine1 (64) + "the value is nested too deeply to print (over 1000 lists inside lists)" },
        { "a source over its limit", repeated (" ", 600 * 1024), "error: source limit (524288 bytes) reached" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (runScript (c.source, smallLimits()), c.error) << c.what;

    // A NUL would end the text early: what follows it would be skipped.
    Script::Interpreter interpreter;
    const std::string withNul ("(+ 1 2)\n  \0(boom)", 16);
    EXPECT_EQ (interpreter.run (std::string_view (withNul)).getErrorMessage(), "a NUL byte at line 2, column 3");

    // The language's own limits, as the README states them.
    EXPECT_EQ (runScript (repeated ("'", 300) + "x"),
               "error: line 1, column 257: nesting limit (256 lists and quotes inside each other) reached");
    EXPECT_EQ (runScript ("\"" + repeated ("x", 70000) + "\""),
               "error: line 1, column 1: string length limit (65536 bytes) reached");
}

// The built-ins' own work is paid in steps: a program cannot do unbounded work inside one
// step. Each case's work is at least as many steps as the values it walks.
TEST (ScriptLanguage, builtInsPayInStepsForTheValuesTheyWalk)
{
    const juce::String setup = "(define (build n l) (if (= n 0) l (build (- n 1) (cons n l))))"
                               "(define long (build 20000 '()))"
                               "(define (shared n) (if (= n 0) '() (let ((half (shared (- n 1)))) (cons half half))))"
                               "(define a (shared 15)) (define b (shared 15))";
    juce::String parameters;
    for (int i = 0; i < 3000; ++i)
        parameters << " p" << i;
    const struct
    {
        const char* what;
        juce::String source;
        juce::int64 atLeast;
    } cases[] = {
        { "length", "(length long)", 20000 },
        { "equal? of two shared structures", "(equal? a b)", 32767 },
        { "printing a value", "long", 20000 },
        { "displaying a value", "(display long)", 20000 },
        { "list", "(list" + repeated (" 1", 3000) + ")", 6000 },
        { "a lambda's parameters", "(lambda (" + parameters + ") 1)", 3000 },
        { "a call's arguments", "(+" + repeated (" 1", 3000) + ")", 3000 },
        { "a let's bindings", "(let (" + repeated ("(x 1)", 3000) + ") x)", 3000 },
    };
    Script::Limits limits;
    limits.outputBytes = 64 * 1024 * 1024; // printing is bounded by its steps here
    Script::Interpreter interpreter (limits);
    ASSERT_TRUE (interpreter.run (setup).wasOk());
    for (const auto& c : cases)
    {
        EXPECT_TRUE (interpreter.run (c.source, [] (const juce::String&) {}).wasOk()) << c.what;
        EXPECT_GE (interpreter.stepsUsed(), c.atLeast) << c.what;
    }
}

// Memory is counted in bytes: a long name is held once however many closures carry it, and
// the lists a waiting call works on count while it waits.
TEST (ScriptLanguage, memoryIsCountedInBytesAndNamesAreShared)
{
    auto limits = smallLimits();
    limits.stringBytes = 64 * 1024;
    limits.sourceBytes = 2 * 1024 * 1024;
    const auto name = repeated ("n", 60000);
    Script::Interpreter closures (limits);
    const auto made = closures.run ("(define (make n l) (define (" + name + ") 1) (if (= n 0) l (make (- n 1) (cons "
                                    + name + " l)))) (length (make 300 '()))");
    EXPECT_TRUE (made.wasOk()) << made.getErrorMessage();
    EXPECT_LT (closures.peakMemoryBytes(), 1024 * 1024); // 300 copies of the name would be 18 MB

    // A string's bytes count: twenty long ones pass the limit that twenty short ones are far from.
    limits.memoryBytes = 1024 * 1024;
    Script::Interpreter strings (limits);
    const auto longString = "\"" + repeated ("s", 60000) + "\"";
    EXPECT_TRUE (strings.run ("(list" + repeated (" \"s\"", 20) + ")").wasOk());
    EXPECT_EQ (strings.run ("(list" + repeated ((" " + longString).toRawUTF8(), 20) + ")").getErrorMessage(),
               "line 1, column 1080061: memory limit (1048576 bytes) reached");
}

// Each interpreter counts its own memory: what another builds or lets go while it runs (as a
// built-in that runs a second program does) is no part of its budget, and a value handed out
// may outlive the interpreter that made it.
TEST (ScriptLanguage, eachInterpreterHasAMemoryBudgetOfItsOwn)
{
    using Arguments = std::vector<Script::Value>;
    const juce::String make ("(define (make n l) (if (= n 0) l (make (- n 1) (cons n l)))) ");
    auto limits = smallLimits();
    limits.memoryBytes = 1024 * 1024;
    Script::Interpreter other (smallLimits());
    Script::Interpreter counted (limits);
    counted.defineBuiltin ("build-elsewhere", 0, 0, [&] (Script::Interpreter& in, const Arguments&) {
        // Over 1 MB held by the other interpreter, past this one's limit.
        const auto built = other.run (make + "(define kept (make 12000 '())) (length kept)");
        return built.wasOk() ? in.unspecified() : in.fail (built.getErrorMessage());
    });
    const auto ran = counted.run (juce::String ("(build-elsewhere) (list 1 2 3)"));
    EXPECT_TRUE (ran.wasOk()) << ran.getErrorMessage();
    EXPECT_GT (other.peakMemoryBytes(), limits.memoryBytes);
    EXPECT_LT (counted.peakMemoryBytes(), 64 * 1024);

    // Letting the other's go while this one runs frees none of this one's budget.
    limits.memoryBytes = 64 * 1024;
    Script::Interpreter small (limits);
    small.defineBuiltin ("let-go-elsewhere", 0, 0, [&] (Script::Interpreter& in, const Arguments&) {
        return other.run (juce::String ("(set! kept '())")).wasOk() ? in.unspecified() : in.fail ("other failed");
    });
    const auto overLimit = small.run ("(let-go-elsewhere) " + make + "(length (make 12000 '()))");
    EXPECT_TRUE (overLimit.getErrorMessage().contains (": memory limit (65536 bytes) reached"))
        << overLimit.getErrorMessage();

    // A value kept after its interpreter ends still counts itself out, into a budget that lives
    // on until it does.
    Script::Value kept;
    {
        Script::Interpreter shortLived (smallLimits());
        shortLived.defineBuiltin ("keep", 1, 1, [&kept] (Script::Interpreter& in, const Arguments& a) {
            kept = a[0];
            return in.unspecified();
        });
        ASSERT_TRUE (shortLived.run (juce::String ("(keep (list \"a\" \"b\" (list 1 2)))")).wasOk());
    }
    ASSERT_NE (kept, nullptr);
    kept = nullptr;
}

// A list of 300000 cells, built and let go, and one nested as deep through its
// first elements: neither letting go nor comparing them recurses once per cell.
TEST (ScriptLanguage, longAndDeepValuesAreLetGoWithoutRecursion)
{
    Script::Limits room;
    room.steps = 10'000'000; // building them takes more than the default
    EXPECT_EQ (
        runScript ("(define (build n l) (if (= n 0) l (build (- n 1) (cons n l)))) (length (build 300000 '()))", room),
        "300000\n");
    EXPECT_EQ (
        runScript ("(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '())))) (pair? (nest 300000 '()))", room),
        "#t\n");
    EXPECT_EQ (
        runScript ("(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '()))))"
                   "(equal? (nest 20000 '()) (nest 20000 '()))"),
        "error: in the expression at line 1, column 63: equal?: the values are nested too deeply to compare (over "
        "1000 lists inside lists)");
}
} // namespace
