// What the editor says of its edits: the line after a click, an edit, an undo and a redo; the
// mark of edits the unit has not received; and the history's saved and sent states, which the
// title and the line show. The controls' texts come from the factory tables
// (model/FactoryDefaults.cpp): Flip sends note 50 on channel 1.

#include "EditorFixture.h"
#include "emulator/EmulatedTevrakUnit.h"

namespace
{
const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress redoKey ('y', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress resetKey ('r', {}, 'r');
} // namespace

class EditStateTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        unit.answerAtOnce();
        chooseMode (userDefinedMode);
    }

    EditHistory& history() { return engine->getHistory(); }
    juce::String line() { return panel->getHeardLine().getText(); }

    // Takes the value box's entry n for the selected control, as a user's choice does.
    void chooseValue (int n) { panel->getValueBox().setSelectedItemIndex (n, juce::sendNotificationSync); }

    // Saved, sent and the line's mark, as one text: "saved sent", "unsaved unsent".
    juce::String state()
    {
        const bool marked = panel->getHeardLine().showsUnsent();
        EXPECT_EQ (marked, history().hasUnsentEdits()) << "the line's mark follows the history";
        return juce::String (history().hasUnsavedEdits() ? "unsaved" : "saved") + " "
               + (history().hasUnsentEdits() ? "unsent" : "sent");
    }

    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts { ports };
    EmulatedTevrakUnit unit { ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId };
};

TEST_F (EditStateTest, aClickAndAnEditSayWhatTheControlSendsNow)
{
    panel->getSurface().buttonFor (1)->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (line(), "Flip (1): note 50 D(3), channel 1");
    chooseValue (99);
    EXPECT_EQ (line(), "Flip (1): note 99 D#(7), channel 1");

    // The shared button flips at each click: the line names the control it now stands for.
    auto& pan = panel->getSurface().getSharedButton();
    const char* pans[] = { "Pan 1 (25): note 44 G#(2), channel 1", "Pan 2 (24): note 42 F#(2), channel 1" };
    for (const auto* expected : pans)
    {
        pan.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (line(), expected);
        EXPECT_EQ (pan.getTooltip(), expected);
    }
}

TEST_F (EditStateTest, everyControlsTooltipSaysWhatItSendsInTheModeShown)
{
    EXPECT_EQ (panel->getSurface().buttonFor (ControlId::jogWheel)->getTooltip(),
               "Jog Wheel (18): cc 16 Gp Control #1, channel 1");
    EXPECT_EQ (panel->getSurface().buttonFor (ControlId::master)->getTooltip(),
               "Master (23): cc 1 Modulation(GM), channel 1");
    select (1);
    chooseValue (99);
    EXPECT_EQ (panel->getSurface().buttonFor (1)->getTooltip(), "Flip (1): note 99 D#(7), channel 1");
    // In Cubase the unit sends its factory table, whatever User Defined holds.
    chooseMode (cubaseMode);
    EXPECT_EQ (panel->getSurface().buttonFor (1)->getTooltip(), "Flip (1): note 50 D(3), channel 1");
    // A map that lacks a control (a file may leave one out) still shows what the unit sends.
    chooseMode (userDefinedMode);
    auto controls = engine->getCurrentMap().getTree().getChildWithName (MapIds::controls);
    controls.removeChild (controls.getChildWithProperty (MapIds::id, ControlId::jogWheel), nullptr);
    panel->refresh();
    EXPECT_EQ (panel->getSurface().buttonFor (ControlId::jogWheel)->controlNumber, 0);
    EXPECT_EQ (panel->getSurface().buttonFor (ControlId::jogWheel)->getTooltip(),
               "Jog Wheel (18): cc 16 Gp Control #1, channel 1");
    // The three buttons without a control say nothing.
    for (int id : { 41, 42, 43 })
        EXPECT_EQ (panel->getSurface().buttonFor (id)->getTooltip(), "") << id;
}

TEST_F (EditStateTest, undoAndRedoSayWhatTheyTookBack)
{
    const auto mapping = file ("flip.veltro");
    mapping.replaceWithText ("<map mode=\"User Defined\"><controls><control id=\"1\" type=\"note\" chan=\"1\" "
                             "value=\"60\"/></controls></map>");
    select (1);
    chooseValue (99);
    panel->keyPressed (resetKey);
    panel->loadMappingFile (mapping);

    const std::pair<juce::KeyPress, const char*> steps[] = {
        { undoKey, "Undone: load of flip.veltro" }, { undoKey, "Undone: reset of 7) User Defined (MCP)" },
        { undoKey, "Undone: Message of Flip" },     { undoKey, "Nothing to undo" },
        { redoKey, "Redone: Message of Flip" },     { redoKey, "Redone: reset of 7) User Defined (MCP)" },
        { redoKey, "Redone: load of flip.veltro" }, { redoKey, "Nothing to redo" },
    };
    for (const auto& [key, expected] : steps)
    {
        panel->keyPressed (key);
        EXPECT_EQ (line(), expected);
    }
}

TEST_F (EditStateTest, savedAndSentFollowEditsUndoAndRedo)
{
    EXPECT_EQ (state(), "saved sent") << "a start is clean";
    select (1);
    chooseValue (99);
    EXPECT_EQ (state(), "unsaved unsent");
    panel->keyPressed (undoKey);
    EXPECT_EQ (state(), "saved sent") << "undone back to the start";
    panel->keyPressed (redoKey);
    EXPECT_EQ (state(), "unsaved unsent");

    // A send or a save that fails marks nothing.
    panel->sendToController();
    panel->saveMappingFile (file ("no-such-folder").getChildFile ("x.veltro"));
    EXPECT_EQ (state(), "unsaved unsent");

    panel->saveMappingFile (file ("flip.veltro"));
    EXPECT_EQ (state(), "saved unsent");
    panel->connectTo (unit.getPortName());
    panel->sendToController();
    EXPECT_EQ (state(), "saved sent");

    chooseValue (98);
    EXPECT_EQ (state(), "unsaved unsent");
    panel->keyPressed (undoKey);
    EXPECT_EQ (state(), "saved sent");
    panel->keyPressed (undoKey);
    EXPECT_EQ (state(), "unsaved unsent") << "undone past the save and the send";

    // A load is a save's match: what the file holds is saved, and the unit does not have it.
    panel->loadMappingFile (file ("flip.veltro"));
    EXPECT_EQ (state(), "saved unsent");
    panel->keyPressed (undoKey);
    EXPECT_EQ (state(), "unsaved unsent");
}
