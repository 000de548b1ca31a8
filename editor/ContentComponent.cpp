/*
 * The main panel: it shows the controller's surface with boxes for editing the selected control,
 * and ties user input, the engine and the unit listener together. Clicks and messages heard from
 * the unit both end in selectControl, which fills the editor boxes; box changes then go through
 * performStep to the engine. The selection is kept only as the toggle state of the surface's
 * buttons. Product and port are kept in the engine, and after either changes, showModel and
 * listenTo bring the picture and the listener into line.
 */
#include "ContentComponent.h"
#include "model/MappingFile.h"
#include "model/ControlMatch.h"
#include "model/EditHistory.h"
#include "ui/ChooserDialog.h"
#include "DeviceSelectComponent.h"
#include "model/Corvex.h"
#include "model/Surface.h"
#include "base/KeyboardModels.h"
#include "base/MainWindowSize.h"
#include "base/PrintableText.h"
#include "resources/Artwork.h"
#include "upgrader/ProductCatalogue.h"
#include "wizard/FirmwareUpgradeComponent.h"

namespace
{
constexpr int panelWidth = mainPanelWidth, panelHeight = mainPanelHeight;

void setLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
}
} // namespace

ContentComponent::ContentComponent (Corvex& e) : engine (e), modeBox (e), surface (e), unitListener (e)
{
    logoImage = Artwork::logo();
    bannerImage = Artwork::banner();

    setLabel (modeLabel, "Control Mode");
    setLabel (valueLabel, "Message");
    setLabel (channelLabel, "Channel");
    setLabel (typeLabel, "Msg Type");
    setLabel (optionLabel, {}); // named once a control with an option is selected

    // Children added later are drawn in front, so the surface goes in first and the flash overlay
    // lies over its buttons.
    addAndMakeVisible (surface);
    addAndMakeVisible (flashOverlay);
    addAndMakeVisible (heardLine);
    addAndMakeVisible (modelBox);
    for (auto* c :
         std::initializer_list<juce::Component*> { &modeLabel, &modeBox, &valueLabel, &valueBox, &channelLabel,
                                                   &channelBox, &typeLabel, &typeBox, &optionLabel, &optionBox })
        addAndMakeVisible (c);
    for (auto* b : { &saveButton, &loadButton, &sendButton, &firmwareButton, &connectButton })
        addAndMakeVisible (b);

    for (auto* box :
         std::initializer_list<juce::ComboBox*> { &modeBox, &modelBox, &typeBox, &channelBox, &valueBox, &optionBox })
        box->addListener (this);

    // Item ids start at 1 because JUCE keeps 0 for no selection; comboBoxChanged takes the 1 off
    // again.
    for (int i = 0; i < numKeyboardModels; ++i)
        modelBox.addItem (keyboardModels[(size_t) i].name, i + 1);
    // The model the last run chose.
    showModel (engine.getProductId());

    for (auto* child : getChildren())
        if (auto* command = dynamic_cast<CommandButton*> (child))
            command->addListener (this);
    // The control buttons are children of the surface, not of this panel, so the loop above does
    // not reach them.
    for (auto* child : surface.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->addListener (this);

    // Asynchronous: the call returns at once, and code after it runs while the box is still open.
    showAlert = [] (const juce::String& title, const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    };
    runFirmwareWizard = [this] (int productId) {
        zelvor::runWizardDialogModal (productId, this, zelvor::LaunchWarning::asked, zelvor::FirmwareSource::server);
    };
    // The words of JUCE's own file chooser when it meets a name that exists.
    askToReplace = [] (const juce::File& file, std::function<void (bool)> answer) {
        // Result 1 is the first button, Overwrite. Whatever else comes back, Cancel included,
        // answers false and leaves the file alone.
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("File already exists")
                                          .withMessage ("There's already a file called: " + file.getFullPathName()
                                                        + "\n\nAre you sure you want to overwrite it?")
                                          .withButton ("Overwrite")
                                          .withButton ("Cancel"),
                                      [answer] (int result) { answer (result == 1); });
    };

    // The listener is attached before listening is enabled and the port set, so that state changes
    // these cause can reach the panel.
    unitListener.setListener (this);
    engine.getHistory().addListener (this);
    unitListener.setEnabled (engine.isListening());
    listenTo (engine.getDeviceName());
    // Called directly so that the line shows the present state even if nothing above reported a
    // change. The session notice below comes later on purpose: it replaces this text.
    stateChanged (unitListener.getState());
    // Said on standard error too, where a person starting the program from a menu never looks.
    if (engine.getSessionSetAside().reason.isNotEmpty())
    {
        const auto& aside = engine.getSessionSetAside();
        heardLine.show ("The last session could not be read (" + printableText (aside.reason) + ")"
                            + (aside.keptAs != juce::File() ? ": kept as " + printableText (aside.keptAs.getFileName())
                                                            : juce::String())
                            + ". Factory settings loaded.",
                        false);
    }

    setWantsKeyboardFocus (true);
    // Setting the size runs resized(), so it comes last, when the children and images are in
    // place.
    setSize (panelWidth, panelHeight);
}

// The history belongs to the engine, which the panel only refers to, so it would keep a pointer to
// a destroyed panel. The unit listener is a member and lives on until after this body: detaching
// it first keeps it from calling into a panel half gone.
ContentComponent::~ContentComponent()
{
    engine.getHistory().removeListener (this);
    unitListener.setListener (nullptr);
    for (auto* child : surface.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->removeListener (this);
}

juce::Rectangle<int> ContentComponent::logoArea() const
{
    // The logo is shown at half its pixel size. This rectangle is also the hit area for the About
    // hint and click.
    return { 34, 12, logoImage.getWidth() / 2, logoImage.getHeight() / 2 };
}

juce::Rectangle<int> ContentComponent::bannerArea() const
{
    // Centred on x = 465 whatever the image's width: one 200 pixels wide would run from 365 to
    // 565.
    return { 465 - bannerImage.getWidth() / 2, 12, bannerImage.getWidth(), bannerImage.getHeight() };
}

void ContentComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    modelBox.setBounds (w - 176, 16, 150, 22);
    surface.setBounds (0, Surface::surfaceTop, w, h);
    // The overlay has exactly the surface's bounds, so messageHeard can hand it button bounds
    // without converting coordinates.
    flashOverlay.setBounds (surface.getBounds());
    heardLine.setBounds (30, 340, w - 60, 20);

    // The boxes hang from the bottom edge, with 30 pixels between neighbours: the mode box ends at
    // 45 + 200 = 245 and the type box starts at 275. Widening one means moving those to its right.
    const int boxY = h - 65;
    modeBox.setBounds (45, boxY, 200, 22);
    typeBox.setBounds (275, boxY, 110, 22);
    channelBox.setBounds (415, boxY, 110, 22);
    valueBox.setBounds (555, boxY, 200, 22);
    optionBox.setBounds (785, boxY, 110, 22);

    // Each label takes its x and width from its box, so the boxes must be placed first and moving
    // one carries its caption along.
    const std::pair<juce::Label*, juce::Component*> labelled[] = {
        { &modeLabel, &modeBox },   { &typeLabel, &typeBox },     { &channelLabel, &channelBox },
        { &valueLabel, &valueBox }, { &optionLabel, &optionBox },
    };
    for (const auto& [label, box] : labelled)
        label->setBounds (box->getX(), h - 85, box->getWidth(), 22);

    const int buttonY = h - 33;
    firmwareButton.setBounds (65, buttonY, 94, 23);
    connectButton.setBounds (343, buttonY, 94, 23);
    sendButton.setBounds (449, buttonY, 94, 23);
    loadButton.setBounds (555, buttonY, 94, 23);
    saveButton.setBounds (661, buttonY, 94, 23);
}

void ContentComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    g.fillAll (juce::Colour (0xffeeeeee));

    using namespace Surface;
    g.setColour (juce::Colour (0xffc8c8c8));
    g.fillRoundedRectangle (frameMargin, frameY, w - 2.0f * frameMargin, frameHeight, frameCorner);
    g.setColour (juce::Colour (0xffbbbbbb));
    g.drawRoundedRectangle (frameMargin, frameY, w - 2.0f * frameMargin, frameHeight, frameCorner, 2.0f);

    // The outline's first point starts the path and closeSubPath joins the last one back to it, so
    // the table need not repeat the first point. It must hold at least one.
    juce::Path body;
    body.startNewSubPath (bodyOutline[0].first, bodyOutline[0].second);
    for (size_t i = 1; i < bodyOutline.size(); ++i)
        body.lineTo (bodyOutline[i].first, bodyOutline[i].second);
    body.closeSubPath();
    g.setColour (juce::Colour (0xff999999));
    g.strokePath (body, juce::PathStrokeType (1.0f));

    g.drawImage (logoImage, logoArea().toFloat());
    g.drawImage (bannerImage, bannerArea().toFloat());

    // Drawn last to lie over the logo. The hint starts at the pointer's x and is centred on its y:
    // 10 pixels up, 20 high.
    if (aboutHintVisible)
    {
        const juce::Rectangle<float> hint (lastMousePosition.x, lastMousePosition.y - 10.0f, 51.8f, 20.0f);
        g.setColour (juce::Colour (0xdfffffff));
        g.fillRoundedRectangle (hint, 5.0f);
        g.setColour (juce::Colours::black);
        g.drawText ("About..", hint.toType<int>(), juce::Justification::centred, true); // truncated, not rounded
    }
}

void ContentComponent::mouseMove (const juce::MouseEvent& e)
{
    // The hint is painted at this position, so every move repaints, even when its visibility stays
    // the same.
    lastMousePosition = e.position;
    aboutHintVisible = logoArea().contains (e.getPosition());
    repaint();
}

void ContentComponent::mouseExit (const juce::MouseEvent&)
{
    // No further mouseMove comes once the pointer has left the panel, so without this the hint
    // would stay on screen.
    aboutHintVisible = false;
    repaint();
}

void ContentComponent::mouseDown (const juce::MouseEvent& e)
{
    if (logoArea().contains (e.getPosition()))
    {
        // Hidden before the box is asked for, so that the hint does not linger beside it.
        aboutHintVisible = false;
        repaint();
        showAboutBox();
    }
}

bool ContentComponent::keyPressed (const juce::KeyPress& key)
{
    using juce::ModifierKeys;
    // The command modifier is Ctrl on Windows and Linux and Cmd on macOS. KeyPress compares
    // modifiers exactly, so Ctrl+Z does not match with Shift held too; the text character 0
    // matches whatever character the key produced.
    const ModifierKeys command (ModifierKeys::commandModifier);
    const ModifierKeys shiftCommand (ModifierKeys::commandModifier | ModifierKeys::shiftModifier);
    if (key == juce::KeyPress ('z', command, 0))
        return undo();
    if (key == juce::KeyPress ('z', shiftCommand, 0) || key == juce::KeyPress ('y', command, 0))
        return redo();
    if (key == juce::KeyPress ('s', shiftCommand, 0) || key == juce::KeyPress ('o', shiftCommand, 0))
    {
        // True opens a setup, false saves one. Only O and S get here, so testing for O is enough.
        chooseSetupFile (key.getKeyCode() == 'o' || key.getKeyCode() == 'O');
        return true;
    }

    const int code = key.getKeyCode();
    // The letter may arrive in either case. With the command modifier held the key is not a reset
    // and goes on to the tests below.
    if ((code == 'R' || code == 'r') && ! key.getModifiers().isCommandDown())
    {
        auto map = engine.getCurrentMap();
        // The step holds map by reference, so it has to run before this block ends. The name
        // passed along describes the step for the history.
        performStep ([this, &map] { map.resetToDefaults (engine.getImage()); }, "reset of " + modeBox.getText());
        refresh();
        // Nothing asks before a reset: say what happened and how to take it back.
        heardLine.show (modeBox.getText() + " reset to its factory settings (Ctrl+Z takes it back)", false);
        return true;
    }
    if ((code == 'L' || code == 'l') && ! key.getModifiers().isCommandDown())
    {
        // The engine keeps the setting and the listener is then set from it, so the two cannot
        // drift apart.
        engine.setListening (! engine.isListening());
        unitListener.setEnabled (engine.isListening());
        return true;
    }
    if (key == juce::KeyPress ('p', command, 0))
    {
        chooseCardFile();
        return true;
    }
    if (code == juce::KeyPress::F1Key)
    {
        showAboutBox();
        return true;
    }
    // Keys not used here go to the base class, which leaves them unconsumed so that a parent can
    // have them.
    return juce::Component::keyPressed (key);
}

// Needed whenever the map behind the buttons changes, as after a reset or a change of mode. The
// buttons are bound again first, because the editor boxes are filled from the selected one. With
// nothing selected the boxes stay as they are.
void ContentComponent::refresh()
{
    surface.bindControls();
    if (auto* button = selectedControlButton())
        showEditorFor (*button);
}

// Looks the selection up in the toggle states on each call, so there is no pointer to keep in
// step. Null when no control is selected; callers must test for it.
MappableButton* ContentComponent::selectedControlButton() const
{
    for (auto* child : surface.getChildren())
        if (auto* button = dynamic_cast<MappableButton*> (child))
            if (button->getToggleState())
                return button;
    return nullptr;
}

// Notifications are left out so that clearing is not taken for clicks on the buttons.
void ContentComponent::clearControlSelection()
{
    for (auto* child : surface.getChildren())
        if (auto* button = dynamic_cast<MappableButton*> (child))
            button->setToggleState (false, juce::dontSendNotification);
}

// The order matters: the old selection is cleared before the new one is set, so at most one button
// is on, and a shared button is flipped before the editor is filled, so the boxes show the control
// it has become. Selecting a shared button again therefore moves to its other control. Focus is
// taken only when the button is on screen, as JUCE requires.
void ContentComponent::selectControl (MappableButton& button)
{
    clearControlSelection();
    button.setToggleState (true, juce::dontSendNotification);
    if (button.isShowing())
        button.grabKeyboardFocus();

    if (isSharedTransport (button.controlNumber))
        button.flipSharedButton (engine.getCurrentMap());

    showEditorFor (button);
}

void ContentComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &modelBox)
    {
        // Id 0 means nothing is selected. Otherwise id 3, for example, is keyboardModels[2].
        const int n = modelBox.getSelectedId();
        if (n < 1 || n > numKeyboardModels)
            return;
        engine.setProductId (keyboardModels[(size_t) n - 1].productId);
        // The listener is given the model's port name as well as the chosen port, so it has to be
        // told again when the model changes.
        listenTo (engine.getDeviceName());
        showModel (engine.getProductId());
        return;
    }

    if (box == &modeBox)
    {
        engine.setCurrentMode (modeBox.getSelectedItemIndex());
        refresh();
        return;
    }

    if (auto* button = selectedControlButton())
    {
        // The model and mode boxes have returned above, so only the four property boxes get here.
        // That is what makes the cast valid and lets the option label be the last case. A change
        // with no control selected is ignored.
        auto& changed = *static_cast<MapComboBox*> (box);
        const auto* caption = &changed == &typeBox      ? &typeLabel
                              : &changed == &channelBox ? &channelLabel
                              : &changed == &valueBox   ? &valueLabel
                                                        : &optionLabel;
        performStep ([&] { propertyBoxChanged (changed, *button); },
                     caption->getText() + " of " + ControlMatch::nameOf (button->surfaceControl));
        // Comes after the step, so that the line tells of the message as edited.
        sayWhatItSends (*button);
    }
}

void ContentComponent::buttonClicked (juce::Button* clicked)
{
    // Control buttons are told apart by type, the command buttons below by address.
    if (auto* mappable = dynamic_cast<MappableButton*> (clicked))
    {
        selectControl (*mappable);
        sayWhatItSends (*mappable);
        return;
    }

    if (clicked == &sendButton)
    {
        sendToController();
    }
    else if (clicked == &connectButton)
    {
        // Can live on the stack because the modal call returns only when the dialog has closed,
        // and the chosen port is read after that. A result of 0 or less leaves the connection as
        // it was.
        DeviceSelectComponent chooserContent;
        if (ChooserDialog::runModal (chooserContent, this, "Select your device") > 0)
            connectTo (chooserContent.selectedPort);
    }
    else if (clicked == &loadButton || clicked == &saveButton)
    {
        chooseFile (clicked == &loadButton);
    }
    else if (clicked == &firmwareButton)
    {
        openFirmwareUpgrade();
    }
}

void ContentComponent::sendToController()
{
    // A failure shows the result's own text, with the advice to connect added only when no port is
    // set. On success the advice is dropped.
    const auto result = engine.sendMapping();
    // Without a port the one thing to do is choose one.
    const auto next =
        engine.getDeviceName().isEmpty() ? juce::String ("\nChoose a port with Connect.") : juce::String();
    showAlert ("Send Mapping", result.wasOk() ? juce::String ("Done!") : result.getErrorMessage() + next);
}

void ContentComponent::connectTo (const juce::String& portName)
{
    engine.setDeviceName (portName);
    // A unit listens to its own product only: the mapping must name the port's model.
    const int product = zelvor::lineProductOfPort (portName, engine.getProductId());
    // Compared before the engine takes the new product; afterwards the two would be equal and the
    // notice below would not appear.
    const bool followed = product != engine.getProductId();
    engine.setProductId (product);
    showModel (product);
    // Follows setProductId because listenTo reads the product from the engine.
    listenTo (portName);
    if (followed) // over what the listening says: the model changed behind the user's choice
        heardLine.show (modelBox.getText() + " chosen: the port is " + printableText (portName), false);
}

void ContentComponent::showModel (int productId)
{
    const int index = keyboardModelIndexOfProduct (productId);
    // A product not in the table leaves the box and the picture as they are.
    if (index < 0)
        return;
    // Silent, as comboBoxChanged calls this method itself and would otherwise be entered again.
    modelBox.setSelectedItemIndex (index, juce::dontSendNotification);
    // Decoded when first shown: most runs only ever show one model.
    surface.getKeyboardPicture().setImage (Artwork::keyboardImage (index), juce::RectanglePlacement::stretchToFit);
}

void ContentComponent::listenTo (const juce::String& portName)
{
    // An unknown product gives a negative index, so the listener gets an empty model name instead
    // of a read outside the table.
    const auto model = keyboardModelIndexOfProduct (engine.getProductId());
    unitListener.setPort (portName, model >= 0 ? keyboardModels[(size_t) model].portName : "");
}

void ContentComponent::messageHeard (const UnitListener::Heard& heard)
{
    // One message may have several possible senders. All that have a button flash, but a control
    // is selected only when there is exactly one.
    const auto& controls = heard.senders.controls;
    juce::Array<juce::Rectangle<int>> areas;
    for (int id : controls)
        if (auto* button = surface.buttonFor (id))
            areas.add (button->getBounds());
    flashOverlay.flash (areas);
    heardLine.show (heard.line, true);

    // One control: selected as a click on it would, even when a key sends the same note.
    // Reselecting the selected one would only fill the same boxes again, at a fader's pace.
    auto* button = controls.size() == 1 ? surface.buttonFor (controls[0]) : nullptr;
    if (button == nullptr || ! button->isEnabled()
        || (button == selectedControlButton() && button->controlNumber == controls[0]))
        return;
    // The shared button flips as it is selected; it has to land on the control heard.
    if (isSharedTransport (controls[0]))
        MappableButton::sharedButtonState = controls[0] == ControlId::sharedTransportOn ? 0 : 1;
    // No sayWhatItSends follows, unlike after a click: the line is to keep the message just heard.
    selectControl (*button);
}

// Runs on the listener's reports and once from the constructor. The switch has no default, so a
// compiler that checks enum switches can point out a state added later without a text.
void ContentComponent::stateChanged (UnitListener::State state)
{
    using State = UnitListener::State;
    const auto port = printableText (engine.getDeviceName());
    switch (state)
    {
        case State::off: heardLine.show ("Not listening to the unit (L listens)", false); break;
        case State::noPort: heardLine.show ("Choose the unit's port with Connect to hear it", false); break;
        case State::unplugged: heardLine.show (port + " is not plugged in; listening when it is", false); break;
        case State::paused: heardLine.show ("Not listening while the firmware wizard is open", false); break;
        case State::listening:
            heardLine.show ("Listening to " + printableText (unitListener.getInputName())
                                + ": touch a control to find it (L stops)",
                            false);
            break;
    }
}

void ContentComponent::showAboutBox()
{
    // The handler is optional: with none set, F1 and a click on the logo do nothing more.
    if (onAboutRequested)
        onAboutRequested();
}

void ContentComponent::openFirmwareUpgrade()
{
    // The upgrader owns the unit's ports while the wizard is open.
    unitListener.pause();
    // Must not return before the wizard has closed, since listening resumes right after it. A
    // replacement that only starts a wizard would have the listener running beside it.
    runFirmwareWizard (engine.getProductId());
    unitListener.resume();
}
