#pragma once

#include "Reporter.h"

// What a command run against a recording says of its failure, held until the replay has said
// whether, and where, the program departed from the recording. A departure is the cause and
// comes first; the command's consequence (a port that vanished, a unit that did not answer)
// follows it, and with --json both are one error. A usage error stands alone: the command never
// ran. Results and running text pass at once.
class ReplayReporter final : public Reporter
{
public:
    explicit ReplayReporter (Reporter& reporterOfTheRun);

    void report (const juce::String& text, const juce::var& document) override { inner.report (text, document); }
    int failWith (int exitCode, const juce::String& message, const juce::var& document) override;
    int failed (int exitCode, const juce::String& fallback) override;
    int usageError (const juce::String& message) override;
    std::ostream& commentary() override { return inner.commentary(); }
    std::ostream& diagnostics() override { return held; }
    void note (const juce::String& line) override { inner.note (line); }
    bool mayAsk() const override { return inner.mayAsk(); }

    // The replay's verdict: says what was held, in its place, and returns the exit code (1
    // after a departure, the command's own otherwise). departed: the program sent something
    // else than the recording has, the cause of what followed. Messages merely left over after
    // the command failed or was stopped (a signal, a unit that went) follow its failure, whose
    // code stands.
    int end (const juce::Result& replay, bool departed, int exitCode);

private:
    enum class Failure
    {
        none,
        said,    // failWith: the message, or the command's own document
        written, // failed: the command wrote its diagnostics itself
        usage    // the command never ran: the replay has nothing to say
    };

    Reporter& inner;
    std::ostringstream held;
    Failure failure = Failure::none;
    int failureCode = 0;
    juce::String failureMessage;
    juce::var failureDocument;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReplayReporter)
};
