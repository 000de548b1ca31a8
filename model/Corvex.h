#pragma once

#include "ModeMap.h"
#include "DeviceImage.h"
#include <functional>

class EditHistory;

// The owner of a mapping: the eleven mode trees, the selected mode, the device image, the
// chosen output port, the product id of the keyboard model and the session file. The program
// has one, reached through getInstance; a tool or a test owns its own.
class Corvex
{
public:
    // An engine that keeps no session: none is read at the start or written when it goes.
    Corvex();
    // An engine whose session is this file: read at the start, written when the engine goes.
    explicit Corvex (const juce::File& sessionFile);
    virtual ~Corvex();

    // The program's one engine, kept in the settings file. Created on first call; null for the
    // rest of the run once it has been deleted.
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

    // A failed load also gives, in why, the file and what stopped it ("PATH: no such file").
    juce::Result loadMapping (const juce::File& file, juce::String* why = nullptr);
    // What a Load does with the file's "map" tree once it was read: it takes the place of its
    // mode's map, that mode is selected, and its settings go into the image.
    void takeMap (const juce::ValueTree& tree);
    // A failed write also gives, in why, the file and what stopped it ("PATH: write-protected").
    juce::Result saveMapping (const juce::File& file, juce::String* why = nullptr);

    // Sends the device image to the chosen port through the installed sender.
    juce::Result sendMapping();

    // How the image reaches a port. The port code sits above the model, so whoever makes an
    // engine that sends installs it.
    using Sender = std::function<juce::Result (const juce::String& portName, int productId, int modeIndex,
                                               const DeviceImage& image)>;
    void setSender (Sender sender);

    // The bytes the controller receives, this engine's own.
    DeviceImage& getImage();
    const DeviceImage& getImage() const;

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

    // Where the program's engine keeps its settings file: the normal location when unset. A test
    // of the program points it at a folder of its own; it takes effect for the next instance.
    static void setSettingsFolder (const juce::File& folder);
    static juce::File getSettingsFile();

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
    // Nothing for an engine that keeps no session.
    void keepSessionAsEdited();

    // Writes the session now, as the end of a run does: for an end that skips the usual
    // shutdown (a display that went away). Edits are no longer kept afterwards.
    void saveSessionNow();

private:
    void saveSettings();

    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Corvex)
};
