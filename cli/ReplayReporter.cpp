#include "ReplayReporter.h"

ReplayReporter::ReplayReporter (Reporter& reporterOfTheRun)
    : Reporter (reporterOfTheRun.getCommandName(), reporterOfTheRun.commentary(), reporterOfTheRun.diagnostics()),
      inner (reporterOfTheRun)
{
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

int ReplayReporter::end (const juce::Result& replay, int exitCode)
{
    if (failure == Failure::usage)
        return inner.usageError (failureMessage);

    auto& diagnosticsOfTheRun = inner.diagnostics();
    const bool departed = replay.failed();
    const auto departure = "replay: " + replay.getErrorMessage();
    if (departed)
        writeDiagnostic (diagnosticsOfTheRun, departure);
    diagnosticsOfTheRun << held.str() << std::flush;
    held.str ({});

    switch (failure)
    {
        case Failure::none: return departed ? inner.failed (1, departure) : exitCode;
        case Failure::said:
            if (! departed)
                return inner.failWith (failureCode, failureMessage, failureDocument);
            writeDiagnostic (diagnosticsOfTheRun, failureMessage);
            return inner.failed (1, departure);
        case Failure::written: return inner.failed (departed ? 1 : failureCode, failureMessage);
        case Failure::usage: break;
    }
    return exitCode;
}
