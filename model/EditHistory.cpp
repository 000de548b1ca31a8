#include "EditHistory.h"

class EditHistory::Step final : public juce::UndoableAction
{
public:
    Step (Corvex& e, Corvex::Snapshot beforeStep, Corvex::Snapshot afterStep)
        : engine (e), before (std::move (beforeStep)), after (std::move (afterStep))
    {
    }

    bool perform() override
    {
        // The first time the change has been made already; a redo puts it back.
        if (done)
            engine.restoreSnapshot (after);
        done = true;
        return true;
    }

    bool undo() override
    {
        engine.restoreSnapshot (before);
        return true;
    }

    // Every step counts as one unit, so that the count of steps kept is what limits them.
    int getSizeInUnits() override { return 1; }

private:
    Corvex& engine;
    const Corvex::Snapshot before, after;
    bool done = false;
};

EditHistory::EditHistory (Corvex& e) : engine (e), manager (stepsKept, stepsKept) {}

void EditHistory::perform (const std::function<void()>& change)
{
    auto before = engine.takeSnapshot();
    change();
    auto after = engine.takeSnapshot();
    if (after.isSameAs (before))
        return;

    manager.beginNewTransaction();
    manager.perform (new Step (engine, std::move (before), std::move (after)));
}

bool EditHistory::undo() { return manager.undo(); }

bool EditHistory::redo() { return manager.redo(); }
