#include "FirmwareUpgradeComponent.h"
#include "DeviceSelectComponent.h"
#include "FirmwareSelectComponent.h"
#include "UpgradeTexts.h"
#include "ui/ChooserDialog.h"

namespace zelvor
{

namespace
{
const juce::String noteMessage { "If your connected Zelvor product model name does not appear on the pull-down "
                                 "menu, select \"USB Audio Device\" as the MIDI In/Out device" };

// The hidden auto and repeat modes last for the program run: each wizard opened starts with
// those the last one was closed with. Wizards live on the message thread alone.
struct CarriedModes
{
    bool autoMode = false, repeatMode = false;
};

CarriedModes& modesOfLastWizard()
{
    static CarriedModes modes;
    return modes;
}

void makeBlackLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
}
} // namespace

// The index counts from 0, so index 3 is the step shown as "Step 4", the one step whose text
// depends on the server flag.
juce::String FirmwareUpgradeComponent::stepButtonText (int index, bool server)
{
    switch (index)
    {
        case 0: return "Connect";
        case 1: return "Enter";
        case 2: return "Activate";
        case 3: return server ? "Select Version" : "Load File";
        case 4: return "Upgrade";
        default: return "Invalid Step";
    }
}

juce::String FirmwareUpgradeComponent::stepInstruction (int index, bool server)
{
    // Quoting the button's own text keeps the two in step. Case 3 spells out its button names
    // instead, so a new name there has to be changed in both functions.
    const auto button = stepButtonText (index, server);
    switch (index)
    {
        case 0:
            return "Please connect your Zelvor device and click \"" + button + "\" button to create the connection.";
        case 1: return "Click \"" + button + "\" button to enter into \"Firmware upgrade mode\".";
        case 2: return "Click \"" + button + "\" button to activate the \"Firmware upgrade mode\".";
        case 3:
            return server ? juce::String ("Click \"Select Version\", the process will automatically \nsearch for the "
                                          "most up to date firmware for your device \nat our server.")
                          : juce::String ("Download the latest firmware for your device from the Zelvor Audio web "
                                          "site, \nthen click \"Load File\" to browse for the firmware file.");
        case 4: return "Click \"" + button + "\" to start the file upload process.";
        default: return {};
    }
}

FirmwareUpgradeComponent::FirmwareUpgradeComponent (int product, bool server) : engine (product, server, *this)
{
    makeBlackLabel (headingLabel, engine.getStatusText(), juce::Justification::centred);
    addAndMakeVisible (headingLabel);
    progressBar.setPercentageDisplay (true);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff87ceeb));
    addAndMakeVisible (progressBar);

    for (int i = 0; i < upgradeStepCount; ++i)
    {
        const auto number = juce::String (i + 1);
        makeBlackLabel (stepLabels[(size_t) i], "Step " + number, juce::Justification::centred);
        makeBlackLabel (rowCaptions[(size_t) i], "Step " + number + ":", juce::Justification::topLeft);
        makeBlackLabel (instructionLabels[(size_t) i], stepInstruction (i, server), juce::Justification::topLeft);
        // A minimum scale of 1 stops JUCE from squeezing long instructions horizontally to make
        // them fit.
        instructionLabels[(size_t) i].setMinimumHorizontalScale (1.0f);
        stepButtons[(size_t) i].setButtonText (stepButtonText (i, server));
        stepButtons[(size_t) i].addListener (this);
        // Only the starting state is fetched here; later changes arrive through stepsChanged().
        stepButtons[(size_t) i].setEnabled (engine.isStepEnabled (i));

        addAndMakeVisible (stepLabels[(size_t) i]);
        addAndMakeVisible (rowCaptions[(size_t) i]);
        addAndMakeVisible (instructionLabels[(size_t) i]);
        addAndMakeVisible (stepButtons[(size_t) i]);
    }

    makeBlackLabel (noteCaption, "Note:", juce::Justification::topLeft);
    makeBlackLabel (noteText, noteMessage, juce::Justification::topLeft);
    addAndMakeVisible (noteCaption);
    addAndMakeVisible (noteText);

    // Runs resized(), and also sets the size of the dialog, which fits itself to its content.
    setSize (514, 464);

    auto& options = engine.getOptions();
    // The modes have to be in the options before the test below, which decides whether the wizard
    // starts by itself.
    options.autoMode = modesOfLastWizard().autoMode;
    options.repeatMode = modesOfLastWizard().repeatMode;
    // This still runs in the constructor, before the component has a parent window, so a title
    // reported now is kept in windowTitle but reaches no window.
    if (options.autoMode)
        engine.connect();
}

FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    // Reads the options while the engine still exists; members are destroyed only after this body
    // has run.
    modesOfLastWizard() = { engine.getOptions().autoMode, engine.getOptions().repeatMode };
    for (auto& button : stepButtons)
        button.removeListener (this);
}

void FirmwareUpgradeComponent::resized()
{
    const int width = getWidth();
    headingLabel.setBounds (0, 10, width, 20);
    progressBar.setBounds (40, 36, width - 80, 24);

    // Centres the row of buttons: five columns 96 apart and 90 wide span 474. At width 514, x0 is
    // 17 and the last button ends at 491.
    const int x0 = width / 2 - 240;
    const int y1 = progressBar.getBottom() + 6;
    for (int i = 0; i < upgradeStepCount; ++i)
    {
        stepLabels[(size_t) i].setBounds (x0 + 96 * i, y1, 90, 20);
        stepButtons[(size_t) i].setBounds (x0 + 96 * i, y1 + 26, 90, 20);
    }

    // At the size set in the constructor the buttons end at 112 and the first row starts at 130.
    // Six rows of 50 with gaps of 6 put the last one at 410 to 460, just inside the height of 464.
    // Another row needs a taller component.
    int rowTop = stepButtons[0].getBottom() + 18;
    const int textWidth = width - (x0 + 70) - 20;
    // Each call moves rowTop down by 56, so the order of the calls is the order on screen.
    auto placeRow = [&] (juce::Label& caption, juce::Label& text) {
        caption.setBounds (x0, rowTop, 70, 20);
        text.setBounds (x0 + 76, rowTop, textWidth, 50);
        rowTop = text.getBottom() + 6;
    };

    placeRow (rowCaptions[0], instructionLabels[0]);
    // The note belongs to the connecting step, so it sits between the rows of steps 1 and 2.
    placeRow (noteCaption, noteText);
    for (size_t i = 1; i < stepButtons.size(); ++i)
        placeRow (rowCaptions[i], instructionLabels[i]);
}

void FirmwareUpgradeComponent::stepsChanged (const StepStates& enabled)
{
    for (size_t i = 0; i < stepButtons.size(); ++i)
        stepButtons[i].setEnabled (enabled[i]);
}

// Storing the value is enough: a JUCE ProgressBar polls the double it was constructed with.
void FirmwareUpgradeComponent::progressChanged (double newProgress) { progress = newProgress; }

void FirmwareUpgradeComponent::statusChanged (const juce::String& text)
{
    headingLabel.setText (text, juce::dontSendNotification);
}

void FirmwareUpgradeComponent::titleChanged (const TitleFacts& facts)
{
    // Kept even when no dialog window is found, as the component can exist without one.
    windowTitle = UpgradeTexts::title (facts);
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setName (windowTitle);
}

void FirmwareUpgradeComponent::connectWaitChanged (Wait wait, int productId, MidiSystem midiSystem)
{
    headingLabel.setText (wait == Wait::begins
                              ? UpgradeTexts::connectWaitStatus (productId, midiSystem == MidiSystem::available)
                              : engine.getStatusText(),
                          juce::dontSendNotification);
}

void FirmwareUpgradeComponent::transferRunning (bool running)
{
    if (running)
        toFront (true);
    // The screen saver stays off until the call with false, so each start of a transfer needs its
    // matching end.
    juce::Desktop::setScreenSaverEnabled (! running);
}

void FirmwareUpgradeComponent::report (Notice notice, const juce::String& reason)
{
    using Icon = UpgradeTexts::Box::Icon;
    const auto box = UpgradeTexts::box (notice, reason);
    // A box that is neither a warning nor information is shown without an icon.
    const auto icon = box.icon == Icon::warning       ? juce::MessageBoxIconType::WarningIcon
                      : box.icon == Icon::information ? juce::MessageBoxIconType::InfoIcon
                                                      : juce::MessageBoxIconType::NoIcon;
    juce::AlertWindow::showMessageBox (icon, box.title, box.message);
}

bool FirmwareUpgradeComponent::askToLeaveUpgradeMode()
{
    const auto question = UpgradeTexts::leaveUpgradeModeQuestion();
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, question.title, question.message,
                                               "Yes", "No", nullptr, nullptr);
}

juce::String FirmwareUpgradeComponent::chooseUnit (const UnitChoice& choice, const juce::String& title)
{
    DeviceSelectComponent chooser (choice, engine.getOptions());
    // The chooser lives on the stack for the length of the modal loop, so its name is copied out
    // before it goes. Results other than 1 count as cancelled.
    return ChooserDialog::runModal (chooser, this, title) == 1 ? chooser.selectedName : juce::String();
}

int FirmwareUpgradeComponent::chooseVersion (const juce::StringArray& versions)
{
    FirmwareSelectComponent chooser (versions);
    // The index refers to the versions array passed in, whose order the box keeps.
    return ChooserDialog::runModal (chooser, this, "Firmware Version") == 1 ? chooser.getSelectedIndex() : -1;
}

juce::File FirmwareUpgradeComponent::chooseFirmwareFile (const juce::File& start)
{
    juce::FileChooser chooser ("Choose The Firmware File", start, "*.bin", true);
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

bool FirmwareUpgradeComponent::confirmTransfer (const FirmwareImage::Facts& image, int productId)
{
    const auto question = UpgradeTexts::transferQuestion (image, productId);
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, question.title, question.message,
                                               "OK", "Cancel", nullptr, nullptr);
}

void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    // Auto mode refuses the close as well, even between steps. Otherwise the modal loop ends with
    // 0.
    if (engine.getOptions().autoMode || engine.isBusy())
        return;
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

bool FirmwareUpgradeComponent::keyPressed (const juce::KeyPress& key)
{
    const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    // Letters count only without modifiers: a plain "a" becomes 'A' and matches, while Shift+A is
    // left to the base class. Raising the case first also lets the keys work with Caps Lock on.
    const bool hidden = key == juce::KeyPress::escapeKey || key == juce::KeyPress::F1Key
                        || (! key.getModifiers().isAnyModifierKeyDown() && juce::String ("ASOTM").containsChar (c));
    if (! hidden)
        return juce::Component::keyPressed (key);

    using Key = UpgradeEngine::HiddenKey;
    // The last arm can only be 'M', since the test above lets no other letter through. A new
    // letter must be added to that string and given its own arm here.
    const auto hiddenKey = key == juce::KeyPress::escapeKey ? Key::abort
                           : key == juce::KeyPress::F1Key   ? Key::about
                           : c == 'A'                       ? Key::autoMode
                           : c == 'S'                       ? Key::repeat
                           : c == 'O'                       ? Key::followDevice
                           : c == 'T'                       ? Key::testMode
                                                            : Key::serverMode;
    engine.handleHiddenKey (hiddenKey);
    juce::Component::keyPressed (key);
    return true; // handled once, whichever of the wizard and its window heard it first
}

void FirmwareUpgradeComponent::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by address, and their positions must match the indexes in
    // stepButtonText().
    if (button == &stepButtons[0])
        onConnectClicked();
    else if (button == &stepButtons[1])
        onEnterClicked();
    else if (button == &stepButtons[2])
        onActivateClicked();
    else if (button == &stepButtons[3])
        onLoadClicked();
    else if (button == &stepButtons[4])
        onUpgradeClicked();
}
} // namespace zelvor

namespace zelvor
{
int runWizardDialogModal (int productId, juce::Component* centreAround, LaunchWarning warning, FirmwareSource source)
{
    const bool useServer = source == FirmwareSource::server;
    const bool showWarning = warning == LaunchWarning::asked;
    if (showWarning
        && ! juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, "Firmware Upgrader about to start",
                                                 UpgradeTexts::launchWarning (useServer)))
        return 0;

    // Its own window, so that the title bar's close button asks the wizard, which refuses
    // while a step runs: closing then would delete the wizard under the running step.
    struct WizardWindow final : public juce::DialogWindow
    {
        WizardWindow (FirmwareUpgradeComponent* wizard, juce::Component* centre)
            : juce::DialogWindow ("FIRMWARE UPGRADE", juce::DialogWindow::LaunchOptions().dialogBackgroundColour, false,
                                  true)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (wizard, true);
            centreAroundComponent (centre, getWidth(), getHeight());
            setResizable (false, false);
        }

        void closeButtonPressed() override
        {
            if (auto* wizard = dynamic_cast<FirmwareUpgradeComponent*> (getContentComponent()))
                wizard->userTriedToCloseWindow();
        }

        // Keys that reach the window itself (nothing inside has the focus, or no window
        // manager gives it) go to the wizard's hidden keys, also while a step runs.
        bool keyPressed (const juce::KeyPress& key) override
        {
            if (auto* wizard = dynamic_cast<FirmwareUpgradeComponent*> (getContentComponent()))
                if (wizard->keyPressed (key))
                    return true;
            return juce::DialogWindow::keyPressed (key);
        }
    };

    WizardWindow window (new FirmwareUpgradeComponent (productId, useServer), centreAround);
    window.setVisible (true);
    window.setWantsKeyboardFocus (true);
    window.grabKeyboardFocus();
    return window.runModalLoop();
}
} // namespace zelvor
