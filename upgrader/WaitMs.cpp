#include "WaitMs.h"

namespace zelvor
{
void waitMs (int milliseconds)
{
    auto* messageManager = juce::MessageManager::getInstance();
    jassert (messageManager->isThisTheMessageThread());

    // The loop's own clock counts whole milliseconds, so it can end a wait early when
    // messages are pending; the high-resolution clock makes every pause as long as asked.
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        const auto remaining = end - juce::Time::getMillisecondCounterHiRes();
        messageManager->runDispatchLoopUntil (juce::jlimit (0, 100, (int) std::ceil (remaining)));
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}
} // namespace zelvor
