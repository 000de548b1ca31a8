#include "EndOfRun.h"
#include "model/Corvex.h"
#include "base/AtomicFile.h"
#include "platform/Process.h"
#include "platform/Signals.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cerrno>

namespace
{
volatile std::sig_atomic_t signalsSeen = 0;

void onSignal (int number)
{
    // Only what is safe in a signal handler: the message thread does the rest.
    const int interruptedErrno = errno; // a handler leaves errno as it found it
    if (signalsSeen++ > 0)
    {
        AtomicFile::removeUnfinished(); // a session write cut short leaves nothing beside it
        Platform::endBySignal (number);
    }
    else
    {
        Platform::wakeMessageLoop();
    }
    errno = interruptedErrno;
}

void saveSession()
{
    // After the usual shutdown the engine is gone and has written the session itself.
    if (auto* engine = Corvex::getInstanceWithoutCreating())
        engine->saveSessionNow();
}
} // namespace

namespace EndOfRun
{
void quitOnSignals()
{
    const bool woken = Platform::callOnMessageThreadWhenWoken ([] {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
    // Kept to the very end of the run, past the static destructors: never deleted, and held
    // here so that it is not lost either.
    static Platform::EndingSignals* keptToTheEnd = nullptr;
    if (woken && keptToTheEnd == nullptr)
        keptToTheEnd = new Platform::EndingSignals (onSignal, true);
}

void saveSessionWhenTheDisplayGoes() { Platform::onDisplayLost (saveSession); }
} // namespace EndOfRun
