#include "Corvex.h"
#include "EditHistory.h"
#include "MappingFile.h"
#include "Session.h"
#include "SessionKeeper.h"
#include "base/KeyboardModels.h"
#include "base/PrintableText.h"
#include "base/SettingsFile.h"
#include "base/UserFolders.h"
#include <iostream>

struct Corvex::Impl
{
    explicit Impl (const juce::File& session) : sessionFile (session)
    {
        ensureModes();
        if (sessionFile != juce::File())
            restoreSession();
    }

    virtual ~Impl() = default;

    // The last run's session, when there is one; a bad one is put aside and the run starts
    // from the factory state.
    void restoreSession()
    {
        const auto& file = sessionFile;
        if (! file.exists() && ! file.isSymbolicLink())
            return;

        Session::State state;
        if (const auto loaded = Session::load (file, state); loaded.failed())
        {
            const auto keptAs = SettingsFile::setAside (file, loaded.getErrorMessage());
            setAside = { loaded.getErrorMessage(), keptAs != file ? keptAs : juce::File() };
            return;
        }
        modes.removeAllChildren (nullptr);
        for (const auto& map : state.modes)
            modes.appendChild (map.createCopy(), nullptr);
        selectMode (dawModeFromName (state.modes[MapIds::current].toString()));
        if (state.modes.hasProperty (MapIds::listen))
            modes.setProperty (MapIds::listen, (bool) state.modes[MapIds::listen], nullptr);
        image.setContents (state.image);
        choices = state.choices;
    }

    void ensureModes()
    {
        if (modes.getNumChildren() == 0)
            for (int i = 0; i < numDawModes; ++i)
                modes.appendChild (ModeMap (i, image).getTree(), nullptr);

        selectMode (cubaseMode);
    }

    juce::ValueTree mapForMode (int modeIndex) const
    {
        return modes.getChildWithProperty (MapIds::mode, dawModeName (modeIndex));
    }

    void selectMode (int modeIndex)
    {
        currentModeIndex = modeIndex;
        current = mapForMode (modeIndex);
        modes.setProperty (MapIds::current, dawModeName (modeIndex), nullptr);
    }

    const juce::File sessionFile; // none: no session is kept
    DeviceImage image;
    Sender sender;
    juce::String deviceName;
    Session::Choices choices; // the model and the folder of the last file
    juce::ValueTree modes { MapIds::modes };
    SessionSetAside setAside;
    juce::ValueTree current;
    int currentModeIndex = cubaseMode;
    std::unique_ptr<EditHistory> history;
    std::unique_ptr<SessionKeeper> keeper;
};

namespace
{
juce::CriticalSection instanceLock;
Corvex* instance = nullptr;
bool creatingInstance = false;
bool instanceDeleted = false;
juce::File settingsFolderOverride;
} // namespace

Corvex::Corvex() : Corvex (juce::File()) {}

Corvex::Corvex (const juce::File& sessionFile) : impl (std::make_unique<Impl> (sessionFile)) {}

const Corvex::SessionSetAside& Corvex::getSessionSetAside() const { return impl->setAside; }

Corvex::~Corvex()
{
    saveSessionNow();
    impl.reset();

    const juce::ScopedLock sl (instanceLock);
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
        instance = new Corvex (getSettingsFile());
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
        const juce::ScopedLock sl (instanceLock);
        toDelete = instance;
        instance = nullptr;
        instanceDeleted = true;
    }
    delete toDelete;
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

void Corvex::setSender (Sender sender) { impl->sender = std::move (sender); }

DeviceImage& Corvex::getImage() { return impl->image; }
const DeviceImage& Corvex::getImage() const { return impl->image; }

juce::Result Corvex::sendMapping()
{
    if (impl->sender == nullptr)
    {
        jassertfalse; // whoever makes an engine that sends installs the port code's sender
        return juce::Result::fail ("No MIDI output available");
    }
    const auto sent = impl->sender (getDeviceName(), getProductId(), getCurrentMap().getModeIndex(), impl->image);
    // Without a history there were no edits to send.
    if (sent.wasOk() && impl->history != nullptr)
        impl->history->markSent();
    return sent;
}
void Corvex::setDeviceName (const juce::String& portName) { impl->deviceName = portName; }

Corvex::Snapshot Corvex::takeSnapshot() const { return { impl->modes.createCopy(), impl->image.getContents() }; }

void Corvex::showRestoredState (const DeviceImage::Contents& image)
{
    impl->selectMode (dawModeFromName (impl->modes[MapIds::current].toString()));
    impl->image.setContents (image);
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
    if (impl->keeper == nullptr && impl->sessionFile != juce::File())
        impl->keeper = std::make_unique<SessionKeeper> (
            impl->modes, impl->image, [this] { return impl->choices; }, impl->sessionFile);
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
    const auto& file = impl->sessionFile;
    if (file == juce::File())
        return;
    if (const auto saved = Session::save (file, { impl->modes, impl->image.getContents(), impl->choices });
        saved.failed())
        std::cerr << "The session could not be kept: " << saved.getErrorMessage() << "\n";
}

juce::Result Corvex::saveMapping (const juce::File& file, juce::String* why)
{
    const auto text = MappingFile::toFileText (MappingFile::withSharedSettings (impl->current, impl->image));
    if (text.isEmpty())
        return juce::Result::fail ("Could not save current mapping to disk");

    if (const auto written = MappingFile::writeTextReplacing (file, text); written.failed())
    {
        if (why != nullptr)
            *why = written.getErrorMessage();
        return juce::Result::fail ("Failed to write mapping file");
    }

    return juce::Result::ok();
}

juce::Result Corvex::loadMapping (const juce::File& file, juce::String* why)
{
    juce::String reason;
    const auto tree = MappingFile::readMapTree (file, &reason);
    if (! tree.isValid())
    {
        if (why != nullptr)
            *why = MappingFile::loadFailure (file, reason);
        return juce::Result::fail ("Could not load mapping data");
    }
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

    impl->selectMode (mode);

    MappingFile::copySharedSettings (loaded, impl->image);
    if (mode == userDefinedMode)
    {
        MappingFile::copyUserDefinedSettings (loaded, impl->image);
        MappingFile::showClockwiseAsHeld (loaded, impl->image);
    }
}
