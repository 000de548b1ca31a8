#pragma once

#include <juce_events/juce_events.h>

namespace zelvor
{
// The upgrader's only way to pause: keeps the message loop running, in slices of at most
// 100 ms, for at least the given time. waitMs (0) is one pass of the message loop.
void waitMs (int milliseconds);
} // namespace zelvor
