/*
 * Answers two questions for an engine's options: which system version the transfer's pacing is
 * judged by, and which firmware server address applies, keeping the old address when a new one is
 * rejected.
 */
#include "UpgradeOptions.h"
#include "FirmwareServer.h"

namespace zelvor
{
int UpgradeOptions::operatingSystemVersionIndex()
{
    return (int) juce::SystemStats::getOperatingSystemType() - (int) juce::SystemStats::Windows;
}

juce::String UpgradeOptions::firmwareServerBaseUrl() const { return zelvor::firmwareServerBaseUrl (serverBaseUrl); }

bool UpgradeOptions::setFirmwareServerBaseUrl (const juce::String& url)
{
    const auto base = httpsBaseUrl (url);
    if (base.isEmpty())
        return false;
    serverBaseUrl = base;
    return true;
}
} // namespace zelvor
