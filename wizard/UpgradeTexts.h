#pragma once

#include "upgrader/UpgradeView.h"

// The wizard's words for what the upgrade engine reports: its titles and its boxes.
namespace zelvor::UpgradeTexts
{
struct Box
{
    enum class Icon
    {
        none,
        information,
        warning
    };

    Icon icon = Icon::none;
    juce::String title, message;
};

// The box that tells of a notice; a refusal's or failure's message is its reason.
Box box (UpgradeView::Notice notice, const juce::String& reason);

// The question put when units wait in upgrade mode, answered Yes or No.
Box leaveUpgradeModeQuestion();

// What Connect's wait shows as the status while it waits.
juce::String connectWaitStatus (int productId, bool midiSystemAvailable);

// What an empty unit chooser says under its list.
juce::String emptyUnitListNote (bool midiSystemAvailable);

// The launch warning's message; with the server, it adds that M takes a file from this computer.
juce::String launchWarning (bool useServer);

// The question before the transfer, answered OK or Cancel: the image's name, size and CRC-32.
Box transferQuestion (const FirmwareImage::Facts& image, int productId);

juce::String title (const UpgradeView::TitleFacts& facts);
} // namespace zelvor::UpgradeTexts
