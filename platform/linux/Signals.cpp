/*
 * Installs handlers for the signals that ask the program to end, and carries the news from a
 * handler to the message loop. EndingSignals swaps the handlers in for its lifetime and then
 * restores the earlier ones, so nested objects must end in reverse order. For the loop,
 * callOnMessageThreadWhenWoken must have made the pipe before wakeMessageLoop writes to it.
 */
#include "platform/Signals.h"
#include <array>
#include <fcntl.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

namespace Platform
{
namespace
{
constexpr std::array<int, 3> endingSignals { SIGINT, SIGTERM, SIGHUP };

struct sigaction actionFor (SignalHandler handler, bool restartCalls)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // No further signals are blocked: while the handler runs, only its own signal waits.
    sigemptyset (&action.sa_mask);
    // Without SA_RESTART a blocking call cut short by the signal fails with EINTR, which lets its
    // caller notice.
    action.sa_flags = restartCalls ? SA_RESTART : 0;
    return action;
}

// Read end, then write end; -1 means no pipe has been made yet.
int wakePipe[2] = { -1, -1 };
} // namespace

struct EndingSignals::Previous
{
    std::array<struct sigaction, endingSignals.size()> actions {};
};

EndingSignals::EndingSignals (SignalHandler handler, bool restartCalls) : previous (std::make_unique<Previous>())
{
    const auto action = actionFor (handler, restartCalls);
    for (size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction (endingSignals[i], &action, &previous->actions[i]);
}

EndingSignals::~EndingSignals()
{
    for (size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction (endingSignals[i], &previous->actions[i], nullptr);
}

void handleEndingSignalsLeftToDefault (SignalHandler handler)
{
    const auto action = actionFor (handler, true);
    for (const int number : endingSignals)
    {
        struct sigaction current = {};
        if (::sigaction (number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue; // a program's own handler, or an ignored signal, stays as it is
        ::sigaction (number, &action, nullptr);
    }
}

void endBySignal (int signalNumber) noexcept
{
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber); // delivered, by its default action, once the handler returns
}

void writeToStandardError (const char* text, size_t numBytes) noexcept
{
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, numBytes);
}

void endNow (int exitCode) noexcept { ::_exit (exitCode); }

bool callOnMessageThreadWhenWoken (std::function<void()> onWake)
{
    // A pipe the handler writes a byte to: the message loop watches its other end.
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [onWake = std::move (onWake)] (int fd) {
        char bytes[16];
        // Empties the pipe first, so several wakes close together may end in one onWake. The read
        // end does not block, which is what ends this loop.
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {
        }
        onWake();
    });
    return true;
}

void wakeMessageLoop() noexcept
{
    const char byte = 1;
    // write may be called from a signal handler. If the pipe is full the byte is lost, but those
    // already in it will wake the loop.
    [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);
}
} // namespace Platform
