#pragma once

#include "ListeningView.h"
#include "MixerSection.h"
#include "UnitListener.h"
#include "base/KeyboardModels.h"
#include "model/EditHistory.h"

// The editor: model box, the surface picture, the five property boxes of the selected
// control and the command buttons. It holds no mapping data of its own; it reads the
// engine, the current map and the device image, and edits through the selected button.
class ContentComponent final : public juce::Component,
                               public juce::FileDragAndDropTarget,
                               private juce::Button::Listener,
                               private juce::ComboBox::Listener,
                               private UnitListener::Listener,
                               private EditHistory::Listener
{
public:
    // The panel edits this engine, which outlives it.
    explicit ContentComponent (Corvex& engine);
    ~ContentComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void refresh();
    MappableButton* selectedControlButton() const;

    // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y): one step of the edit history back or forward.
    bool undo();
    bool redo();
    void clearControlSelection();
    void showEditorFor (MappableButton& button);
    void selectControl (MappableButton& button);

    void showAboutBox();
    void openFirmwareUpgrade();

    // What the command buttons do once the user has chosen a file or a port.
    void sendToController();
    // Connect's answer: the port the mapping goes to, whose unit the editor then listens to.
    // A port that names a model of the line chooses that model.
    void connectTo (const juce::String& portName);
    // A mapping file, or a setup (by its extension), as Load takes either.
    void loadMappingFile (const juce::File& file);
    // Load Setup and Save Setup (Ctrl+Shift+O, Ctrl+Shift+S): the model, the mode and the User
    // Defined map with the shared settings in one file. A load is one step of the history.
    void chooseSetupFile (bool loading);
    void loadSetupFile (const juce::File& file);
    void saveSetupFile (const juce::File& file);
    // As saveChosenFile, with ".veltroset".
    void saveChosenSetupFile (const juce::File& chosen);
    // Opens Load's or Save's chooser, in the folder of the last file loaded or saved.
    void chooseFile (bool loading);
    // The folder of the last file loaded or saved, which the session keeps.
    juce::File folderForNextChooser() const;
    // While Load's or Save's chooser is open (a native one is not a modal component).
    bool isChoosingFile() const noexcept { return choosingFile; }

    // One .veltro or .veltroset file dropped on the window loads as Load does.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void saveMappingFile (const juce::File& file);

    // Save File's answer to the chooser: a name without an extension gets ".veltro", and
    // the file that names is replaced only after the user agreed, as the chooser asks for a
    // name it shows.
    void saveChosenFile (const juce::File& chosen);

    // Ctrl+P: a chooser for a card of what the panel shows, SVG or PNG by the name's
    // extension (".svg" for a name without either); a name that exists is replaced only after
    // the user agreed, as for Save.
    void chooseCardFile();
    void saveCard (const juce::File& file);

    // Asks whether to replace a file; calls back with true to go ahead. A box unless
    // replaced (tests answer it themselves).
    std::function<void (const juce::File& file, std::function<void (bool)> answer)> askToReplace;

    // Shows a result to the user; a warning box unless replaced (tests record them instead).
    std::function<void (const juce::String& title, const juce::String& message)> showAlert;
    // Runs the firmware wizard until it closes; the modal wizard unless replaced (tests).
    std::function<void (int productId)> runFirmwareWizard;
    // Opens the about box; set by the application, which owns it.
    std::function<void()> onAboutRequested;

    MixerSection& getSurface() noexcept { return surface; }
    MapComboBox& getModelBox() noexcept { return modelBox; }
    juce::ComboBox& getModeBox() noexcept { return modeBox; }
    MapComboBox& getTypeBox() noexcept { return typeBox; }
    MapComboBox& getChannelBox() noexcept { return channelBox; }
    MapComboBox& getValueBox() noexcept { return valueBox; }
    MapComboBox& getOptionBox() noexcept { return optionBox; }
    juce::Label& getTypeLabel() noexcept { return typeLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getOptionLabel() noexcept { return optionLabel; }
    UnitListener& getUnitListener() noexcept { return unitListener; }
    HeardLine& getHeardLine() noexcept { return heardLine; }
    FlashOverlay& getFlashOverlay() noexcept { return flashOverlay; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void fillBox (MapComboBox& box, MappableButton& button);
    void propertyBoxChanged (MapComboBox& box, MappableButton& button);
    void showRestoredState (int changedControl = -1);
    enum class Direction
    {
        back,
        forward
    };
    bool stepThroughHistory (Direction direction); // undo or redo, and say so under the surface
    // Runs an edit as one step of the history, named for undo and redo.
    void performStep (const std::function<void()>& change, const juce::String& name);
    void editStateChanged() override;
    // The line after a click or an edit: the control, its id and what it sends now.
    void sayWhatItSends (const MappableButton& button);
    // The model and the mode, as a setup's load and save say them.
    juce::String setupSummary() const;
    juce::Rectangle<int> logoArea() const;
    juce::Rectangle<int> bannerArea() const;
    void messageHeard (const UnitListener::Heard& heard) override;
    void stateChanged (UnitListener::State state) override;
    void listenTo (const juce::String& portName);
    // The model box and the picture show the model; nothing else changes.
    void showModel (int productId);

    Corvex& engine;
    juce::Image logoImage, bannerImage;

    juce::Label modeLabel, valueLabel, typeLabel, channelLabel, optionLabel;
    CtModeComboBox modeBox;
    MapComboBox modelBox, typeBox, channelBox, valueBox, optionBox;
    CommandButton saveButton { "Save File" }, loadButton { "Load File" }, sendButton { "Send Data" },
        firmwareButton { "Firmware Upgrade" }, connectButton { "Connect" };
    MixerSection surface;
    FlashOverlay flashOverlay;
    HeardLine heardLine;
    UnitListener unitListener;
    juce::TooltipWindow tooltipWindow { this, 700 };

    juce::Point<float> lastMousePosition;
    bool aboutHintVisible = false;
    std::unique_ptr<juce::FileChooser> chooser;
    bool choosingFile = false;

    // Opens a chooser in the folder of the last file loaded or saved: a Save's asks for a name
    // and warns of one that exists, unless the caller asks about the file it writes itself.
    // onChosen gets the file unless it was cancelled or the panel has gone.
    enum class Choosing
    {
        fileToOpen,
        nameToSave,
        nameToSaveAskingHere
    };
    void launchChooser (const juce::String& title, const juce::String& patterns, Choosing choosing,
                        std::function<void (ContentComponent&, const juce::File&)> onChosen);
    // Writes the file by save, first asking before it replaces one that is there, unless the
    // chooser already asked about this very name.
    enum class Asked
    {
        byChooser,
        notYet
    };
    void saveAfterAsking (const juce::File& file, Asked asked, void (ContentComponent::*save) (const juce::File&));

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};
