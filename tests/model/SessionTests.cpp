// The session kept in the settings file: put back at the next start, and a bad file never
// harms the start or the quit.

#include "EngineFixture.h"
#include "TestModels.h"
#include "base/SettingsFile.h"
#include "model/EditHistory.h"
#include "model/Session.h"
#include <iostream>
#include <sstream>
#include <sys/stat.h>

namespace
{
// Captures what goes to standard error while it lives.
struct ErrorCapture
{
    // `text` is declared before `old` and so is built first, which this initialiser depends on: it
    // hands the buffer of `text` to cerr and keeps the buffer it replaced. Swapping the two
    // members would use a stream that is not yet constructed.
    ErrorCapture() : old (std::cerr.rdbuf (text.rdbuf())) {}
    // Runs before `text` is destroyed, so cerr never points at a dead buffer. Nested captures
    // unwind correctly too, as each puts back the buffer it found.
    ~ErrorCapture() { std::cerr.rdbuf (old); }
    std::ostringstream text;
    std::streambuf* old;
};

// Packs the values in the layout that the settings reader takes: the four bytes CPRP as they are,
// then a gzip stream of the entry count followed by each key and its value. Two entries give the
// count 2 and four strings.
juce::MemoryBlock compressedProperties (const juce::StringPairArray& values)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    out.write ("CPRP", 4);
    {
        // The inner block matters: the compressor writes its last bytes when it is destroyed, and
        // that has to happen before `out` is flushed below.
        juce::GZIPCompressorOutputStream zipped (out, 9);
        zipped.writeInt (values.size());
        for (int i = 0; i < values.size(); ++i)
        {
            zipped.writeString (values.getAllKeys()[i]);
            zipped.writeString (values.getAllValues()[i]);
        }
    }
    // A MemoryOutputStream grows its block ahead of need and trims it to the written length on
    // flush. `out` is still alive when `bytes` is returned, so without this the result could carry
    // surplus bytes at its end.
    out.flush();
    return bytes;
}

// A spoiler for restart: the session file as the quit wrote it, with its entries changed.
std::function<void (const juce::File&)> withValues (std::function<void (juce::StringPairArray&)> change)
{
    // `change` is captured by copy, since the returned function is run long after withValues has
    // returned.
    return [change] (const juce::File& f) {
        juce::StringPairArray values;
        // A failed ASSERT leaves this lambda only, with the file still as the quit wrote it. The
        // test itself goes on and then fails on its own expectations too.
        ASSERT_TRUE (SettingsFile::read (f, { Session::maxFileBytes, Session::maxContentBytes, 64 }, values).wasOk());
        change (values);
        const auto bytes = compressedProperties (values);
        f.replaceWithData (bytes.getData(), bytes.getSize());
    };
}
} // namespace

// Adds to the engine fixture a way to end one engine and start the next on the same settings file.
// Each restart replaces the engine, so a test has to copy what it wants to compare, such as a
// snapshot, before calling it.
class SessionTest : public EngineFixture
{
protected:
    // Quits as the program does and starts again, with the settings file as the quit left it
    // or, when given, as the test then makes it.
    void restart (const std::function<void (const juce::File&)>& spoil = {})
    {
        // The order is the point: destroying the engine writes the file, the spoiler then alters
        // it, and the new engine reads the result. Spoiling any earlier would be undone by the
        // write of the quit.
        owned.reset();
        if (spoil)
            spoil (settings);
        startEngine();
    }

    void SetUp() override
    {
        EngineFixture::SetUp();
        settings = sessionFile();
    }

    // Held by the test and not asked of an engine, because restart hands it to the spoiler at a
    // moment when no engine exists.
    juce::File settings;
};

TEST_F (SessionTest, aNewStartPutsBackTheTreesTheImageAndTheModeOfTheLastQuit)
{
    // The edits are spread over two maps, the image and the selected mode, so that losing any one
    // of these parts on the way to the file or back shows up.
    ModeMap::wrapping (engine->getMapForMode (userDefinedMode)).getControlById (5).setProperty ("value", 60, nullptr);
    ModeMap::wrapping (engine->getMapForMode (cubaseMode)).getControlById (32).setProperty ("chan", 3, nullptr);
    image().userDefinedTable()[4][2] = 60;
    image().pedalRecords[0][1] = 0xB2;
    image().keyboardHeader[3] = 2;
    engine->setCurrentMode (userDefinedMode);
    const auto quit = engine->takeSnapshot();

    restart();
    const auto started = engine->takeSnapshot();
    EXPECT_TRUE (started.isSameAs (quit));
    EXPECT_TRUE (started.image == quit.image);
    EXPECT_EQ (engine->getCurrentMode(), userDefinedMode);
    EXPECT_EQ ((int) engine->getCurrentMap().getControlById (5)["value"], 60);
    // Makes sure the test wrote inside the folder of the fixture and not in the configuration of
    // whoever runs it.
    EXPECT_TRUE (settings.isAChildOf (folder));
}

TEST_F (SessionTest, editsAreWrittenOnceTheySettleWithoutWaitingForTheQuit)
{
    engine->keepSessionAsEdited();
    // What the file holds now, read as the next start would read it.
    const auto onDisk = [this] {
        Session::State state;
        // A file that is absent or cannot be loaded counts as "not yet" and gives null, so the
        // polling below simply tries again.
        return Session::load (settings, state).wasOk() ? std::make_unique<Session::State> (state) : nullptr;
    };
    const auto waitFor = [&] (std::function<bool (const Session::State&)> holds) {
        // At most 10000 / 20 = 500 rounds, about ten seconds of waiting plus the reads; it returns
        // as soon as the condition holds.
        for (int waited = 0; waited < 10000; waited += 20)
        {
            // Runs the message loop instead of sleeping, as timers and asynchronous callbacks are
            // delivered on this thread and would otherwise never fire during the wait.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            if (const auto state = onDisk(); state != nullptr && holds (*state))
                return true;
        }
        return false;
    };

    // A change to the trees (here the selected mode), then one to the image alone.
    engine->setCurrentMode (2); // Logic
    // The file names the mode by its text, so number 2 is looked for as "Logic". Waiting here
    // before the next edit shows that this change was written by itself and not along with a later
    // one.
    EXPECT_TRUE (waitFor ([] (const Session::State& s) { return s.modes["current"] == "Logic"; }));
    image().keyboardHeader[3] = 2;
    EXPECT_TRUE (waitFor ([] (const Session::State& s) { return s.image.keyboardHeader[3] == 2; }));
    // The model and the folder are neither trees nor image, and are kept as soon.
    engine->setProductId (tevrak (6).productId);
    EXPECT_TRUE (waitFor ([] (const Session::State& s) { return s.choices.productId == tevrak (6).productId; }));
    engine->setFileFolder (folder);
    EXPECT_TRUE (waitFor ([this] (const Session::State& s) { return s.choices.folder == folder; }));

    // The quit's own write comes last, with what the engine holds then.
    ModeMap::wrapping (engine->getMapForMode (userDefinedMode)).getControlById (5).setProperty ("value", 61, nullptr);
    // There is no wait between setting 61 and quitting, so the value can't be counted on to have
    // reached the file by the settling write; the quit has to save it.
    restart();
    EXPECT_EQ ((int) ModeMap::wrapping (engine->getMapForMode (userDefinedMode)).getControlById (5)["value"], 61);
}

TEST_F (SessionTest, theModelAndTheFolderOfTheLastFileAreKeptAcrossARestart)
{
    EXPECT_EQ (engine->getProductId(), defaultKeyboardModel.productId);
    EXPECT_EQ (engine->getFileFolder(), juce::File());
    // The test does not create this folder: what has to survive is the path, including the space
    // in its name.
    const auto files = folder.getChildFile ("my mappings");
    for (const auto& model : keyboardModels)
    {
        engine->setProductId (model.productId);
        engine->setFileFolder (files);
        restart();
        EXPECT_EQ (engine->getProductId(), model.productId) << model.name;
        EXPECT_EQ (engine->getFileFolder(), files) << model.name;
        // An empty reason means the session was accepted. Without this check a refused file could
        // go unnoticed for a model that equals the default.
        EXPECT_TRUE (engine->getSessionSetAside().reason.isEmpty()) << engine->getSessionSetAside().reason;
    }
}

// A session written before the model and the folder were kept: everything it holds comes back,
// and the model and the folder start as they always did.
TEST_F (SessionTest, anOldSessionWithoutTheModelAndTheFolderStillLoadsWithTheDefaults)
{
    engine->setCurrentMode (userDefinedMode);
    image().keyboardHeader[3] = 2;
    engine->setProductId (tevrak (8).productId);
    engine->setFileFolder (folder);
    ErrorCapture errors;
    restart (withValues ([] (auto& v) {
        // Guards the two removals: if the entries were stored under other names, remove would do
        // nothing and the file would not be an old one at all.
        ASSERT_TRUE (v.containsKey ("model") && v.containsKey ("folder"));
        v.remove ("model");
        v.remove ("folder");
    }));
    EXPECT_TRUE (engine->getSessionSetAside().reason.isEmpty()) << engine->getSessionSetAside().reason;
    EXPECT_TRUE (juce::String (errors.text.str()).isEmpty()) << errors.text.str();
    EXPECT_EQ (engine->getCurrentMode(), userDefinedMode);
    EXPECT_EQ (image().keyboardHeader[3], 2);
    EXPECT_EQ (engine->getProductId(), defaultKeyboardModel.productId);
    EXPECT_EQ (engine->getFileFolder(), juce::File());
}

TEST_F (SessionTest, whetherTheEditorListensIsKeptAndUndoLeavesIt)
{
    EXPECT_TRUE (engine->isListening());
    engine->setListening (false);
    restart();
    EXPECT_FALSE (engine->isListening());

    // Switching listening is no edit: an undo puts back the last edit and nothing else.
    engine->getHistory().perform ([this] { engine->setCurrentMode (2); });
    // Done outside perform, after the mode step was recorded while listening was off. The undo
    // must neither treat this switch as the last step nor bring back the "off" that held when the
    // step was made.
    engine->setListening (true);
    EXPECT_TRUE (engine->getHistory().undo());
    EXPECT_TRUE (engine->isListening());
    restart();
    EXPECT_TRUE (engine->isListening());
}

TEST_F (SessionTest, theSessionLivesInTheUsersConfigurationFolder)
{
    Corvex::setSettingsFolder ({});
    const auto home = ::getenv ("XDG_CONFIG_HOME");
    // Copied into a string because a later setenv may invalidate what getenv returned. Afterwards
    // `home` is only compared with null, which tells a variable that was unset from one that was
    // set but empty.
    const std::string saved = home != nullptr ? home : "";
    ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (Corvex::getSettingsFile(), folder.getChildFile ("ZelvorAudio/Tevx/Tevx.conf"));
    ::setenv ("XDG_CONFIG_HOME", "relative/ignored", 1);
    // The XDG rules demand an absolute path, so a relative one is ignored and the default below
    // the home folder is used. The checks are EXPECTs, so the variable is restored even when one
    // fails.
    EXPECT_EQ (Corvex::getSettingsFile(), juce::File ("~/.config/ZelvorAudio/Tevx/Tevx.conf"));
    if (home != nullptr)
        ::setenv ("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv ("XDG_CONFIG_HOME");
    Corvex::setSettingsFolder ({});
}

TEST_F (SessionTest, aBadSessionFileStartsFromTheFactoryAndIsKeptAside)
{
    // Mode, model and folder are moved off their defaults first; otherwise finding the defaults
    // after the restart would prove nothing.
    engine->setCurrentMode (9);
    engine->setProductId (tevrak (8).productId);
    engine->setFileFolder (folder);
    const auto factory = Corvex().takeSnapshot();

    auto removeMap = [] (juce::StringPairArray& v) {
        v.set ("modes", v["modes"].replace ("<map mode=\"Reason\"", "<gone mode=\"Reason\""));
    };
    // Reason's map becomes a second Cubase map, so the number of maps stays right and only a check
    // of each mode finds the fault.
    auto doubleMap = [] (juce::StringPairArray& v) {
        v.set ("modes", v["modes"].replace ("mode=\"Reason\"", "mode=\"Cubase\""));
    };
    // 300,000 opening tags of three characters, 900,000 in all and none closed. A parser that
    // calls itself for each level could run out of stack here instead of reporting an error.
    const auto deep = juce::String::repeatedString ("<a>", 300000);

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> spoil;
    };
    // The first five cases spoil the file itself. The nine made by withValues are packed correctly
    // and have one entry altered, so they get past the unpacking and test the checks on the
    // content. The "x" after the model matters because a lenient number parse would stop at it and
    // accept the digits.
    const Case cases[] = {
        { "cut short",
          [] (const juce::File& f) {
              juce::MemoryBlock b;
              f.loadFileAsData (b);
              f.replaceWithData (b.getData(), b.getSize() / 2);
          } },
        { "junk", [] (const juce::File& f) { f.replaceWithText ("not a session"); } },
        { "a FIFO", [] (const juce::File& f) { f.deleteFile(), ::mkfifo (f.getFullPathName().toRawUTF8(), 0600); } },
        { "a folder", [] (const juce::File& f) { f.deleteFile(), f.createDirectory(); } },
        { "over the size cap",
          [] (const juce::File& f) {
              juce::MemoryBlock b ((size_t) Session::maxFileBytes + 1, true);
              f.replaceWithData (b.getData(), b.getSize());
          } },
        { "no session version", withValues ([] (auto& v) { v.remove ("session"); }) },
        { "a map missing", withValues (removeMap) },
        { "a mode twice", withValues (doubleMap) },
        { "modes nested 300,000 deep", withValues ([deep] (auto& v) { v.set ("modes", deep); }) },
        { "an image cut short", withValues ([] (auto& v) { v.set ("image", v["image"].dropLastCharacters (2)); }) },
        { "an image that is not hex",
          withValues ([] (auto& v) { v.set ("image", v["image"].replaceSection (0, 2, "zz")); }) },
        { "a model the line lacks",
          withValues ([] (auto& v) { v.set ("model", juce::String (numberOutsideTheLine())); }) },
        { "a model that is no number", withValues ([] (auto& v) { v.set ("model", v["model"] + "x"); }) },
        { "a folder that is no full path", withValues ([] (auto& v) { v.set ("folder", "relative/folder"); }) },
    };
    for (const auto& c : cases)
    {
        ErrorCapture errors;
        restart (c.spoil);
        const auto message = juce::String (errors.text.str());
        EXPECT_TRUE (engine->takeSnapshot().isSameAs (factory)) << c.what;
        EXPECT_EQ (engine->getCurrentMode(), cubaseMode) << c.what;
        EXPECT_EQ (engine->getProductId(), defaultKeyboardModel.productId) << c.what;
        EXPECT_EQ (engine->getFileFolder(), juce::File()) << c.what;
        // The bad file was moved out of the way, and the start has not written a new one in its
        // place.
        EXPECT_FALSE (settings.exists()) << c.what;
        EXPECT_EQ (message.trim().indexOfChar ('\n'), -1) << c.what << ": " << message;
        EXPECT_TRUE (message.contains (settings.getFullPathName()) && message.contains ("kept as")) << message;

        // Kept aside, never deleted.
        const auto aside = settings.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false,
                                                                         settings.getFileName() + ".bad-*");
        // The search includes directories because the "a folder" case is kept aside as a folder.
        EXPECT_EQ (aside.size(), 1) << c.what;
        // The window says it too: the engine keeps why and where.
        EXPECT_TRUE (engine->getSessionSetAside().reason.isNotEmpty()) << c.what;
        EXPECT_TRUE (message.contains (engine->getSessionSetAside().reason)) << c.what;
        EXPECT_EQ (engine->getSessionSetAside().keptAs, aside[0]) << c.what;
        // Cleared so that the next case again finds exactly one. The spoiled item may be a
        // directory, hence the recursive delete.
        for (const auto& f : aside)
            f.deleteRecursively();
        // The failed start left the defaults in place, so the next case needs values of its own
        // for its quit to write.
        engine->setCurrentMode (9);
        engine->setProductId (tevrak (8).productId);
        engine->setFileFolder (folder);
    }
}

TEST_F (SessionTest, aFifoWhereTheSessionGoesDoesNotHoldUpTheQuit)
{
    // No quit has written a session yet in this test, so the parent folder may not exist, and
    // mkfifo does not create it.
    settings.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (settings.getFullPathName().toRawUTF8(), 0600), 0);
    ErrorCapture errors;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Opening a FIFO for writing normally blocks until someone reads from it, and nobody does
    // here. Only the quit is timed, so the engine is not started again.
    owned.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    EXPECT_TRUE (juce::String (errors.text.str()).contains ("The session could not be kept"));
}
