/*
 * Presents a firmware upgrade as five steps, each with a button, and hosts them in a modal window.
 * setCompletedStep records the last finished step under progressLock and then enables the buttons
 * up to the next one, which keeps the steps in order. The modes that alter the flow live in
 * UpgraderFlags, where the hidden keys toggle them and the steps read them. The window owns the
 * wizard and passes closing and stray keys back to it, and the wizard's destructor resets units
 * still in upgrade mode unless told not to.
 */
#include "FirmwareUpgradeComponent.h"
#include "FirmwarePackets.h"
#include "ports/Wire.h"
#include "MidiInputHandler.h"
#include "PortFunctions.h"
#include "ProductCatalogue.h"
#include "UpgraderFlags.h"
#include "WaitMs.h"
#include "WizardDialogs.h"

namespace zelvor
{
const juce::String FirmwareUpgradeComponent::moduleName { "Zelvor Firmware Upgrader" };
const juce::String FirmwareUpgradeComponent::moduleVersion { "1.57" };

namespace
{
const juce::String noteMessage { "If your connected Zelvor product model name does not appear on the pull-down "
                                 "menu, select \"USB Audio Device\" as the MIDI In/Out device" };

void makeBlackLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
}
} // namespace

// Steps are numbered 0 to 4 in the code and 1 to 5 on screen. The server choice changes only step
// 3.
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
    // The instructions quote the button's own text, so renaming a button in stepButtonText carries
    // over to most of them; step 3 spells its names out.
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

FirmwareUpgradeComponent::FirmwareUpgradeComponent (int product, bool server)
    : useServer (server), launchUseServer (server), productId (product), launchedProductId (product),
      upgradePortProductId (product)
{
    // These flags outlive a wizard, so what an earlier run left in them is put back here. autoMode
    // and repeatMode are not touched and carry over.
    UpgraderFlags::testMode = false;
    UpgraderFlags::abortRequested = false;
    UpgraderFlags::upgradeCount = 0;
    UpgraderFlags::followSelectedDevice = true;

    if (useServer)
        firmwares = juce::ValueTree ("firmwares");

    makeBlackLabel (headingLabel, "Upgrade Progress", juce::Justification::centred);
    addAndMakeVisible (headingLabel);
    progressBar.setPercentageDisplay (true);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff87ceeb));
    addAndMakeVisible (progressBar);

    for (int i = 0; i < 5; ++i)
    {
        const auto number = juce::String (i + 1);
        makeBlackLabel (stepLabels[(size_t) i], "Step " + number, juce::Justification::centred);
        makeBlackLabel (rowCaptions[(size_t) i], "Step " + number + ":", juce::Justification::topLeft);
        makeBlackLabel (instructionLabels[(size_t) i], stepInstruction (i, useServer), juce::Justification::topLeft);
        // A minimum scale of 1 keeps long instructions from being squeezed sideways to fit.
        instructionLabels[(size_t) i].setMinimumHorizontalScale (1.0f);
        stepButtons[(size_t) i].setButtonText (stepButtonText (i, useServer));
        stepButtons[(size_t) i].addListener (this);

        addAndMakeVisible (stepLabels[(size_t) i]);
        addAndMakeVisible (rowCaptions[(size_t) i]);
        addAndMakeVisible (instructionLabels[(size_t) i]);
        addAndMakeVisible (stepButtons[(size_t) i]);
    }

    makeBlackLabel (noteCaption, "Note:", juce::Justification::topLeft);
    makeBlackLabel (noteText, noteMessage, juce::Justification::topLeft);
    addAndMakeVisible (noteCaption);
    addAndMakeVisible (noteText);

    setCompletedStep (-1);
    setSize (514, 464);

    // This comes last because the step needs the labels and buttons in place. No window holds the
    // wizard yet, so a title set during this call is only stored.
    if (UpgraderFlags::autoMode)
        onConnectClicked();
}

FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    // No unit may be left waiting in upgrade mode once the wizard has gone, unless the
    // caller keeps it there to write it again.
    if (resetUnitsOnClose)
        sendResetToUpgradePorts();
    for (auto& button : stepButtons)
        button.removeListener (this);
}

void FirmwareUpgradeComponent::resized()
{
    const int width = getWidth();
    headingLabel.setBounds (0, 10, width, 20);
    progressBar.setBounds (40, 36, width - 80, 24);

    // Five columns 96 apart are centred: at a width of 514, x0 is 17 and the last button ends at
    // 491.
    const int x0 = width / 2 - 240;
    const int y1 = progressBar.getBottom() + 6;
    for (int i = 0; i < 5; ++i)
    {
        stepLabels[(size_t) i].setBounds (x0 + 96 * i, y1, 90, 20);
        stepButtons[(size_t) i].setBounds (x0 + 96 * i, y1 + 26, 90, 20);
    }

    // Each call of placeRow moves rowTop down by 56, so the order of the calls is the order on
    // screen, with the note between steps 1 and 2. The first row starts at 130 and the sixth ends
    // at 460, just inside the height of 464; another row would need a taller window.
    int rowTop = stepButtons[0].getBottom() + 18;
    const int textWidth = width - (x0 + 70) - 20;
    auto placeRow = [&] (juce::Label& caption, juce::Label& text) {
        caption.setBounds (x0, rowTop, 70, 20);
        text.setBounds (x0 + 76, rowTop, textWidth, 50);
        rowTop = text.getBottom() + 6;
    };

    placeRow (rowCaptions[0], instructionLabels[0]);
    placeRow (noteCaption, noteText);
    for (size_t i = 1; i < 5; ++i)
        placeRow (rowCaptions[i], instructionLabels[i]);
}

void FirmwareUpgradeComponent::setCompletedStep (int step)
{
    {
        // The step and the progress value change under one lock, which is released before the
        // buttons are touched.
        const juce::ScopedLock sl (progressLock);
        if (step < 0)
        {
            completedStep = -1;
            progress = 0.0;
        }
        else
        {
            // Finishing step 0 gives 0.2 and finishing step 4 gives 1.0.
            progress = (step + 1) / 5.0;
            completedStep = step;
            // Only auto mode counts finished upgrades; upgradeTitle shows the count in repeat
            // mode.
            if (UpgraderFlags::autoMode && step == 4)
                ++UpgraderFlags::upgradeCount;
        }
    }
    updateStepButtons();
}

int FirmwareUpgradeComponent::getCompletedStep() const
{
    const juce::ScopedLock sl (progressLock);
    return completedStep;
}

double FirmwareUpgradeComponent::getProgress() const
{
    const juce::ScopedLock sl (progressLock);
    return progress;
}

void FirmwareUpgradeComponent::updateStepButtons()
{
    const int step = getCompletedStep();
    // Finished steps stay enabled so that they can be repeated, and the next one joins them. With
    // nothing finished one button is enabled, after step 1 three are, and after step 4 the count
    // of 6 covers all five. A step outside -1 to 4 disables every button.
    const int enabledCount = step == -1 ? 1 : (step >= 0 && step <= 4 ? step + 2 : 0);
    for (int i = 0; i < 5; ++i)
        stepButtons[(size_t) i].setEnabled (i < enabledCount);
}

// Both directions act on all five buttons, whatever step has been reached. The step order shows
// again once updateStepButtons runs, which setCompletedStep does.
void FirmwareUpgradeComponent::setBusy (bool shouldBeBusy)
{
    UpgraderFlags::busy = shouldBeBusy;
    for (auto& button : stepButtons)
        button.setEnabled (! shouldBeBusy);
}

// Moves the bar within one step's fifth: step 4 with 50 of 100 done gives 0.8 + 0.1 = 0.9. A total
// of 0 counts as 1, so nothing is divided by zero.
void FirmwareUpgradeComponent::setUpgradeProgress (int step, int done, int total)
{
    const juce::ScopedLock sl (progressLock);
    // The last packet is padded past the image's end: the bar stops at 100 %.
    progress = juce::jmin (1.0, step / 5.0 + 0.2 * done / juce::jmax (1, total));
}

void FirmwareUpgradeComponent::setStatusText (const juce::String& text)
{
    headingLabel.setText (text, juce::dontSendNotification);
}

// Repeat mode wins over test mode when both are on.
juce::String FirmwareUpgradeComponent::upgradeTitle() const
{
    if (UpgraderFlags::repeatMode)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", UpgraderFlags::upgradeCount, 20);
    if (UpgraderFlags::testMode)
        return "Firmware Upgrade.";
    return "Firmware Upgrade";
}

void FirmwareUpgradeComponent::setWindowTitle (const juce::String& newTitle)
{
    // Kept here as well, since the wizard may not be inside a window when the title is set.
    windowTitle = newTitle;
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setName (newTitle);
}

void FirmwareUpgradeComponent::showTitleStatus (const juce::String& text)
{
    setWindowTitle (text.isEmpty() ? upgradeTitle() : upgradeTitle() + ": " + text);
}

// Finishes the connect step once the unit is known. The step is recorded before auto mode goes on
// to Enter, so that step starts with Connect already complete. Test mode stops the chain here.
void FirmwareUpgradeComponent::setIdentifiedProduct (int product)
{
    productId = product;
    setWindowTitle (upgradeTitle() + ": " + getProductName (product));
    setCompletedStep (0);
    if (UpgraderFlags::autoMode && ! UpgraderFlags::testMode)
        onEnterClicked();
}

// The handler is created when first asked for and reused for as long as it exists.
FirmwareUpgradeComponent::MidiInputHandler& FirmwareUpgradeComponent::getHandler()
{
    if (handler == nullptr)
        handler = std::make_unique<MidiInputHandler> (*this);
    return *handler;
}

// Sends the reset command to every output port that isUpgradePort accepts, whichever product it
// belongs to. The identifiers are collected before the first port is opened, and a port that
// cannot be opened is skipped without stopping the rest. Nothing is returned, so a caller that
// must know the outcome has to look at the ports again, as leaveUpgradeMode does.
void FirmwareUpgradeComponent::sendResetToUpgradePorts()
{
    auto& ports = MidiPortSystem::current();
    juce::StringArray identifiers;
    for (const auto& device : ports.getOutputDevices())
        if (isUpgradePort (device.name))
            identifiers.add (device.identifier);

    for (const auto& identifier : identifiers)
    {
        if (auto output = ports.openOutput (identifier))
        {
            output->sendMessageNow (Wire::toMidi (FirmwarePackets::attentionMessage()));
            waitMs (1);
            // Each of the 17 packet bytes travels as its own MIDI message with a pause after it,
            // so the packet takes 17 messages for each port.
            for (auto byte : FirmwarePackets::commandPacket (FirmwarePackets::resetCommand, 0x00))
            {
                output->sendMessageNow (Wire::toMidi (FirmwarePackets::encodeByte (byte)));
                waitMs (1);
            }
        }
    }
    // leaveUpgradeMode counts the ports right after this wait, so this is the time a unit has to
    // drop its upgrade port. It also runs when no port was found.
    waitMs (50);
}

// A reset is judged by its effect: true means that no port with the upgrade text in its name is
// left.
bool FirmwareUpgradeComponent::leaveUpgradeMode()
{
    sendResetToUpgradePorts();
    return countPortsContaining (upgradePortText, true) == 0;
}

void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    // Auto mode refuses to close between steps too, when busy may be off.
    if (UpgraderFlags::autoMode || UpgraderFlags::busy)
        return;
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

bool FirmwareUpgradeComponent::keyPressed (const juce::KeyPress& key)
{
    // The letter is compared in upper case, so caps lock makes no difference. A letter typed with
    // Shift, Ctrl or Alt held is not a hidden key and goes to the base class.
    const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    const bool hidden = key == juce::KeyPress::escapeKey || key == juce::KeyPress::F1Key
                        || (! key.getModifiers().isAnyModifierKeyDown() && juce::String ("ASOTM").containsChar (c));
    if (! hidden)
        return juce::Component::keyPressed (key);

    if (key == juce::KeyPress::escapeKey)
    {
        // Escape leaves the window open: it raises a request for the running work to notice, and
        // ends repeat mode so that no further round is due.
        UpgraderFlags::abortRequested = true;
        UpgraderFlags::repeatMode = false;
    }
    else if (c == 'A')
    {
        UpgraderFlags::autoMode = ! UpgraderFlags::autoMode;
    }
    else if (c == 'S')
    {
        UpgraderFlags::repeatMode = ! UpgraderFlags::repeatMode;
        // An earlier abort request is dropped, or it would still stand when the repeats begin.
        UpgraderFlags::abortRequested = false;
    }
    else if (c == 'O')
    {
        UpgraderFlags::followSelectedDevice = ! UpgraderFlags::followSelectedDevice;
    }
    else if (c == 'T')
    {
        UpgraderFlags::testMode = ! UpgraderFlags::testMode;
        setWindowTitle (UpgraderFlags::testMode ? "Firmware Upgrade." : "Firmware Upgrade");
    }
    else if (c == 'M')
    {
        useServer = ! useServer;
        setWindowTitle (upgradeTitle() + (UpgraderFlags::testMode ? "." : "") + (useServer ? "" : " [M]"));
    }
    else if (key == juce::KeyPress::F1Key)
    {
        WizardDialogs::current().showMessage (juce::MessageBoxIconType::NoIcon,
                                              "\n\n" + moduleName + "\n\nV" + moduleVersion + "  Build B7",
                                              "Firmware upgrader for Zelvor Audio products.\n"
                                              "Copyright Zelvor Audio. All rights reserved.");
    }
    juce::Component::keyPressed (key);
    return true; // handled once, whichever of the wizard and its window heard it first
}

void FirmwareUpgradeComponent::buttonClicked (juce::Button* button)
{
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
// Shows the wizard and blocks in a modal loop until its window closes. The return value is the
// window's exit code: 0 when the user closes it, and also 0 when the warning is declined, in which
// case no wizard is created.
int runWizardDialogModal (int productId, juce::Component* centreAround, bool showWarning, bool useServer)
{
    // This is the distance from JUCE's base value for Windows. The values for macOS and Linux are
    // lower, so the index is negative there.
    UpgraderFlags::windowsVersionIndex =
        (int) juce::SystemStats::getOperatingSystemType() - (int) juce::SystemStats::Windows;

    if (showWarning
        && ! WizardDialogs::current().askOkCancel (
            "Firmware Upgrader about to start",
            "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n\n"
            "- Connect ONLY the device you want to update\n- Make sure the power supply is connected (if any)\n"
            "- Connect device directly to computer (no hub)\n- Do not touch device during firmware update"))
        return 0;

    // Its own window, so that the title bar's close button asks the wizard, which refuses
    // while a step runs: closing then would delete the wizard under the running step.
    struct WizardWindow final : public juce::DialogWindow
    {
        // The false argument keeps Escape from acting as the close button, because the wizard uses
        // that key to request an abort.
        WizardWindow (FirmwareUpgradeComponent* wizard, juce::Component* centre)
            : juce::DialogWindow ("FIRMWARE UPGRADE", juce::DialogWindow::LaunchOptions().dialogBackgroundColour, false,
                                  true)
        {
            setUsingNativeTitleBar (true);
            // The window takes ownership, so the wizard is deleted with it and its destructor can
            // reset the units. The true argument fits the window to the wizard's size, which
            // centring needs, so this comes first.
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

    // The wizard is built only after the warning has been accepted, because in auto mode its
    // constructor already starts the connect step.
    WizardWindow window (new FirmwareUpgradeComponent (productId, useServer), centreAround);
    window.setVisible (true);
    window.setWantsKeyboardFocus (true);
    // A component must be showing to take the keyboard focus, so this follows setVisible.
    window.grabKeyboardFocus();
    return window.runModalLoop();
}
} // namespace zelvor
