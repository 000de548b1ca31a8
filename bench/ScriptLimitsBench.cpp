// Runs the script language into each of its limits and prints how long each took to end
// with its error and the process's peak resident memory after it (target: each within a
// second, memory bounded by the limits).

#include "script/Script.h"
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace
{
long peakKiB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main()
{
    const struct
    {
        const char* name;
        juce::String source;
    } cases[] = {
        { "a list nested 100000 deep", juce::String::repeatedString ("(", 100000) },
        { "a runaway loop", "(define (forever n) (forever (+ n 1))) (forever 0)" },
        { "a recursion a million deep", "(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1))))) (deep 1000000)" },
        { "a string of 10 MB", "\"" + juce::String::repeatedString ("x", 10'000'000) + "\"" },
        { "a growing list", "(define (grow l) (grow (cons l (cons l l)))) (grow '())" },
        { "endless output", "(define (say) (display \"xxxxxxxxxx\") (say)) (say)" },
    };
    std::printf ("%-30s %10s %14s  %s\n", "case", "time (ms)", "peak RSS (KiB)", "error");
    for (const auto& c : cases)
    {
        Script::Limits limits;
        limits.sourceBytes = 64 * 1024 * 1024; // so that the string reaches the reader
        Script::Interpreter interpreter (limits);
        const auto start = std::chrono::steady_clock::now();
        const auto result = interpreter.run (c.source);
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        std::printf ("%-30s %10.1f %14ld  %s\n", c.name, ms, peakKiB(), result.getErrorMessage().toRawUTF8());
    }
    return 0;
}
