#pragma once

#include "UnitChoice.h"
#include <array>

namespace zelvor
{
// The steps: Connect, Enter, Activate, Load File or Select Version, and Upgrade.
inline constexpr int upgradeStepCount = 5;
using StepStates = std::array<bool, (size_t) upgradeStepCount>;

// How the upgrade engine reaches the user: the wizard's window, the terminal, or a test's
// script. Reports come on the message thread; questions block until answered.
class UpgradeView
{
public:
    enum class Box
    {
        plain,
        information,
        warning
    };

    // The parts of the transfer, as the unit sees them.
    enum class TransferPhase
    {
        connecting,
        erasing,
        installing,
        resetting
    };

    // The status text the wizard shows for a phase.
    static const char* phaseText (TransferPhase phase)
    {
        switch (phase)
        {
            case TransferPhase::connecting: return "Connecting...";
            case TransferPhase::erasing: return "Erasing...";
            case TransferPhase::installing: return "Installing...";
            case TransferPhase::resetting: return "Resetting...";
        }
        return "";
    }

    virtual ~UpgradeView() = default;

    // Typed reports, for views that tell these apart (the window shows the texts and
    // titles below instead).

    // Connect waits for a unit; so many seconds of the wait are left.
    virtual void waitingForUnit (int secondsLeft) { juce::ignoreUnused (secondsLeft); }

    // The unit chooser found no unique unit to preselect. True when the view says so itself;
    // otherwise the engine shows its "Warning: Cannot find target unit!" box.
    virtual bool targetNotFound() { return false; }

    // The transfer entered a phase; the bytes of the image written so far, of the total.
    virtual void transferPhaseChanged (TransferPhase phase) { juce::ignoreUnused (phase); }
    virtual void transferProgress (juce::int64 bytesDone, juce::int64 bytesTotal)
    {
        juce::ignoreUnused (bytesDone, bytesTotal);
    }

    // The Upgrade step ended with this result. True when the view reports it itself;
    // otherwise the engine shows its success or error box.
    virtual bool upgradeFinished (const juce::Result& result)
    {
        juce::ignoreUnused (result);
        return false;
    }

    virtual void stepsChanged (const StepStates& enabled) { juce::ignoreUnused (enabled); }
    virtual void progressChanged (double progress) { juce::ignoreUnused (progress); }
    virtual void statusChanged (const juce::String& text) { juce::ignoreUnused (text); }
    virtual void titleChanged (const juce::String& title) { juce::ignoreUnused (title); }
    virtual void transferRunning (bool running) { juce::ignoreUnused (running); }

    virtual void showBox (Box kind, const juce::String& title, const juce::String& message) = 0;

    // True for the first button.
    virtual bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                              const juce::String& cancelText) = 0;

    // The name shown for the chosen unit, or an empty string when cancelled. A chooser
    // that stays open may look again (findUnits) as units come and go.
    virtual juce::String chooseUnit (const UnitChoice& choice, const juce::String& title) = 0;

    // The index of the chosen line ("name Vversion"), or -1 when cancelled.
    virtual int chooseVersion (const juce::StringArray& versions) = 0;

    // A "*.bin" file starting at the given one; an empty file when cancelled.
    virtual juce::File chooseFirmwareFile (const juce::File& start) = 0;
};
} // namespace zelvor

namespace zelvor
{
// For callers that drive the transfer themselves: shows nothing and declines every question.
class QuietUpgradeView final : public UpgradeView
{
public:
    void showBox (Box, const juce::String&, const juce::String&) override {}
    bool askOkCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        return false;
    }
    juce::String chooseUnit (const UnitChoice&, const juce::String&) override { return {}; }
    int chooseVersion (const juce::StringArray&) override { return -1; }
    juce::File chooseFirmwareFile (const juce::File&) override { return {}; }
};
} // namespace zelvor
