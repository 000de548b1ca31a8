#pragma once

#include "upgrader/MidiInputHandler.h"
#include "upgrader/UpgradeEngine.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

namespace zelvor
{
// The firmware upgrade wizard: a button for each step (Connect, Enter, Activate, Load File or
// Select Version, Upgrade), a progress bar and a status line. It shows what its engine reports and
// answers the engine's questions with boxes and choosers.
class FirmwareUpgradeComponent final : public juce::Component,
                                       public UpgradeView,
                                       private juce::Button::Listener
{
public:
    using MidiInputHandler = zelvor::MidiInputHandler;

    FirmwareUpgradeComponent (int productId, bool useServer);
    ~FirmwareUpgradeComponent() override;

    void userTriedToCloseWindow() override;
    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The steps.
    void onConnectClicked() { engine.connect(); }
    void onEnterClicked() { engine.enter(); }
    void onActivateClicked() { engine.activate(); }
    void onLoadClicked() { engine.load(); }
    void onUpgradeClicked() { engine.upgrade(); }

    UpgradeEngine& getEngine() noexcept { return engine; }
    UpgradeEngine::Step getCompletedStep() const { return engine.getCompletedStep(); }
    juce::String getStatusText() const { return headingLabel.getText(); }
    juce::String getWindowTitle() const { return windowTitle; }

    juce::TextButton& getStepButton (int index) { return stepButtons[(size_t) index]; }
    static juce::String stepButtonText (int index, bool useServer);
    static juce::String stepInstruction (int index, bool useServer);

    // The view's side.
    void stepsChanged (const StepStates& enabled) override;
    void progressChanged (double newProgress) override;
    void statusChanged (const juce::String& text) override;
    void titleChanged (const TitleFacts& facts) override;
    void transferRunning (bool running) override;
    void connectWaitChanged (Wait wait, int productId, MidiSystem midiSystem) override;
    void report (Notice notice, const juce::String& reason) override;
    bool askToLeaveUpgradeMode() override;
    juce::String chooseUnit (const UnitChoice& choice, const juce::String& title) override;
    int chooseVersion (const juce::StringArray& versions) override;
    juce::File chooseFirmwareFile (const juce::File& start) override;
    bool confirmTransfer (const FirmwareImage::Facts& image, int productId) override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::TooltipWindow tooltipWindow { this, 700 };
    std::array<juce::Label, (size_t) upgradeStepCount> stepLabels, rowCaptions, instructionLabels;
    std::array<juce::TextButton, (size_t) upgradeStepCount> stepButtons;
    juce::Label noteCaption, noteText, headingLabel;

    double progress = 0.0;
    juce::String windowTitle;
    juce::ProgressBar progressBar { progress };

    // Last, so that everything it reports to is there.
    UpgradeEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
};

// Whether the wizard asks its launch warning first, and where it takes the firmware from.
enum class LaunchWarning
{
    asked,
    skipped
};
enum class FirmwareSource
{
    server,
    file
};

// Shows the launch warning (when asked) and runs the wizard in a modal dialog; returns the
// dialog's result, 0 when the user declines the warning.
int runWizardDialogModal (int productId, juce::Component* centreAround, LaunchWarning warning, FirmwareSource source);
} // namespace zelvor
