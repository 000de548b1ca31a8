/*
 * Records the changes one edit makes to the mode trees and keeps them as a step that can be undone
 * and redone. The history listens to the live modes and keeps a shadow copy of the same shape,
 * because a listener hears of a change only once the old value is gone. An edit that ends where it
 * began leaves no step; any other goes to the undo manager. Undo and redo pass through the same
 * listeners with recording off, so the shadow follows them too.
 */
#include "EditHistory.h"
#include <algorithm>
#include <optional>

namespace
{
// Where a node sits below the modes: the child indices from the root down.
using Path = std::vector<int>;

// Walks up from the node, so each index goes in front: child 5 of the third mode gives {2, 5}, the
// root an empty path. A tree reference would not do, since undo and redo put copies in place.
Path pathOf (const juce::ValueTree& root, juce::ValueTree node)
{
    Path path;
    while (node.isValid() && node != root)
    {
        const auto parent = node.getParent();
        path.insert (path.begin(), parent.indexOf (node));
        node = parent;
    }
    return path;
}

juce::ValueTree nodeAt (juce::ValueTree root, const Path& path)
{
    for (const int index : path)
        root = root.getChild (index);
    return root;
}

juce::int64 bytesOf (const juce::var& value) { return 16 + (juce::int64) value.toString().getNumBytesAsUTF8(); }

// An estimate for the history's memory limit. A property holding 64 counts 16 for its name and 16
// + 2 for its value, on top of 64 for the node.
juce::int64 bytesOf (const juce::ValueTree& tree)
{
    juce::int64 bytes = 64;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        bytes += 16 + bytesOf (tree[tree.getPropertyName (i)]);
    for (const auto& child : tree)
        bytes += bytesOf (child);
    return bytes;
}
} // namespace

// One change to the modes, with what undoes it.
struct EditHistory::Change
{
    enum class Kind
    {
        property,
        childAdded,
        childRemoved,
        childMoved
    };
    Kind kind;
    Path path; // of the tree whose property changed, or of the parent
    juce::Identifier property;
    std::optional<juce::var> before, after; // absent: no such property
    // For an added or removed child, index is its place; for a moved one, index is the old place
    // and otherIndex the new.
    int index = 0, otherIndex = 0;
    juce::ValueTree child; // a private copy: what was added or removed
    int controlId = -1;    // the control whose property changed; -1 for anything else

    void apply (juce::ValueTree& root, bool forward) const
    {
        auto node = nodeAt (root, path);
        const bool adding = (kind == Kind::childAdded) == forward;
        switch (kind)
        {
            case Kind::property:
                if (const auto& value = forward ? after : before)
                    node.setProperty (property, *value, nullptr);
                else
                    node.removeProperty (property, nullptr);
                break;
            case Kind::childAdded:
            case Kind::childRemoved:
                // Adds a copy, since the step may be undone and redone again and later edits of
                // the live tree must not reach the one it keeps.
                if (adding)
                    node.addChild (child.createCopy(), index, nullptr);
                else
                    node.removeChild (index, nullptr);
                break;
            case Kind::childMoved:
                node.moveChild (forward ? index : otherIndex, forward ? otherIndex : index, nullptr);
                break;
        }
    }

    juce::int64 bytes() const
    {
        return 64 + (int) path.size() * 4 + (before ? bytesOf (*before) : 0) + (after ? bytesOf (*after) : 0)
               + (child.isValid() ? bytesOf (child) : 0);
    }
};

class EditHistory::Step final : public juce::UndoableAction
{
public:
    // modeBefore: the mode the step was made in, which an undo shows again.
    // productBefore: the model the step was made with; a setup's load chooses another.
    Step (EditHistory& h, std::vector<Change> c, DeviceImage::Contents beforeStep, DeviceImage::Contents afterStep,
          juce::var modeBeforeStep, int productBeforeStep, juce::String stepName)
        : history (h), engine (h.engine), modes (h.modes), changes (std::move (c)), before (beforeStep),
          after (afterStep), modeBefore (std::move (modeBeforeStep)), modeAfter (modes[MapIds::current]),
          productBefore (productBeforeStep), productAfter (h.engine.getProductId()), bytesKept (h.bytesKept),
          control (changedControl (changes)), name (std::move (stepName)), number (++h.lastStepNumber),
          stateBefore (h.state)
    {
        for (const auto& change : changes)
            bytes += change.bytes();
        bytes += 2 * (juce::int64) sizeof (DeviceImage::Contents);
        bytesKept += bytes;
    }

    ~Step() override { bytesKept -= bytes; }

    bool perform() override
    {
        // The first time the change has been made already; a redo puts it back.
        if (done)
        {
            for (const auto& change : changes)
                change.apply (modes, true);
            modes.setProperty (MapIds::current, modeAfter, nullptr);
            engine.showRestoredState (after);
            engine.setProductId (productAfter);
        }
        done = true;
        shown();
        history.state = number;
        return true;
    }

    bool undo() override
    {
        // Backwards, because each index holds only in the state its change was made in. After
        // adding C to A, B at 2 and removing A at 0, A must return at 0 before index 2 means C
        // again.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            it->apply (modes, false);
        // Set before showRestoredState, which selects the mode the trees name.
        modes.setProperty (MapIds::current, modeBefore, nullptr);
        engine.showRestoredState (before);
        engine.setProductId (productBefore);
        shown();
        history.state = stateBefore;
        return true;
    }

    // Small steps count one unit each, so that at least stepsKept of them are kept; a large
    // one counts as its share of maxBytesKept.
    int getSizeInUnits() override
    {
        // One unit is 33554432 / 200 = 167772 bytes. A step of 4000 bytes counts 1 and one of
        // 500000 rounds up to 3, against the manager's limit of 200 units.
        const auto bytesPerUnit = maxBytesKept / stepsKept;
        return (int) juce::jmax ((juce::int64) 1, (bytes + bytesPerUnit - 1) / bytesPerUnit);
    }

private:
    void shown()
    {
        history.lastControl = control;
        history.lastName = name;
    }

    // The one control whose properties the step changed; -1 when it changed more (a reset, a load).
    static int changedControl (const std::vector<Change>& changes)
    {
        int id = -1;
        for (const auto& change : changes)
        {
            if (change.kind != Change::Kind::property || change.controlId < 0 || (id >= 0 && change.controlId != id))
                return -1;
            id = change.controlId;
        }
        return id;
    }

    // Members are initialised in this order, whatever the constructor's list says: modes must come
    // before modeAfter and changes before control, which are worked out from them.
    juce::int64 bytes = 0;
    EditHistory& history;
    Corvex& engine;
    juce::ValueTree modes;
    const std::vector<Change> changes;
    const DeviceImage::Contents before, after;
    const juce::var modeBefore, modeAfter;
    const int productBefore, productAfter;
    juce::int64& bytesKept;
    const int control;
    const juce::String name;
    const int number, stateBefore;
    bool done = false;
};

// The shadow is copied before listening starts, so it begins equal to the modes.
EditHistory::EditHistory (Corvex& e)
    : engine (e), modes (e.getModes()), shadow (modes.createCopy()), manager (stepsKept, 1)
{
    modes.addListener (this);
}

EditHistory::~EditHistory() { modes.removeListener (this); }

void EditHistory::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto path = pathOf (modes, tree);
    auto mirror = nodeAt (shadow, path);
    if (recording != nullptr)
    {
        Change change { Change::Kind::property,
                        path,
                        property,
                        {},
                        {},
                        0,
                        0,
                        {},
                        tree.hasType (MapIds::control) ? (int) tree[MapIds::id] : -1 };
        // The tree already holds the new value, so the old one must be read from the mirror before
        // that is updated below. A missing property stays absent, so that apply removes it.
        if (mirror.hasProperty (property))
            change.before = mirror[property];
        if (tree.hasProperty (property))
            change.after = tree[property];
        recording->push_back (std::move (change));
    }
    // Done with or without a recording: undo and redo change the modes too, and a mirror left
    // behind would give wrong old values later.
    if (tree.hasProperty (property))
        mirror.setProperty (property, tree[property], nullptr);
    else
        mirror.removeProperty (property, nullptr);
}

void EditHistory::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    const auto path = pathOf (modes, parent);
    const int index = parent.indexOf (child);
    auto copy = child.createCopy();
    if (recording != nullptr)
        recording->push_back ({ Change::Kind::childAdded, path, {}, {}, {}, index, 0, copy });
    // The mirror gets a copy of its own: the step's must stay as it was added.
    nodeAt (shadow, path).addChild (copy.createCopy(), index, nullptr);
}

void EditHistory::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int index)
{
    const auto path = pathOf (modes, parent);
    auto mirror = nodeAt (shadow, path);
    // Taken from the mirror, which still has the child in place; once it is removed there, the
    // step holds it alone and no copy is needed.
    const auto removed = mirror.getChild (index);
    if (recording != nullptr)
        recording->push_back ({ Change::Kind::childRemoved, path, {}, {}, {}, index, 0, removed });
    mirror.removeChild (index, nullptr);
}

void EditHistory::valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex)
{
    const auto path = pathOf (modes, parent);
    if (recording != nullptr)
        recording->push_back ({ Change::Kind::childMoved, path, {}, {}, {}, oldIndex, newIndex, {} });
    nodeAt (shadow, path).moveChild (oldIndex, newIndex, nullptr);
}

// Runs the change at once with recording on, then decides whether it becomes a step. The change
// must not call perform itself: the inner call would leave recording null for the rest of the
// outer one.
void EditHistory::perform (const std::function<void()>& change, const juce::String& name)
{
    const auto imageBefore = DeviceImage::get().getContents();
    const auto modeBefore = modes[MapIds::current];
    const int productBefore = engine.getProductId();
    std::vector<Change> changes;
    recording = &changes;
    change();
    recording = nullptr;
    const auto imageAfter = DeviceImage::get().getContents();

    // A map taken out and put back as it was (a Load of what is there) changes nothing.
    const bool sameMapAgain = changes.size() >= 2 && changes[0].kind == Change::Kind::childRemoved
                              && changes[1].kind == Change::Kind::childAdded && changes[0].path == changes[1].path
                              && changes[0].index == changes[1].index
                              && changes[0].child.isEquivalentTo (changes[1].child);
    bool nothing = imageAfter == imageBefore && engine.getProductId() == productBefore;
    // A property set and set back in the same step (a setup's load passes through User Defined
    // to the mode it selects) is as it was.
    const size_t firstChange = sameMapAgain ? 2 : 0;
    const auto sameProperty = [] (const Change& a, const Change& b) {
        return b.kind == Change::Kind::property && a.path == b.path && a.property == b.property;
    };
    // Compares each property's value before its first change with that after its last. Mode 2 to 6
    // and back to 2 gives 2 both times, so nothing changed; another child added, removed or moved
    // counts as a change at once.
    for (size_t i = firstChange; nothing && i < changes.size(); ++i)
    {
        const auto& first = changes[i];
        nothing = first.kind == Change::Kind::property;
        bool setBefore = false;
        for (size_t j = firstChange; nothing && ! setBefore && j < i; ++j)
            setBefore = sameProperty (first, changes[j]);
        auto last = first.after;
        for (size_t j = i + 1; nothing && j < changes.size(); ++j)
            if (sameProperty (first, changes[j]))
                last = changes[j].after;
        nothing = nothing && (setBefore || first.before == last);
    }
    if (nothing)
        return;

    // Each step gets a transaction of its own, so one undo takes back one edit. The manager owns
    // the step and calls its perform.
    manager.beginNewTransaction();
    manager.perform (new Step (*this, std::move (changes), imageBefore, imageAfter, modeBefore, productBefore, name));
    tellListeners();
}

bool EditHistory::undo()
{
    const bool undone = manager.undo();
    if (undone)
        tellListeners();
    return undone;
}

bool EditHistory::redo()
{
    const bool redone = manager.redo();
    if (redone)
        tellListeners();
    return redone;
}

void EditHistory::addListener (Listener* listener)
{
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void EditHistory::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void EditHistory::tellListeners()
{
    // A listener may remove itself or another while it is told.
    const auto told = listeners;
    // Walks the copy, so the list may change meanwhile, and looks each one up again, so a listener
    // removed by an earlier one is not called.
    for (auto* listener : told)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->editStateChanged();
}

void EditHistory::markSaved()
{
    // Keeps the state's number, not a flag. Saved at 2, undone to 1 and edited again, the state is
    // 3, so it does not pass for the saved one.
    savedState = state;
    tellListeners();
}

void EditHistory::markSent()
{
    sentState = state;
    tellListeners();
}

juce::int64 EditHistory::getBytesKept() const { return bytesKept; }
