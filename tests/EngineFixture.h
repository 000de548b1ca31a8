#pragma once

#include "model/Corvex.h"
#include "model/DeviceImage.h"
#include <gtest/gtest.h>

// A control record written as a list of byte values, as tables in tests show them.
inline ControlRecord recordOf (std::initializer_list<int> bytes)
{
    ControlRecord r {};
    size_t i = 0;
    for (auto b : bytes)
        r[i++] = (juce::uint8) b;
    return r;
}

// A fresh engine for each test, of the test's own, as the program creates it at start-up, with
// its session file in a temporary folder that is removed afterwards.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("veltro-test");
        ASSERT_TRUE (folder.createDirectory());
        startEngine();
    }

    void TearDown() override
    {
        owned.reset();
        folder.deleteRecursively();
    }

    // Ends the engine as the end of a run does, writing its session, and starts the next as a
    // new start of the program would: from that session, or without it from the factory state.
    void startAgain (bool fromSession = true)
    {
        owned.reset();
        if (! fromSession)
            sessionFile().deleteFile();
        startEngine();
    }

    // Where the engine keeps its session.
    juce::File sessionFile() const { return folder.getChildFile ("settings").getChildFile ("Tevx.conf"); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    DeviceImage& image() const { return engine->getImage(); }

    // Called for each engine started: what a fixture built on this one adds to it.
    virtual void engineStarted() {}

    juce::File folder;
    std::unique_ptr<Corvex> owned;
    Corvex* engine = nullptr;

    // A new engine from the session file as it is now.
    void startEngine()
    {
        owned = std::make_unique<Corvex> (sessionFile());
        engine = owned.get();
        engineStarted();
    }
};
