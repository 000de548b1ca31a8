#pragma once

#include "Corvex.h"
#include <juce_data_structures/juce_data_structures.h>

// Undo and redo of the editor's edits. A step keeps only what it changed: each property set
// or removed with its old and new value, each map added or removed as it was, the device image
// before and after (1.7 KB) and the model before and after (a setup's load chooses one). So a
// box edit costs a few hundred bytes however large the loaded maps are, and undoing puts back
// exactly the bytes Send Data would have sent before the step.
class EditHistory final : private juce::ValueTree::Listener
{
public:
    explicit EditHistory (Corvex& engine);
    ~EditHistory() override;

    // Runs the change as one step, which name says for undo and redo ("reset of 7) User
    // Defined (MCP)"); a change that changes nothing leaves no step.
    void perform (const std::function<void()>& change, const juce::String& name = {});

    bool undo();
    bool redo();
    // The name of the step last undone or redone.
    const juce::String& getLastStepName() const noexcept { return lastName; }

    // Where the edits stand against the last Save or Load and the last Send: the history
    // knows the state it is in by the step that made it, so undoing back to the saved state
    // is clean again. A new history is clean: a run starts with what it was given.
    void markSaved();
    void markSent();
    bool hasUnsavedEdits() const noexcept { return state != savedState; }
    bool hasUnsentEdits() const noexcept { return state != sentState; }

    // Told after each step, undo, redo, Save, Load or Send, on the thread that made it.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void editStateChanged() = 0;
    };
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }

    // The control the step last undone or redone changed, so that the editor can show it;
    // -1 when the step changed more than one control (a reset, a load) or none.
    int getLastStepControl() const { return lastControl; }

    // Steps kept at least, as long as they hold no more than maxBytesKept together; the
    // oldest go first. The newest step is always kept, however large.
    static constexpr int stepsKept = 200;
    static constexpr juce::int64 maxBytesKept = 32 * 1024 * 1024;

    // About how many bytes the steps kept hold.
    juce::int64 getBytesKept() const;

    struct Change;

private:
    class Step;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

    Corvex& engine;
    juce::ValueTree modes;
    juce::ValueTree shadow; // a private copy of the modes as they are, for the old values
    std::vector<Change>* recording = nullptr;
    void tellListeners();

    juce::int64 bytesKept = 0;
    int lastControl = -1;
    juce::String lastName;
    // Each step's own number, never used again; 0 for the state the history began in.
    int state = 0, savedState = 0, sentState = 0, lastStepNumber = 0;
    std::vector<Listener*> listeners;
    juce::UndoManager manager; // last, so that its steps go before what they count into

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditHistory)
};
