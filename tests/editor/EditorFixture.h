/*
 * Builds the panel on the engine that EngineFixture starts, and takes both down in reverse order.
 * Tests drive it through select and chooseMode, and what it would have shown in an alert collects
 * in alerts.
 */
#pragma once

#include "EngineFixture.h"
#include "editor/ContentComponent.h"
#include "model/FunctionLabels.h"
#include "device/MappingTransmission.h"

// The editor panel without a window, on a fresh engine, with its alerts recorded.
class EditorFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        FunctionLabels::fillWritableTables();
        MappableButton::sharedButtonState = 1;
        panel = std::make_unique<ContentComponent> (*engine);
        panel->showAlert = [this] (const juce::String& title, const juce::String& message) {
            alerts.add (title + ": " + message);
        };
    }

    void engineStarted() override { MappingTransmission::installInEngine (*engine); }

    void TearDown() override
    {
        // The panel was built on a reference to the engine, so it has to go before the base class
        // tears down.
        panel.reset();
        EngineFixture::TearDown();
    }

    MappableButton& select (int controlId)
    {
        auto* button = panel->getSurface().buttonFor (controlId);
        EXPECT_NE (button, nullptr) << controlId;
        panel->selectControl (*button);
        return *button;
    }

    // The synchronous notification means the box's listeners have run when this returns.
    void chooseMode (int mode) { panel->getModeBox().setSelectedItemIndex (mode, juce::sendNotificationSync); }

    std::unique_ptr<ContentComponent> panel;
    juce::StringArray alerts;
};
