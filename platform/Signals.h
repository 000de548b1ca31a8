#pragma once

#include <csignal>
#include <cstddef>
#include <functional>
#include <memory>

// The ways a program is ended from outside, and what may be done when it is: SIGINT (Ctrl+C),
// SIGTERM (logout, shutdown, kill) and SIGHUP (its terminal gone). On Windows the console's
// events arrive as these numbers: Ctrl+C and Ctrl+Break as SIGINT, closing the console,
// logging off and shutting down as SIGTERM. A handler does only what is safe in a signal
// handler: atomics and the calls below marked so.
namespace Platform
{
using SignalHandler = void (*) (int signalNumber);

// The handler takes the ending signals while this lives; the ones before it come back after.
// restartCalls: calls the signal cuts short go on (else they fail with EINTR).
class EndingSignals final
{
public:
    EndingSignals (SignalHandler handler, bool restartCalls);
    ~EndingSignals();

private:
    struct Previous;
    std::unique_ptr<Previous> previous;

    EndingSignals (const EndingSignals&) = delete;
    EndingSignals& operator= (const EndingSignals&) = delete;
};

// The handler takes each ending signal that would end the program at once (its default
// action), for the rest of the run; one a program handles, or ignores, stays as it is.
void handleEndingSignalsLeftToDefault (SignalHandler handler);

// Ends the program by the signal's own default action, as if no handler had taken it.
void endBySignal (int signalNumber) noexcept;

// Safe in a signal handler.
void writeToStandardError (const char* text, size_t numBytes) noexcept;
[[noreturn]] void endNow (int exitCode) noexcept;

// onWake runs on the message thread after each wakeMessageLoop(), which is safe in a signal
// handler. False when the loop cannot be woken so.
bool callOnMessageThreadWhenWoken (std::function<void()> onWake);
void wakeMessageLoop() noexcept;
} // namespace Platform
