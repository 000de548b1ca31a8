/*
 * Carries changes from the message thread to a thread that writes them. The timer notices a
 * change, waits for quiet and leaves a copied state in a single slot under the lock; run() takes
 * it from there and saves it. A newer state replaces one not yet taken, so only the latest reaches
 * the disk.
 */
#include "SessionKeeper.h"
#include <iostream>

SessionKeeper::SessionKeeper (juce::ValueTree m, const DeviceImage& i, std::function<Session::Choices()> choices,
                              juce::File f)
    : juce::Thread ("session writer"), modes (std::move (m)), image (i), choicesNow (std::move (choices)),
      file (std::move (f)), lastImage (image.getContents()), lastChoices (choicesNow())
{
    modes.addListener (this);
    startThread();
    startTimer (lookMs);
}

SessionKeeper::~SessionKeeper() { stop(); }

void SessionKeeper::stop()
{
    stopTimer();
    modes.removeListener (this);
    // The flag goes up before the wake, so run() finds it set; a state still in the slot is
    // written first, but an edit still settling is dropped.
    signalThreadShouldExit();
    wake.signal();
    // A write takes milliseconds; a disk that hangs must not keep the program from quitting.
    stopThread (10000);
}

void SessionKeeper::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    // The image and the choices have no listeners; they are small enough to compare.
    const auto contents = image.getContents();
    const auto choices = choicesNow();
    if (edited || contents != lastImage || choices != lastChoices)
    {
        edited = false;
        lastImage = contents;
        lastChoices = choices;
        lastEditAt = now;
        pending = true;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps round to zero.
    if (! pending || now - lastEditAt < (juce::uint32) settleMs)
        return;

    pending = false;
    auto state = std::make_unique<Session::State>();
    // A deep copy, so the writer shares no nodes with trees still being edited.
    state->modes = modes.createCopy();
    state->image = contents;
    state->choices = choices;
    {
        const juce::ScopedLock sl (lock);
        toWrite = std::move (state);
    }
    wake.signal();
}

void SessionKeeper::run()
{
    for (;;)
    {
        std::unique_ptr<Session::State> state;
        {
            const juce::ScopedLock sl (lock);
            state = std::move (toWrite);
        }
        if (state == nullptr)
        {
            if (threadShouldExit())
                return;
            // A signal given just before this wait is kept, so no state is missed.
            wake.wait (-1);
            continue;
        }
        // Said once for each new reason, not after every edit.
        const auto saved = Session::save (file, *state);
        if (saved.failed() && saved.getErrorMessage() != lastFailure)
            std::cerr << "The session could not be kept: " << saved.getErrorMessage() << "\n";
        lastFailure = saved.failed() ? saved.getErrorMessage() : juce::String();
    }
}
