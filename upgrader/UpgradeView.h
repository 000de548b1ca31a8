#pragma once

#include "FirmwareImage.h"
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
    // What the engine tells the user; each view words it. A refusal or failure comes with
    // its reason, the text of the step's result.
    enum class Notice
    {
        unitNotUpgradable,  // the chosen port is no unit this program upgrades
        onlyOneUnit,        // more than one unit is connected
        notForThisUpgrader, // the unit is of another product than the one launched for
        stillInUpgradeMode, // units asked to leave upgrade mode did not
        enterFailed,        // the unit did not enter upgrade mode
        targetNotFound,     // the unit chooser found no unique unit to preselect
        noMidiSystem,       // the same, and there is no MIDI system to list ports from at all
        inputNotOpened,     // the upgrade port's input could not be opened
        notAnUpgradePort,   // Activate was given a port that is no upgrade port
        wrongFirmware,      // the firmware file is not for the unit
        firmwareUnreadable, // the chosen firmware file could not be taken
        notFirmware,        // the file or download is text, not a firmware image
        downloadFailed,     // the firmware download failed
        upgradeSucceeded,
        upgradeFailed,
        about // the wizard's about key
    };

    // What the wizard's title shows, for the view to word.
    struct TitleFacts
    {
        enum class Shows
        {
            plain,
            waitedSeconds, // the Connect wait's seconds so far
            product,       // the product Connect identified
            testModeKey,   // the test mode key was pressed
            serverModeKey  // the server mode key was pressed
        };

        Shows shows = Shows::plain;
        int waitedSeconds = 0, productId = 0;
        bool repeatMode = false, testMode = false, usingServer = true;
        int upgradeCount = 0, repeatRounds = 0;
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

    // Connect waits for a unit; so many seconds of the wait are left.
    virtual void waitingForUnit (int secondsLeft) { juce::ignoreUnused (secondsLeft); }

    // Connect's wait for a unit of the product begins or ends; a wait without a MIDI system to
    // list ports from waits for that first.
    enum class Wait
    {
        begins,
        ends
    };
    enum class MidiSystem
    {
        available,
        missing
    };
    virtual void connectWaitChanged (Wait wait, int productId, MidiSystem midiSystem)
    {
        juce::ignoreUnused (wait, productId, midiSystem);
    }

    // The transfer entered a phase; the bytes of the image written so far, of the total.
    virtual void transferPhaseChanged (TransferPhase phase) { juce::ignoreUnused (phase); }
    virtual void transferProgress (juce::int64 bytesDone, juce::int64 bytesTotal)
    {
        juce::ignoreUnused (bytesDone, bytesTotal);
    }

    virtual void stepsChanged (const StepStates& enabled) { juce::ignoreUnused (enabled); }
    virtual void progressChanged (double progress) { juce::ignoreUnused (progress); }
    virtual void statusChanged (const juce::String& text) { juce::ignoreUnused (text); }
    virtual void titleChanged (const TitleFacts& title) { juce::ignoreUnused (title); }
    virtual void transferRunning (bool running) { juce::ignoreUnused (running); }

    virtual void report (Notice notice, const juce::String& reason) = 0;

    // Units wait in upgrade mode: true to ask them to leave it.
    virtual bool askToLeaveUpgradeMode() = 0;

    // The name shown for the chosen unit, or an empty string when cancelled. A chooser
    // that stays open may look again (findUnits) as units come and go.
    virtual juce::String chooseUnit (const UnitChoice& choice, const juce::String& title) = 0;

    // The index of the chosen line ("name Vversion"), or -1 when cancelled.
    virtual int chooseVersion (const juce::StringArray& versions) = 0;

    // A "*.bin" file starting at the given one; an empty file when cancelled.
    virtual juce::File chooseFirmwareFile (const juce::File& start) = 0;

    // The last question before the transfer: true to write this image into the unit.
    virtual bool confirmTransfer (const FirmwareImage::Facts& image, int productId) = 0;
};
} // namespace zelvor

namespace zelvor
{
// For callers that drive the transfer themselves: shows nothing and declines every question.
class QuietUpgradeView final : public UpgradeView
{
public:
    void report (Notice, const juce::String&) override {}
    bool askToLeaveUpgradeMode() override { return false; }
    juce::String chooseUnit (const UnitChoice&, const juce::String&) override { return {}; }
    int chooseVersion (const juce::StringArray&) override { return -1; }
    juce::File chooseFirmwareFile (const juce::File&) override { return {}; }
    bool confirmTransfer (const FirmwareImage::Facts&, int) override { return false; }
};
} // namespace zelvor
