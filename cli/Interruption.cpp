#include "Interruption.h"
#include "platform/Terminal.h"
#include "base/PrintableText.h"
#include "base/AtomicFile.h"
#include "platform/Signals.h"
#include <cstring>

namespace
{
std::atomic<int> signalsSeen { 0 };
std::atomic<zelvor::UpgradeEngine*> runningEngine { nullptr }, engineToStop { nullptr };
std::atomic<int> secondSignalExitCode { 0 }; // 0: the unit has not been touched yet
char advice[2048];
std::atomic<size_t> adviceLength { 0 };

// Only async-signal-safe work here: atomics, writing the advice and ending at once.
void onSignal (int)
{
    const int seen = ++signalsSeen;
    if (auto* running = runningEngine.load())
        running->requestAbort();
    auto* engine = engineToStop.load();
    if (engine != nullptr)
        engine->requestStop();

    const int exitCode = secondSignalExitCode.load();
    if (seen >= 2 && exitCode != 0 && ! (engine != nullptr && engine->isFinalResetRunning()))
    {
        Platform::writeToStandardError (advice, adviceLength.load());
        AtomicFile::removeUnfinished();
        Platform::endNow (exitCode);
    }
}
} // namespace

Interruption::Interruption()
{
    signalsSeen = 0;
    secondSignalExitCode = 0;
    engineToStop = nullptr;
    handlers = std::make_unique<Platform::EndingSignals> (onSignal, false);
}

Interruption::~Interruption()
{
    handlers.reset(); // the previous handlers back
    engineToStop = nullptr;
    secondSignalExitCode = 0;
}

Interruption::RunningEngine::RunningEngine (zelvor::UpgradeEngine& engine) { runningEngine = &engine; }

Interruption::RunningEngine::~RunningEngine()
{
    engineToStop = nullptr;
    runningEngine = nullptr;
}

bool Interruption::wasSignalled() const noexcept { return signalsSeen > 0; }

bool Interruption::mayHaveTouchedUnit() const noexcept { return secondSignalExitCode != 0; }

void Interruption::unitMayBeTouched (zelvor::UpgradeEngine& engine, const juce::String& text, int exitCode)
{
    const auto bytes = juce::jmin ((size_t) text.getNumBytesAsUTF8(), sizeof (advice));
    // A length of 0 during the copy keeps a signal in between from printing half-written advice.
    // The exit code is stored last, because a nonzero value is what lets the handler print and
    // exit.
    adviceLength = 0;
    std::memcpy (advice, text.toRawUTF8(), bytes);
    adviceLength = bytes;
    engineToStop = &engine;
    secondSignalExitCode = exitCode;
    // A signal that came before engineToStop was set could not request this stop, so it is made up
    // for here.
    if (signalsSeen > 0)
        engine.requestStop();
}

juce::String shellQuoted (const juce::String& text)
{
    const juce::String plain ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_./,:=+@%");
    if (Platform::usersShell() == Platform::Shell::cmd)
    {
        // cmd takes a path's backslashes as they are; anything else in double quotes, which no
        // file name holds. What a terminal would act on is shown in its printable form.
        if (text.isNotEmpty() && text.containsOnly (plain.removeCharacters ("%") + "\\"))
            return text;
        return "\"" + printableText (text) + "\"";
    }
    if (text.isNotEmpty() && text.containsOnly (plain))
        return text;
    // What a terminal would act on is written as bash's $'...' escapes: the command still
    // names the same file when pasted, and prints safely.
    if (printableText (text) != text)
        return "$'" + printableText (text.replace ("\\", "\\\\").replace ("'", "\\'")) + "'";
    return "'" + text.replace ("'", "'\\''") + "'";
}
