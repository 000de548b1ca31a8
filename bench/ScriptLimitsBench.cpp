// Runs the script language into each of its limits and prints how long each took to end
// with its error and the peak resident memory of the process that ran it (target: each
// within a second, memory under 256 MB). Each case runs in a process of its own, so that
// each peak is its own.

#include "script/Script.h"
#include "platform/Memory.h"
#include <chrono>
#include <cstdio>

namespace
{
juce::String repeated (const char* text, int times) { return juce::String::repeatedString (text, times); }

// (f 1 1 ... 1) with this many arguments.
juce::String callWith (const char* function, int arguments)
{
    return "(" + juce::String (function) + repeated (" 1", arguments) + ")";
}

// (x0 1) (x1 1) ... for a let.
juce::String manyBindings (int count)
{
    juce::MemoryOutputStream bindings; // a String appended to grows by copying
    for (int i = 0; i < count; ++i)
        bindings << "(x" << i << " 1)";
    return bindings.toString();
}

struct Case
{
    const char* name;
    juce::String source;
};

void runCase (const Case& c)
{
    Script::Limits limits;
    limits.sourceBytes = 64 * 1024 * 1024; // so that the long string reaches the reader
    Script::Interpreter interpreter (limits);
    const auto start = std::chrono::steady_clock::now();
    const auto result = interpreter.run (c.source, [] (const juce::String&) {});
    const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    std::printf ("%-40s %10.1f %14lld  %s\n", c.name, ms, Platform::peakResidentKiB(),
                 result.getErrorMessage().toRawUTF8());
    std::fflush (stdout);
}
} // namespace

int main (int argc, char* argv[])
{
    const auto longName = repeated ("n", 64 * 1024 - 1);
    const Case cases[] = {
        { "a list nested 100000 deep", repeated ("(", 100000) },
        { "50000 quotes before a symbol", repeated ("'", 50000) + "x" },
        { "a runaway loop", "(define (forever n) (forever (+ n 1))) (forever 0)" },
        { "a recursion a million deep", "(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1))))) (deep 1000000)" },
        { "a string of 10 MB", "\"" + repeated ("x", 10'000'000) + "\"" },
        { "a growing list", "(define (grow l) (grow (cons l (cons l l)))) (grow '())" },
        { "endless output", "(define (say) (display \"xxxxxxxxxx\") (say)) (say)" },
        { "equal? on two shared structures",
          "(define (shared n) (if (= n 0) '() (let ((half (shared (- n 1)))) (cons half half))))"
          "(equal? (shared 64) (shared 64))" },
        { "length of a long list in a loop",
          "(define (build n l) (if (= n 0) l (build (- n 1) (cons n l)))) (define l (build 100000 '()))"
          "(define (count) (length l) (count)) (count)" },
        { "a let with 50000 bindings in a loop", "(define (loop) (let (" + manyBindings (50000) + ") (loop))) (loop)" },
        { "closures named by a 64 KiB name",
          "(define (make l) (define (" + longName + ") 1) (make (cons " + longName + " l))) (make '())" },
        { "60000-argument calls waiting", "(define (f . r) (+ 1 " + callWith ("f", 60000) + ")) (f)" },
        { "a value too deep to print",
          "(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '())))) (display (nest 20000 '()))" },
    };
    // This program again, with the case's number, runs that case alone.
    const int count = (int) (sizeof (cases) / sizeof (cases[0]));
    if (argc == 3 && juce::String (argv[1]) == "--case")
    {
        const int index = juce::String (argv[2]).getIntValue();
        if (index < 0 || index >= count)
            return 2;
        runCase (cases[index]);
        return 0;
    }

    std::printf ("%-40s %10s %14s  %s\n", "case", "time (ms)", "peak RSS (KiB)", "error");
    std::fflush (stdout);
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    for (int i = 0; i < count; ++i)
    {
        juce::ChildProcess child;
        const bool started = child.start (juce::StringArray { self, "--case", juce::String (i) });
        const auto printed = started ? child.readAllProcessOutput() : juce::String();
        const auto status = started ? (int) child.getExitCode() : -1;
        std::fputs (printed.toRawUTF8(), stdout);
        if (status != 0)
            std::printf ("%-40s did not end with an error of its own (status %d)\n", cases[i].name, status);
        std::fflush (stdout);
    }
    return 0;
}
