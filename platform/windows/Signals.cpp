#include "platform/Signals.h"
#include <atomic>
#include <cstdlib>
#include <io.h>
#include <juce_events/juce_events.h>
#include <windows.h>

namespace Platform
{
namespace
{
std::atomic<SignalHandler> currentHandler { nullptr };
std::function<void()> wakeAction;

BOOL WINAPI onConsoleEvent (DWORD event)
{
    const auto handler = currentHandler.load();
    if (handler == nullptr)
        return FALSE; // the system's own end
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    handler (interrupt ? SIGINT : SIGTERM);
    // Windows ends the process once this returns from a closing console, a logoff or a
    // shutdown: the program is given the time it would have had to end by itself.
    if (! interrupt)
        Sleep (5000);
    return TRUE;
}

void install (SignalHandler handler)
{
    if (currentHandler.exchange (handler) == nullptr)
        SetConsoleCtrlHandler (onConsoleEvent, TRUE);
}
} // namespace

struct EndingSignals::Previous
{
    SignalHandler handler = nullptr;
};

EndingSignals::EndingSignals (SignalHandler handler, bool) : previous (std::make_unique<Previous>())
{
    previous->handler = currentHandler.load();
    install (handler);
}

EndingSignals::~EndingSignals()
{
    currentHandler = previous->handler;
    if (previous->handler == nullptr)
        SetConsoleCtrlHandler (onConsoleEvent, FALSE);
}

void handleEndingSignalsLeftToDefault (SignalHandler handler)
{
    SignalHandler none = nullptr;
    if (currentHandler.compare_exchange_strong (none, handler))
        SetConsoleCtrlHandler (onConsoleEvent, TRUE);
}

void endBySignal (int signalNumber) noexcept
{
    // As Windows ends a console program on Ctrl+C.
    ExitProcess (signalNumber == SIGINT ? (UINT) STATUS_CONTROL_C_EXIT : 128u + (UINT) signalNumber);
}

void writeToStandardError (const char* text, size_t numBytes) noexcept
{
    [[maybe_unused]] const auto written = _write (2, text, (unsigned int) numBytes);
}

void endNow (int exitCode) noexcept { std::_Exit (exitCode); }

bool callOnMessageThreadWhenWoken (std::function<void()> onWake)
{
    if (wakeAction)
        return false;
    wakeAction = std::move (onWake);
    return true;
}

// Console events come on a thread of their own, where the message queue may be reached.
void wakeMessageLoop() noexcept
{
    if (wakeAction)
        juce::MessageManager::callAsync (wakeAction);
}
} // namespace Platform
