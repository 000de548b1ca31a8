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
        { "\"a\\tb\\n\\\"q\\\"\\\\\"", "a\tb\n\"q\"\\\n" },
        { "'sym", "sym\n" },
        { "'(1 (2 \"s\") . 3)", "(1 (2 s) . 3)\n" },
        { "'()", "()\n" },
        { "(+ 1 2 3) (- 10) (- 10 4 3) (* 2 3 4) (/ 7 2) (/ -7 2)", "6\n-10\n3\n24\n3\n-3\n" },
        { "(= 1 1 1) (< 1 2 3) (< 1 3 2) (>= 3 3 1) (<= 1 1 0) (> 2 1)", "#t\n#t\n#f\n#t\n#f\n#t\n" },
        { "(cons 1 2) (car '(a b)) (cdr '(a b)) (list 1 'x \"y\")", "(1 . 2)\na\n(b)\n(1 x y)\n" },
        { "(null? '()) (null? '(1)) (pair? '(1)) (pair? 1) (length '(1 2 3))", "#t\n#f\n#t\n#f\n3\n" },
        { "(not #f) (not 0) (eq? 'a 'a) (eq? \"a\" \"a\") (equal? '(1 (\"a\")) '(1 (\"a\")))", "#t\n#f\n#t\n#f\n#t\n" },
        { "(if 0 'yes 'no) (if #f 'yes 'no) (if #f 'yes)", "yes\nno\n" },
        { "(define x 5) (set! x (+ x 1)) x", "6\n" },
        { "(define (square n) (* n n)) (square 12)", "144\n" },
        { "(define (counter) (let ((n 0)) (lambda () (set! n (+ n 1)) n))) (define c (counter)) (c) (c)", "1\n2\n" },
        { "((lambda args args) 1 2) ((lambda (a . rest) rest) 1 2 3)", "(1 2)\n(2 3)\n" },
        { "(begin (display \"hi\") (newline) 7)", "hi\n7\n" },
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
        { "((lambda (a) a))", "error: in the expression at line 1, column 1: lambda: wrong number of arguments (0)" },
        { "(define (f a) a) (f 1 2)",
          "error: in the expression at line 1, column 18: f: wrong number of arguments (2)" },
        { "(car)", "error: in the expression at line 1, column 1: car: wrong number of arguments (0)" },
        { "(1 2)", "error: in the expression at line 1, column 1: not a function: 1" },
        { "(set! y 1)", "error: in the expression at line 1, column 1: set! of an unbound symbol: y" },
        { "(define if 1)", "error: in the expression at line 1, column 1: cannot define if: it is a special form" },
        { "(length '(1 . 2))", "error: in the expression at line 1, column 1: length: not a proper list: (1 . 2)" },
        { "(lambda (1) 1)", "error: in the expression at line 1, column 1: a parameter is not a symbol: 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (runScript (c.source), c.printed) << c.source;
}

// Each limit ends the run with its own error; none crashes or runs away. (The machine's
// speed is not asserted here: veltro-bench-script prints how long they take.)
TEST (ScriptLanguage, everyLimitEndsTheRunWithItsName)
{
    const auto deepList = juce::String::repeatedString ("(", 100000) + juce::String::repeatedString (")", 100000);
    EXPECT_EQ (runScript (deepList), "error: line 1, column 257: nesting limit (256 lists inside lists) reached");

    EXPECT_EQ (runScript ("(define (forever n) (forever (+ n 1))) (forever 0)"),
               "error: in the expression at line 1, column 40: step limit (5000000 steps) reached");

    EXPECT_EQ (runScript ("(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1))))) (deep 1000000)"),
               "error: in the expression at line 1, column 55: depth limit (1000 calls waiting) reached");

    const auto hugeString = "\"" + juce::String::repeatedString ("x", 100000) + "\"";
    EXPECT_EQ (runScript (hugeString), "error: line 1, column 1: string length limit (65536 bytes) reached");

    EXPECT_EQ (runScript ("(define (grow l) (grow (cons l (cons l l)))) (grow '())"),
               "error: in the expression at line 1, column 46: cell limit (1000000 values) reached");

    EXPECT_EQ (runScript ("(define (say) (display \"xxxxxxxxxx\") (say)) (say)"),
               "error: in the expression at line 1, column 45: output limit (1048576 bytes) reached");

    Script::Limits small;
    small.sourceBytes = 10;
    EXPECT_EQ (runScript ("(+ 1 2 3 4 5)", small), "error: source limit (10 bytes) reached");
}

// A list of 300000 cells, built and let go, and one nested as deep through its
// first elements: neither letting go nor comparing them recurses once per cell.
TEST (ScriptLanguage, longAndDeepValuesAreLetGoWithoutRecursion)
{
    EXPECT_EQ (runScript ("(define (build n l) (if (= n 0) l (build (- n 1) (cons n l)))) (length (build 300000 '()))"),
               "300000\n");
    EXPECT_EQ (runScript ("(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '())))) (pair? (nest 300000 '()))"),
               "#t\n");
    EXPECT_EQ (runScript ("(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '()))))"
                          "(equal? (nest 20000 '()) (nest 20000 '()))"),
               "error: in the expression at line 1, column 63: equal?: the values are nested too deeply to compare");
}
} // namespace
