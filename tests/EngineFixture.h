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

// A fresh engine for each test, as the program creates it at start-up, with its
// settings file in a temporary folder that is removed afterwards.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("veltro-test");
        ASSERT_TRUE (folder.createDirectory());
        Corvex::setSettingsFolder (folder.getChildFile ("settings"));
        Corvex::startAfresh();
        engine = Corvex::getInstance();
        ASSERT_NE (engine, nullptr);
    }

    void TearDown() override
    {
        Corvex::startAfresh();
        folder.deleteRecursively();
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    DeviceImage& image() const { return DeviceImage::get(); }

    juce::File folder;
    Corvex* engine = nullptr;
};
