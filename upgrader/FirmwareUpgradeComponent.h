#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

namespace zelvor
{
// The firmware upgrade wizard: five steps (Connect, Enter, Activate, Load File or Select
// Version, Upgrade), a progress bar and a status line.
class FirmwareUpgradeComponent final : public juce::Component,
                                       private juce::Button::Listener
{
public:
    class MidiInputHandler;

    FirmwareUpgradeComponent (int productId, bool useServer);
    ~FirmwareUpgradeComponent() override;

    void userTriedToCloseWindow() override;
    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The step machine.
    void setCompletedStep (int step);
    int getCompletedStep() const;
    double getProgress() const;
    void setBusy (bool shouldBeBusy);
    void setUpgradeProgress (int step, int done, int total);
    void setStatusText (const juce::String& text);
    juce::String getStatusText() const { return headingLabel.getText(); }
    juce::String upgradeTitle() const;
    void showTitleStatus (const juce::String& text);
    juce::String getWindowTitle() const { return windowTitle; }
    void setIdentifiedProduct (int productId);

    // Sends every unit in upgrade mode the reset packet; true when none is left.
    bool leaveUpgradeMode();

    // The five steps.
    void onConnectClicked();
    void onEnterClicked();
    void onActivateClicked();
    void onLoadClicked();
    void onUpgradeClicked();

    // What the last Upgrade step ended with (for callers without a window to read boxes).
    juce::Result lastUpgradeResult { juce::Result::fail ("No upgrade has run") };

    // The command line keeps a unit that a failed transfer left in upgrade mode there, so
    // that it can be written again; the window's wizard always lets it go.
    void keepUnitsInUpgradeModeOnClose() { resetUnitsOnClose = false; }

    // Created on first need; lives as long as the wizard.
    MidiInputHandler& getHandler();

    juce::TextButton& getStepButton (int index) { return stepButtons[(size_t) index]; }
    static juce::String stepButtonText (int index, bool useServer);
    static juce::String stepInstruction (int index, bool useServer);

    static const juce::String moduleName, moduleVersion;

    bool useServer;
    const bool launchUseServer;
    int productId;
    const int launchedProductId;
    juce::String unitPortName, upgradePortName;
    juce::File firmwareFile;
    int upgradePortProductId;
    juce::ValueTree firmwares;

private:
    bool resetUnitsOnClose = true;
    void buttonClicked (juce::Button* button) override;
    void updateStepButtons();
    void sendResetToUpgradePorts();
    void setWindowTitle (const juce::String& newTitle);

    juce::TooltipWindow tooltipWindow { this, 700 };
    std::array<juce::Label, 5> stepLabels, rowCaptions, instructionLabels;
    std::array<juce::TextButton, 5> stepButtons;
    juce::Label noteCaption, noteText, headingLabel;

    juce::CriticalSection progressLock;
    int completedStep = -1;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    juce::String windowTitle;

    std::unique_ptr<MidiInputHandler> handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
};

// Shows the launch warning (when asked) and runs the wizard in a modal dialog; returns the
// dialog's result, 0 when the user declines the warning.
int runWizardDialogModal (int productId, juce::Component* centreAround, bool showWarning, bool useServer);
} // namespace zelvor
