#pragma once

#include "emulator/EmulatedTevrakUnit.h"
#include "upgrader/DeviceSelectComponent.h"
#include "upgrader/FirmwareSelectComponent.h"
#include "upgrader/FirmwareUpgradeComponent.h"
#include "upgrader/MidiInputHandler.h"
#include "upgrader/UpgraderFlags.h"
#include "upgrader/WaitMs.h"
#include "upgrader/WizardDialogs.h"
#include <gtest/gtest.h>

// Records every box the wizard shows and answers its unit chooser as a user would:
// by default with OK on whatever the chooser preselected.
class ScriptedDialogs final : public zelvor::WizardDialogs
{
public:
    struct Box
    {
        juce::String title, message;
    };

    void showMessage (juce::MessageBoxIconType, const juce::String& title, const juce::String& message) override
    {
        boxes.push_back ({ title, message });
    }

    bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String&,
                      const juce::String&) override
    {
        boxes.push_back ({ title, message });
        return confirm;
    }

    int runVersionChooser (zelvor::FirmwareSelectComponent& chooser, juce::Component*) override
    {
        versionEntries = chooser.getComboBox().getNumItems();
        lastDownloadUrl = chooser.getDownloadUrl().toString (false);
        if (chooser.isOkPending())
        {
            while (chooser.getResult() < 0)
                zelvor::waitMs (0);
            return chooser.getResult();
        }
        return versionAnswer;
    }

    juce::File chooseFirmwareFile (const juce::File&) override
    {
        ++fileChooserOpened;
        return firmwareToChoose;
    }

    int runUnitChooser (zelvor::DeviceSelectComponent& chooser, juce::Component*, const juce::String& title) override
    {
        chooserTitles.add (title);
        chooserEntries = chooser.getComboBox().getNumItems();
        if (chooser.isOkPending())
        {
            while (chooser.getResult() < 0)
                zelvor::waitMs (0);
            return chooser.getResult();
        }
        return answer ? answer (chooser) : pressOk (chooser);
    }

    static int pressOk (zelvor::DeviceSelectComponent& chooser)
    {
        chooser.getOkButton().triggerClick();
        for (int i = 0; i < 20 && chooser.getResult() < 0; ++i)
            zelvor::waitMs (1);
        return juce::jmax (0, chooser.getResult());
    }

    std::function<int (zelvor::DeviceSelectComponent&)> answer;
    bool confirm = false;
    int versionAnswer = 1, versionEntries = 0, fileChooserOpened = 0;
    juce::String lastDownloadUrl;
    juce::File firmwareToChoose;
    std::vector<Box> boxes;
    juce::StringArray chooserTitles;
    int chooserEntries = 0;
};

// A wizard for a Tevrak 3, with one emulated unit plugged in, the in-process ports and
// the scripted dialogs installed. Pacing is on, as on every platform but old Windows.
class UpgraderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zelvor::UpgraderFlags::autoMode = false;
        zelvor::UpgraderFlags::repeatMode = false;
        zelvor::UpgraderFlags::busy = false;
        zelvor::UpgraderFlags::windowsVersionIndex = 7;
        zelvor::WizardDialogs::setCurrent (&dialogs);
        MidiPortSystem::setCurrent (&ports);
        unit = std::make_unique<EmulatedTevrakUnit> (ports, "Tevrak 3X MIDI", 147);
        folder = juce::File::createTempFile ("veltro-upgrader");
        folder.createDirectory();
    }

    void TearDown() override
    {
        wizard.reset();
        unit.reset();
        MidiPortSystem::setCurrent (nullptr);
        zelvor::WizardDialogs::setCurrent (nullptr);
        zelvor::UpgraderFlags::autoMode = false;
        zelvor::UpgraderFlags::windowsVersionIndex = 0;
        folder.deleteRecursively();
    }

    zelvor::FirmwareUpgradeComponent& makeWizard (int product = 147)
    {
        wizard = std::make_unique<zelvor::FirmwareUpgradeComponent> (product, true);
        return *wizard;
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
        bytes.resize ((bytes.size() + 511) / 512 * 512, 0);
        return bytes;
    }

    // Puts the unit into upgrade mode and opens its upgrade port, as Enter and Activate do.
    void enterAndActivate()
    {
        auto& w = wizard != nullptr ? *wizard : makeWizard();
        w.unitPortName = "Tevrak 3X MIDI";
        w.onEnterClicked();
        ASSERT_EQ (w.getCompletedStep(), 1);
        w.onActivateClicked();
        ASSERT_EQ (w.getCompletedStep(), 2);
        ASSERT_TRUE (w.getHandler().isReady());
    }

    VirtualMidiPorts ports;
    ScriptedDialogs dialogs;
    std::unique_ptr<EmulatedTevrakUnit> unit;
    std::unique_ptr<zelvor::FirmwareUpgradeComponent> wizard;
    juce::File folder;
};
