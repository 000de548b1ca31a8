/*
 * Stores a command's failure instead of reporting it, and buffers its diagnostics, until end
 * weighs that failure against the replay's result. failWith, failed and usageError share the same
 * fields, so the last of them to be called decides which branch end takes. end runs after the
 * command and hands the outcome to the wrapped reporter.
 */
#include "ReplayReporter.h"

ReplayReporter::ReplayReporter (Reporter& reporterOfTheRun)
    : Reporter (reporterOfTheRun.getCommandName(), reporterOfTheRun.commentary(), reporterOfTheRun.diagnostics()),
      inner (reporterOfTheRun)
{
    // held is copied to that stream in end, so its lines must already be wrapped to the same
    // width.
    wrapDiagnosticsAs (held, inner.diagnostics());
}

int ReplayReporter::failWith (int exitCode, const juce::String& message, const juce::var& document)
{
    failure = Failure::said;
    failureCode = exitCode;
    failureMessage = message;
    failureDocument = document;
    return exitCode;
}

int ReplayReporter::failed (int exitCode, const juce::String& fallback)
{
    failure = Failure::written;
    failureCode = exitCode;
    failureMessage = fallback;
    return exitCode;
}

int ReplayReporter::usageError (const juce::String& message)
{
    failure = Failure::usage;
    failureMessage = message;
    return 2;
}

int ReplayReporter::end (const juce::Result& replay, bool departed, int exitCode)
{
    if (failure == Failure::usage)
        return inner.usageError (failureMessage);

    auto& diagnosticsOfTheRun = inner.diagnostics();
    const auto verdict = "replay: " + replay.getErrorMessage();
    // If the command reported no failure, a failed replay is itself the cause; if it did and
    // nothing departed, the replay's verdict is the consequence and is written second.
    const bool cause = replay.failed() && (departed || failure == Failure::none);
    const bool consequence = replay.failed() && ! cause;
    if (cause)
        writeDiagnostic (diagnosticsOfTheRun, verdict);
    diagnosticsOfTheRun << held.str() << std::flush;
    held.str ({});

    switch (failure)
    {
        case Failure::none: return cause ? inner.failed (1, verdict) : exitCode;
        case Failure::said:
            if (! replay.failed())
                return inner.failWith (failureCode, failureMessage, failureDocument);
            writeDiagnostic (diagnosticsOfTheRun, failureMessage);
            if (consequence)
                writeDiagnostic (diagnosticsOfTheRun, verdict);
            return inner.failed (cause ? 1 : failureCode, cause ? verdict : failureMessage);
        case Failure::written:
            if (consequence)
                writeDiagnostic (diagnosticsOfTheRun, verdict);
            return inner.failed (cause ? 1 : failureCode, failureMessage);
        case Failure::usage: break;
    }
    return exitCode;
}
