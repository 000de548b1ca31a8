#pragma once

#include "Corvex.h"
#include <juce_data_structures/juce_data_structures.h>

// Undo and redo of the editor's edits. Each step keeps the whole state before and after it
// (the mode trees and the device image are small), so that undoing puts back exactly the
// bytes Send Data would have sent before the step.
class EditHistory final
{
public:
    explicit EditHistory (Corvex& engine);

    // Runs the change as one step; a change that changes nothing leaves no step.
    void perform (const std::function<void()>& change);

    bool undo();
    bool redo();
    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }

    // Steps kept at least; older ones go once there are more.
    static constexpr int stepsKept = 200;

private:
    class Step;

    Corvex& engine;
    juce::UndoManager manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
