// Any bytes as the program of "veltro-cli script FILE --json", run in this process within
// small limits, the mapping built-ins against the engine: every run ends quickly, within its
// memory, with one JSON document on standard output whose error (when it failed) has a kind
// and a message.

#include "cli/ScriptCommand.h"
#include "FuzzBounds.h"
#include "FuzzCommandLine.h"
#include <simdjson.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& limits = scriptCommandLimits();
    limits.steps = 20000;
    limits.memoryBytes = 2 * 1024 * 1024;
    limits.outputBytes = 64 * 1024;
    // Beyond what the limits count: the source, the engine's fresh start, the document twice.
    const long long heapAllowed =
        2 * limits.memoryBytes + 256 * (long long) size + 8 * limits.outputBytes + 32 * 1024 * 1024;

    const auto program = FuzzCommandLine::scratch().getChildFile ("program.scm");
    if (! program.replaceWithData (data, size))
        return 0;
    FuzzCommandLine::Ran ran;
    {
        FuzzBounds::Run run;
        ran = FuzzCommandLine::run ({ "script", program.getFullPathName(), "--json" });
        run.check ("FuzzScriptJson", heapAllowed, 2.0);
    }

    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse (ran.out).get (document) != simdjson::SUCCESS)
        FuzzCommandLine::stop ("FuzzScriptJson", "standard output is not one JSON document", ran);
    std::string_view command;
    if (document["command"].get (command) != simdjson::SUCCESS || command != "script")
        FuzzCommandLine::stop ("FuzzScriptJson", "the document does not name the command", ran);
    simdjson::dom::element error;
    const bool hasError = document["error"].get (error) == simdjson::SUCCESS;
    if (hasError != (ran.exitCode != 0) || (ran.exitCode != 0 && ran.exitCode != 1))
        FuzzCommandLine::stop ("FuzzScriptJson", "the exit code and the document's error disagree", ran);
    if (hasError)
    {
        std::string_view kind, message;
        if (error["kind"].get (kind) != simdjson::SUCCESS || error["message"].get (message) != simdjson::SUCCESS
            || (kind != "syntax" && kind != "evaluation" && kind != "input") || message.empty())
            FuzzCommandLine::stop ("FuzzScriptJson", "the error has no kind or message", ran);
    }
    return 0;
}
