#pragma once

#include "ModeMap.h"
#include "DeviceImage.h"
#include <functional>

class EditHistory;

// The process-wide owner of the mapping: the eleven mode trees, the selected mode,
// the chosen output port, the product id of the keyboard model and the settings file.
class Corvex
{
public:
    virtual ~Corvex();

    // Created on first call; null for the rest of the run once it has been deleted.
    static Corvex* getInstance();
    // The instance when one lives now; never creates one.
    static Corvex* getInstanceWithoutCreating();
    static void createInstance();
    static void deleteInstance();

    ModeMap getCurrentMap() const;
    int getCurrentMode() const;
    void setCurrentMode (int modeIndex);

    // The keyboard model's product id; kept in the session.
    int getProductId() const;
    void setProductId (int productId);

    // The folder of the last file loaded or saved, where Load's and Save's choosers open;
    // kept in the session. None at first.
    juce::File getFileFolder() const;
    void setFileFolder (const juce::File& folder);

    // Whether the editor listens to the chosen unit (L); kept in the session, on unless
    // switched off.
    bool isListening() const;
    void setListening (bool shouldListen);

    juce::String getDeviceName() const;
    void setDeviceName (const juce::String& portName);

    juce::Result loadMapping (const juce::File& file);
    // What a Load does with the file's "map" tree once it was read: it takes the place of its
    // mode's map, that mode is selected, and its settings go into the image.
    void takeMap (const juce::ValueTree& tree);
    // A failed write also gives, in why, the file and what stopped it ("PATH: write-protected").
    juce::Result saveMapping (const juce::File& file, juce::String* why = nullptr);

    // Sends the device image to the chosen port through the installed sender.
    juce::Result sendMapping();

    // How the image reaches a port. The port code sits above the model, so the program
    // and the tools install it at start-up.
    using Sender = std::function<juce::Result (const juce::String& portName, int productId, int modeIndex,
                                               const DeviceImage& image)>;
    static void setSender (Sender sender);

    // A copy of everything an edit can change: the mode trees (the selected mode with them)
    // and the device image.
    struct Snapshot
    {
        juce::ValueTree modes;
        DeviceImage::Contents image;

        bool isSameAs (const Snapshot& other) const
        {
            return image == other.image && modes.isEquivalentTo (other.modes);
        }
    };
    Snapshot takeSnapshot() const;

    // After the edit history has put the mode trees back: selects the mode they name and
    // puts the image back. The editor rebinds its controls afterwards, as after a Load.
    void showRestoredState (const DeviceImage::Contents& image);

    // The undo and redo history of this run's edits.
    EditHistory& getHistory();

    // The "modes" tree, shared, not copied.
    juce::ValueTree getModes() const;
    juce::ValueTree getMapForMode (int modeIndex) const;

    // Where the settings file goes: the normal location when unset. Tests and tools
    // point it at a folder of their own; it takes effect for the next instance.
    static void setSettingsFolder (const juce::File& folder);
    static juce::File getSettingsFile();

    // Ends this engine as the end of a run does and lets the next getInstance start another, as
    // a new start of the program would: from the factory state and the startup device image,
    // or, with keepSession, from the session the ended one saved. For a tool or a test that
    // needs a clean engine for each of several mappings.
    static void startAfresh (bool keepSession = false);

    // When the last run's session could not be read at the start: why, and where it is kept
    // (the run then starts from the factory state). Empty reason: it was read, or there was none.
    struct SessionSetAside
    {
        juce::String reason;
        juce::File keptAs;
    };
    const SessionSetAside& getSessionSetAside() const;

    // Writes the session a moment after the edits settle as well as when the engine goes, so
    // that a run ended by a kill or a power cut loses at most the last second (the program).
    void keepSessionAsEdited();

    // Writes the session now, as the end of a run does: for an end that skips the usual
    // shutdown (a display that went away). Edits are no longer kept afterwards.
    void saveSessionNow();

private:
    Corvex();
    void saveSettings();

    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Corvex)
};
