// The editor's edit steps: each edit made as a step of the history, undo and redo, and what the
// line under the surface says of them.

#include "ContentComponent.h"
#include "model/ControlMatch.h"
#include "model/Corvex.h"

void ContentComponent::performStep (const std::function<void()>& change, const juce::String& name)
{
    if (auto* engine = Corvex::getInstance())
        engine->getHistory().perform (change, name);
}

bool ContentComponent::undo()
{
    auto* engine = Corvex::getInstance();
    if (engine == nullptr)
        return true;
    auto& history = engine->getHistory();
    if (! history.undo())
    {
        heardLine.show ("Nothing to undo", false);
        return true;
    }
    showRestoredState (history.getLastStepControl());
    // What the line said of the step (a reset, a load) is no longer so.
    heardLine.show ("Undone: " + history.getLastStepName(), false);
    return true;
}

bool ContentComponent::redo()
{
    auto* engine = Corvex::getInstance();
    if (engine == nullptr)
        return true;
    auto& history = engine->getHistory();
    if (! history.redo())
    {
        heardLine.show ("Nothing to redo", false);
        return true;
    }
    showRestoredState (history.getLastStepControl());
    heardLine.show ("Redone: " + history.getLastStepName(), false);
    return true;
}

void ContentComponent::showRestoredState (int changedControl)
{
    if (auto* engine = Corvex::getInstance())
        modeBox.setSelectedItemIndex (engine->getCurrentMode(), juce::dontSendNotification);
    // The control the step changed is selected, so that its boxes show what came back.
    if (auto* button = changedControl >= 0 ? surface.buttonFor (changedControl) : nullptr)
    {
        clearControlSelection();
        button->setToggleState (true, juce::dontSendNotification);
    }
    refresh();
}

void ContentComponent::editStateChanged()
{
    if (auto* engine = Corvex::getInstanceWithoutCreating())
        heardLine.setUnsent (engine->getHistory().hasUnsentEdits());
}

void ContentComponent::sayWhatItSends (const MappableButton& button)
{
    if (auto* engine = Corvex::getInstance())
        heardLine.show (ControlMatch::summaryOf (button.surfaceControl, engine->getCurrentMode(), DeviceImage::get()),
                        false);
}
