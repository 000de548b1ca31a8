/*
 * A timer walks JUCE's list of native windows and flushes each.
 */
#include "WineRepaints.h"
#include "platform/Process.h"

WineRepaints::WineRepaints()
{
    if (Platform::runsUnderWine())
        startTimerHz (60);
}

WineRepaints::~WineRepaints() { stopTimer(); }

void WineRepaints::timerCallback()
{
    // Counting down keeps the remaining indices valid if a peer goes.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
