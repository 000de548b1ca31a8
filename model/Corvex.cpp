/*
 * Holds the state of the running program: a tree with one map per mode, the mode selected, and the
 * user's choices, beside the device image, which is reached through DeviceImage::get().
 * Construction fills the tree with factory maps and lays the last session over them; destruction
 * saves the session. getInstance makes the one engine on demand, and after deleteInstance it makes
 * none until startAfresh allows it. The current map is a handle to a child of the modes tree, so
 * code that replaces children must call selectMode afterwards.
 */
#include "Corvex.h"
#include "EditHistory.h"
#include "MappingFile.h"
#include "Session.h"
#include "SessionKeeper.h"
#include "base/KeyboardModels.h"
#include "base/SettingsFile.h"
#include "base/UserFolders.h"
#include <iostream>

struct Corvex::Impl
{
    Impl()
    {
        // The factory maps come first, so that restoreSession can return early and still leave a
        // usable state.
        ensureModes();
        restoreSession();
    }

    virtual ~Impl() = default;

    // The last run's session, when there is one; a bad one is put aside and the run starts
    // from the factory state.
    void restoreSession()
    {
        const auto file = getSettingsFile();
        // A link whose target is gone does not exist as a file, yet it goes on to be loaded
        // instead of passing for a first run.
        if (! file.exists() && ! file.isSymbolicLink())
            return;

        Session::State state;
        if (const auto loaded = Session::load (file, state); loaded.failed())
        {
            const auto keptAs = SettingsFile::setAside (file, loaded.getErrorMessage());
            // When setAside hands back the path it was given, an empty File is recorded instead.
            setAside = { loaded.getErrorMessage(), keptAs != file ? keptAs : juce::File() };
            return;
        }
        modes.removeAllChildren (nullptr);
        // A tree can have only one parent and these still belong to the loaded state, so copies
        // are added.
        for (const auto& map : state.modes)
            modes.appendChild (map.createCopy(), nullptr);
        // Until this call the current handle still refers to a factory map that was just removed.
        selectMode (dawModeFromName (state.modes[MapIds::current].toString()));
        // Copied only when the session has it; without it, isListening falls back to true.
        if (state.modes.hasProperty (MapIds::listen))
            modes.setProperty (MapIds::listen, (bool) state.modes[MapIds::listen], nullptr);
        DeviceImage::get().setContents (state.image);
        choices = state.choices;
    }

    void ensureModes()
    {
        if (modes.getNumChildren() == 0)
            for (int i = 0; i < numDawModes; ++i)
                modes.appendChild (ModeMap (i).getTree(), nullptr);

        selectMode (cubaseMode);
    }

    juce::ValueTree mapForMode (int modeIndex) const
    {
        // Gives an invalid tree when no map bears the mode's name.
        return modes.getChildWithProperty (MapIds::mode, dawModeName (modeIndex));
    }

    // Moves the handle and the saved name together. Nothing checks that the mode has a map:
    // without one, the current handle becomes invalid.
    void selectMode (int modeIndex)
    {
        currentModeIndex = modeIndex;
        current = mapForMode (modeIndex);
        modes.setProperty (MapIds::current, dawModeName (modeIndex), nullptr);
    }

    juce::String deviceName;
    Session::Choices choices; // the model and the folder of the last file
    juce::ValueTree modes { MapIds::modes };
    SessionSetAside setAside;
    juce::ValueTree current;
    int currentModeIndex = cubaseMode;
    // Made at the first getHistory; null until then.
    std::unique_ptr<EditHistory> history;
    std::unique_ptr<SessionKeeper> keeper;
};

namespace
{
// The lock is re-entrant, and it has to be: getInstance holds it while the constructor calls
// getSettingsFile, which takes it again on the same thread.
juce::CriticalSection instanceLock;
Corvex* instance = nullptr;
bool creatingInstance = false;
bool instanceDeleted = false;
// An empty File means the user's usual settings folder.
juce::File settingsFolderOverride;
Corvex::Sender mappingSender;
} // namespace

Corvex::Corvex() : impl (std::make_unique<Impl>()) {}

const Corvex::SessionSetAside& Corvex::getSessionSetAside() const { return impl->setAside; }

Corvex::~Corvex()
{
    // Must come before the reset, since saving reads the modes and choices from impl.
    saveSessionNow();
    impl.reset();

    const juce::ScopedLock sl (instanceLock);
    // Already null when deleteInstance does the deleting; this covers an engine deleted directly.
    if (instance == this)
        instance = nullptr;
}

Corvex* Corvex::getInstance()
{
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr && ! instanceDeleted)
    {
        // Creating the engine must never recurse into creating it again.
        if (creatingInstance)
        {
            jassertfalse;
            return nullptr;
        }

        creatingInstance = true;
        instance = new Corvex();
        creatingInstance = false;
    }

    return instance;
}

Corvex* Corvex::getInstanceWithoutCreating()
{
    const juce::ScopedLock sl (instanceLock);
    return instance;
}

void Corvex::createInstance() { getInstance(); }

void Corvex::deleteInstance()
{
    Corvex* toDelete = nullptr;
    {
        // Pointer and flag change under one lock, so whoever asks during the delete gets nullptr
        // and not a second engine. The delete itself, which writes the session, runs after the
        // lock is released.
        const juce::ScopedLock sl (instanceLock);
        toDelete = instance;
        instance = nullptr;
        instanceDeleted = true;
    }
    delete toDelete;
}

void Corvex::startAfresh (bool keepSession)
{
    // The order matters. Deleting the engine saves the session, so the file can go only afterwards
    // or it would be written again, and the image is reset only once that save has read it. The
    // flag is cleared last, so no new engine starts from the old image.
    deleteInstance();
    if (! keepSession)
        getSettingsFile().deleteFile();
    DeviceImage::get().restoreStartupState();
    const juce::ScopedLock sl (instanceLock);
    instanceDeleted = false;
}

void Corvex::setSettingsFolder (const juce::File& folder)
{
    const juce::ScopedLock sl (instanceLock);
    settingsFolderOverride = folder;
}

juce::File Corvex::getSettingsFile()
{
    const juce::ScopedLock sl (instanceLock);
    const auto folder = settingsFolderOverride != juce::File() ? settingsFolderOverride : UserFolders::settingsFolder();
    return folder.getChildFile ("Tevx.conf");
}

ModeMap Corvex::getCurrentMap() const { return ModeMap::wrapping (impl->current); }

bool Corvex::isListening() const { return impl->modes.getProperty (MapIds::listen, true); }

void Corvex::setListening (bool shouldListen) { impl->modes.setProperty (MapIds::listen, shouldListen, nullptr); }

int Corvex::getCurrentMode() const { return dawModeFromName (impl->current[MapIds::mode].toString()); }

void Corvex::setCurrentMode (int modeIndex) { impl->selectMode (modeIndex); }

int Corvex::getProductId() const { return impl->choices.productId; }
void Corvex::setProductId (int productId) { impl->choices.productId = productId; }

juce::File Corvex::getFileFolder() const { return impl->choices.folder; }
void Corvex::setFileFolder (const juce::File& folder) { impl->choices.folder = folder; }

juce::String Corvex::getDeviceName() const { return impl->deviceName; }

void Corvex::setSender (Sender sender) { mappingSender = std::move (sender); }

juce::Result Corvex::sendMapping()
{
    if (mappingSender == nullptr)
    {
        jassertfalse; // the program installs the port code's sender at start-up
        return juce::Result::fail ("No MIDI output available");
    }
    const auto sent =
        mappingSender (getDeviceName(), getProductId(), getCurrentMap().getModeIndex(), DeviceImage::get());
    // Without a history there were no edits to send.
    if (sent.wasOk() && impl->history != nullptr)
        impl->history->markSent();
    return sent;
}
void Corvex::setDeviceName (const juce::String& portName) { impl->deviceName = portName; }

// The tree is copied because a ValueTree is a shared handle: without the copy, later edits would
// change the snapshot too.
Corvex::Snapshot Corvex::takeSnapshot() const { return { impl->modes.createCopy(), DeviceImage::get().getContents() }; }

void Corvex::showRestoredState (const DeviceImage::Contents& image)
{
    // Expects the modes tree to be restored already: it finds the current map again from the name
    // kept there, then puts back the image that belongs to it.
    impl->selectMode (dawModeFromName (impl->modes[MapIds::current].toString()));
    DeviceImage::get().setContents (image);
}

EditHistory& Corvex::getHistory()
{
    if (impl->history == nullptr)
        impl->history = std::make_unique<EditHistory> (*this);
    return *impl->history;
}

juce::ValueTree Corvex::getModes() const { return impl->modes; }
juce::ValueTree Corvex::getMapForMode (int modeIndex) const { return impl->mapForMode (modeIndex); }

void Corvex::keepSessionAsEdited()
{
    // Only the first call makes a keeper, and the settings file is fixed then. The choices are
    // read through the lambda whenever it is called, so later changes to them are seen.
    if (impl->keeper == nullptr)
        impl->keeper = std::make_unique<SessionKeeper> (
            impl->modes, [this] { return impl->choices; }, getSettingsFile());
}

void Corvex::saveSessionNow()
{
    // The keeper's last write must not land after this one.
    if (impl->keeper != nullptr)
        impl->keeper->stop();
    saveSettings();
}

void Corvex::saveSettings()
{
    const auto file = getSettingsFile();
    // A failure is only printed, as the destructor also comes this way and has no caller to tell.
    if (const auto saved = Session::save (file, { impl->modes, DeviceImage::get().getContents(), impl->choices });
        saved.failed())
        std::cerr << "The session could not be kept: " << saved.getErrorMessage() << "\n";
}

juce::Result Corvex::saveMapping (const juce::File& file, juce::String* why)
{
    const auto text = MappingFile::toFileText (MappingFile::withSharedSettings (impl->current, DeviceImage::get()));
    // Checked before writing, so an existing file is not replaced by an empty one.
    if (text.isEmpty())
        return juce::Result::fail ("Could not save current mapping to disk");

    if (const auto written = MappingFile::writeTextReplacing (file, text); written.failed())
    {
        // The caller's string gets the detailed reason, the result only a general one; it is left
        // untouched when the text could not be made.
        if (why != nullptr)
            *why = written.getErrorMessage();
        return juce::Result::fail ("Failed to write mapping file");
    }

    return juce::Result::ok();
}

juce::Result Corvex::loadMapping (const juce::File& file)
{
    const auto tree = MappingFile::readMapTree (file);
    // Returns before anything is changed, so a file that cannot be read leaves the maps and the
    // image as they were.
    if (! tree.isValid())
        return juce::Result::fail ("Could not load mapping data");
    takeMap (tree);
    return juce::Result::ok();
}

void Corvex::takeMap (const juce::ValueTree& tree)
{
    auto loaded = ModeMap::wrapping (tree);
    const int mode = loaded.getModeIndex();

    // A missing or misspelt mode is loaded as Cubase; name it so, or the mode would
    // vanish from the tree and the next save would fail.
    if (loaded[MapIds::mode].toString() != dawModeName (mode))
        loaded.setProperty (MapIds::mode, dawModeName (mode));

    auto& modes = impl->modes;
    const auto previous = impl->mapForMode (mode);
    // Taken before the old map is removed, so the new one goes back in the same place: a map at
    // position 2 is replaced at 2. With no map for the mode this is -1, and the new one is
    // appended.
    const int position = modes.indexOf (previous);

    if (position >= 0)
    {
        modes.removeChild (position, nullptr);
        modes.addChild (loaded.getTree(), position, nullptr);
    }
    else
    {
        modes.appendChild (loaded.getTree(), nullptr);
    }

    // The current handle may still refer to the map just removed, so the mode is selected again
    // even if it has not changed.
    impl->selectMode (mode);

    MappingFile::copySharedSettings (loaded, DeviceImage::get());
    // Only a User Defined map brings settings for that table; loading another mode leaves the
    // table in the image alone.
    if (mode == userDefinedMode)
    {
        MappingFile::copyUserDefinedSettings (loaded, DeviceImage::get());
        MappingFile::showClockwiseAsHeld (loaded, DeviceImage::get());
    }
}
