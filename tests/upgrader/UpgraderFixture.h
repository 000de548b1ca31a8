#pragma once

#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/FirmwarePackets.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/UpgradeEngine.h"
#include "upgrader/WaitMs.h"
#include "wizard/UpgradeTexts.h"
#include <gtest/gtest.h>

using Step = zelvor::UpgradeEngine::Step;

// Records every box and title the engine has the wizard show, in the wizard's words, and
// answers its unit chooser as a user would: by default with OK on whatever the chooser
// preselected.
class ScriptedView final : public zelvor::UpgradeView
{
public:
    struct Shown
    {
        juce::String title, message;
    };

    void report (Notice notice, const juce::String& reason) override
    {
        const auto box = zelvor::UpgradeTexts::box (notice, reason);
        boxes.push_back ({ box.title, box.message });
    }

    bool askToLeaveUpgradeMode() override
    {
        const auto question = zelvor::UpgradeTexts::leaveUpgradeModeQuestion();
        boxes.push_back ({ question.title, question.message });
        return confirm;
    }

    void titleChanged (const TitleFacts& facts) override { windowTitle = zelvor::UpgradeTexts::title (facts); }

    int chooseVersion (const juce::StringArray& versions) override
    {
        versionEntries = versions.size();
        return versionAnswer;
    }

    juce::File chooseFirmwareFile (const juce::File&) override
    {
        ++fileChooserOpened;
        if (onFileChooser)
            onFileChooser();
        return firmwareToChoose;
    }

    bool confirmTransfer (const zelvor::FirmwareImage::Facts& image, int productId) override
    {
        const auto question = zelvor::UpgradeTexts::transferQuestion (image, productId);
        transferQuestions.push_back ({ question.title, question.message });
        return confirmWriting;
    }

    juce::String chooseUnit (const zelvor::UnitChoice& choice, const juce::String& title) override
    {
        chooserTitles.add (title);
        chooserEntries = choice.names.size();
        return answer ? answer (choice) : choice.preselectedName();
    }

    void statusChanged (const juce::String& text) override { statuses.add (text); }

    struct ConnectWait
    {
        bool waiting;
        int productId;
        bool midiSystemAvailable;
        bool operator== (const ConnectWait& o) const
        {
            return waiting == o.waiting && productId == o.productId && midiSystemAvailable == o.midiSystemAvailable;
        }
    };
    void connectWaitChanged (Wait wait, int productId, MidiSystem midiSystem) override
    {
        connectWaits.push_back ({ wait == Wait::begins, productId, midiSystem == MidiSystem::available });
    }
    void waitingForUnit (int) override
    {
        if (onWaitingForUnit)
            onWaitingForUnit();
    }
    void progressChanged (double progress) override { progresses.push_back (progress); }
    void stepsChanged (const zelvor::StepStates& enabled) override { stepStates.push_back (enabled); }

    std::function<juce::String (const zelvor::UnitChoice&)> answer;
    std::function<void()> onFileChooser;    // runs while the file chooser is open
    std::function<void()> onWaitingForUnit; // runs at each second of Connect's wait
    std::vector<ConnectWait> connectWaits;
    bool confirm = false;
    bool confirmWriting = true; // the question before the transfer
    int versionAnswer = 0, versionEntries = 0, fileChooserOpened = 0;
    juce::File firmwareToChoose;
    std::vector<Shown> boxes;
    std::vector<Shown> transferQuestions; // kept apart: each upgrade asks one
    juce::String windowTitle;
    juce::StringArray chooserTitles, statuses;
    std::vector<double> progresses;
    std::vector<zelvor::StepStates> stepStates;
    int chooserEntries = 0;
};

// An upgrade engine for a Tevrak 3 with the scripted view, one emulated unit plugged in and
// the in-process ports installed. Pacing is on, the options' default on every platform but
// old Windows.
class UpgraderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MidiPortSystem::setCurrent (&ports);
        unit = makeUnit();
        folder = juce::File::createTempFile ("veltro-upgrader");
        folder.createDirectory();
    }

    void TearDown() override
    {
        wizard.reset();
        unit.reset();
        MidiPortSystem::setCurrent (nullptr);
        folder.deleteRecursively();
    }

    // A unit of the model, plugged into the in-process ports under its normal name.
    std::unique_ptr<EmulatedTevrakUnit> makeUnit (const KeyboardModel& model = defaultKeyboardModel)
    {
        return std::make_unique<EmulatedTevrakUnit> (ports, model.portName, model.productId);
    }

    // A fresh engine; with autoMode it starts the chain, as the wizard's window does when
    // it opens.
    zelvor::UpgradeEngine& makeWizard (int product = defaultKeyboardModel.productId, bool autoMode = false)
    {
        wizard = std::make_unique<zelvor::UpgradeEngine> (product, true, dialogs);
        if (serverUrl.isNotEmpty())
        {
            EXPECT_TRUE (wizard->getOptions().setFirmwareServerBaseUrl (serverUrl));
        }
        wizard->getOptions().autoMode = autoMode;
        if (autoMode)
            wizard->connect();
        return *wizard;
    }

    // An engine whose transfer does not pause: quicker, and the bytes are the same.
    zelvor::UpgradeEngine& makeUnpacedWizard()
    {
        auto& w = makeWizard();
        w.getOptions().windowsVersionIndex = 0;
        return w;
    }

    // Waits, with the message loop running, until the condition holds or the time is up.
    static bool waitFor (std::function<bool()> condition, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            zelvor::waitMs (5);
        }
        return true;
    }

    // An image whose bytes are all different from their neighbours, so misplaced bytes show.
    juce::File makeImage (int size, const juce::String& name = "tevrak_3x_fw.bin")
    {
        juce::MemoryBlock data ((size_t) size);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (char) ((i * 7 + i / 256) & 0xFF);
        auto f = folder.getChildFile (name);
        f.replaceWithData (data.getData(), data.getSize());
        return f;
    }

    // The file's bytes followed by zeros up to a whole number of packets.
    static std::vector<juce::uint8> paddedContents (const juce::File& f)
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        std::vector<juce::uint8> bytes ((const juce::uint8*) data.getData(),
                                        (const juce::uint8*) data.getData() + data.getSize());
        const auto packet = (size_t) zelvor::FirmwarePackets::dataBytesPerPacket;
        bytes.resize ((bytes.size() + packet - 1) / packet * packet, 0);
        return bytes;
    }

    // Puts the unit into upgrade mode and opens its upgrade port, as Enter and Activate do.
    void enterAndActivate()
    {
        auto& w = wizard != nullptr ? *wizard : makeWizard();
        w.takeUnit (defaultKeyboardModel.portName);
        w.enter();
        ASSERT_EQ (w.getCompletedStep(), Step::enter);
        w.activate();
        ASSERT_EQ (w.getCompletedStep(), Step::activate);
        ASSERT_TRUE (w.getHandler().isReady());
    }

    VirtualMidiPorts ports;
    ScriptedView dialogs;
    std::unique_ptr<EmulatedTevrakUnit> unit;
    std::unique_ptr<zelvor::UpgradeEngine> wizard;
    juce::String serverUrl; // the engines' firmware server; empty: the configured one
    juce::File folder;
};
