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

bool ContentComponent::undo() { return stepThroughHistory (Direction::back); }

bool ContentComponent::redo() { return stepThroughHistory (Direction::forward); }

bool ContentComponent::stepThroughHistory (Direction direction)
{
    const bool back = direction == Direction::back;
    auto* engine = Corvex::getInstance();
    if (engine == nullptr)
        return true;
    auto& history = engine->getHistory();
    if (! (back ? history.undo() : history.redo()))
    {
        heardLine.show (back ? "Nothing to undo" : "Nothing to redo", false);
        return true;
    }
    showRestoredState (history.getLastStepControl());
    // What the line said of the step (a reset, a load) is no longer so.
    heardLine.show ((back ? "Undone: " : "Redone: ") + history.getLastStepName(), false);
    return true;
}

void ContentComponent::showRestoredState (int changedControl)
{
    if (auto* engine = Corvex::getInstance())
    {
        modeBox.setSelectedItemIndex (engine->getCurrentMode(), juce::dontSendNotification);
        // A setup's load, and its undo, choose the model too.
        showModel (engine->getProductId());
    }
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
