// Undo and redo in the editor, driven through its boxes and keys.

#include "EditorFixture.h"
#include "device/MappingMessages.h"
#include "model/EditHistory.h"

namespace
{
// What Send Data would put on the port: the mode-select message and the image's bytes.
std::vector<juce::uint8> sentBytes (const Corvex& engine)
{
    // The mode-select message goes first and the image's bytes are appended, so two results differ
    // if the product id, the mode or one byte of the image differs.
    auto bytes = MappingMessages::modeSelect (engine.getProductId(), engine.getCurrentMode());
    const auto data = MappingMessages::dataStream (engine.getImage());
    bytes.insert (bytes.end(), data.begin(), data.end());
    return bytes;
}

// Two states are equal only when both the engine's snapshot and the bytes to send match, so a test
// also fails if the trees come back right but the image built for the port does not.
struct State
{
    Corvex::Snapshot snapshot;
    std::vector<juce::uint8> sent;

    static State now (const Corvex& engine) { return { engine.takeSnapshot(), sentBytes (engine) }; }
    bool operator== (const State& other) const { return snapshot.isSameAs (other.snapshot) && sent == other.sent; }
};

// Redo has two keys, Command+Shift+Z and Command+Y, and the first test presses them in turn so
// that both are covered.
const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress redoKeyY ('y', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress resetKey ('r', {}, 'r');
} // namespace

// Gives each test its own temporary folder for mapping files. The base SetUp runs before the
// folder is made and the base TearDown after it is deleted.
class EditHistoryTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        folder = juce::File::createTempFile ("veltro-history");
        folder.createDirectory();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        EditorFixture::TearDown();
    }

    // Picks a control and one of its boxes that offers a choice, and takes another entry.
    bool editSomething (juce::Random& random)
    {
        const auto buttons = panel->getSurface().getButtons();
        panel->selectControl (*buttons[random.nextInt (buttons.size())]);
        juce::Array<MapComboBox*> boxes;
        // A box counts only if it is enabled, fully opaque and holds at least two entries. A
        // control with no such box gives false and nothing is touched.
        for (auto* box :
             { &panel->getTypeBox(), &panel->getChannelBox(), &panel->getValueBox(), &panel->getOptionBox() })
            if (box->isEnabled() && box->getAlpha() >= 1.0f && box->getNumItems() > 1)
                boxes.add (box);
        if (boxes.isEmpty())
            return false;
        auto* box = boxes[random.nextInt (boxes.size())];
        // The synchronous notification runs the box's listeners before the call returns, so a
        // caller can compare states at once. The random index may be the entry already shown: true
        // means that an entry was picked, not that the map changed.
        box->setSelectedItemIndex (random.nextInt (box->getNumItems()), juce::sendNotificationSync);
        return true;
    }

    juce::File folder;
};

TEST_F (EditHistoryTest, undoingEveryStepRestoresTheStartAndRedoingThemTheEnd)
{
    // The fixed seed gives the same sequence of actions on each run, so a failing step number can
    // be reproduced.
    juce::Random random (20261216);
    juce::Array<juce::File> saved;

    // The state before and after each action that changed something: what each undo and
    // each redo must give back, the selected mode and the bytes Send Data sends included.
    std::vector<State> befores, afters;
    for (int i = 0; i < 300; ++i)
    {
        // Most buttons are edited only in User Defined: it comes up half of the time.
        chooseMode (random.nextBool() ? userDefinedMode : random.nextInt (numDawModes));
        // Taken after the mode is chosen, so a mode change alone is never counted as a step, yet
        // the undo must still bring back the mode the action was made in.
        const auto before = State::now (*engine);
        // Of the ten values, 0 resets, 1 loads, 2 saves and 3 to 9 edit. A 1 drawn before any file
        // is saved falls through to an edit.
        const int action = random.nextInt (10);
        if (action == 0)
        {
            panel->keyPressed (resetKey);
        }
        else if (action == 1 && ! saved.isEmpty())
        {
            panel->loadMappingFile (saved[random.nextInt (saved.size())]);
        }
        else if (action == 2)
        {
            saved.add (folder.getChildFile ("map" + juce::String (i) + ".veltro"));
            panel->saveMappingFile (saved.getLast());
        }
        else
        {
            editSomething (random);
        }
        // A save, or a pick of the entry already shown, leaves the state equal and must add no
        // step to the history. The two lists therefore line up with the undo steps one to one.
        if (! (State::now (*engine) == before))
        {
            befores.push_back (before);
            afters.push_back (State::now (*engine));
        }
    }
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    // Guards against a run in which too few actions changed anything for the loops below to prove
    // much.
    ASSERT_GE (befores.size(), 100u);

    // The index is unsigned, so it is tested before it is lowered: with three steps the body sees
    // 2, 1 and 0, then the loop ends.
    for (auto step = befores.size(); step-- > 0;)
    {
        ASSERT_TRUE (engine->getHistory().canUndo()) << step;
        panel->keyPressed (undoKey);
        ASSERT_TRUE (State::now (*engine) == befores[step]) << "undo of step " << step;
    }
    // A step left over here would mean that the history recorded an action that changed nothing.
    EXPECT_FALSE (engine->getHistory().canUndo());

    for (size_t step = 0; step < afters.size(); ++step)
    {
        panel->keyPressed (step % 2 == 0 ? redoKey : redoKeyY);
        ASSERT_TRUE (State::now (*engine) == afters[step]) << "redo of step " << step;
    }
    EXPECT_FALSE (engine->getHistory().canRedo());
}

TEST_F (EditHistoryTest, aResetAndALoadAreOneStepEachAndAFailedLoadIsNone)
{
    chooseMode (userDefinedMode);
    juce::Random random (7);
    for (int i = 0; i < 5; ++i)
        editSomething (random);
    const auto edited = State::now (*engine);

    panel->keyPressed (resetKey);
    // The reset must change something, or the undo below would take back the last edit instead.
    ASSERT_FALSE (State::now (*engine) == edited);
    panel->keyPressed (undoKey);
    EXPECT_TRUE (State::now (*engine) == edited) << "one undo takes back the whole reset";

    const auto file = folder.getChildFile ("edited.veltro");
    panel->saveMappingFile (file);
    panel->keyPressed (resetKey);
    const auto reset = State::now (*engine);
    // Leaving User Defined before the load makes the load switch the mode too, so its undo has
    // both a map and a mode to put back.
    chooseMode (cubaseMode);
    panel->loadMappingFile (file);
    EXPECT_EQ (engine->getCurrentMode(), userDefinedMode);
    panel->keyPressed (undoKey);
    // The image and the User Defined tree are compared separately because whole states would
    // differ: the reset was recorded in User Defined, while the undo returns to Cubase.
    EXPECT_TRUE (State::now (*engine).snapshot.image == reset.snapshot.image);
    EXPECT_TRUE (engine->getMapForMode (userDefinedMode)
                     .isEquivalentTo (reset.snapshot.modes.getChildWithProperty ("mode", "User Defined")))
        << "one undo takes back the whole load, back to the reset";
    EXPECT_EQ (engine->getCurrentMode(), cubaseMode) << "and shows the mode the load was made in";
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), cubaseMode);

    const auto before = State::now (*engine);
    panel->loadMappingFile (folder.getChildFile ("missing.veltro"));
    EXPECT_EQ (alerts.size(), 1);
    panel->keyPressed (undoKey);
    // Had the failed load left a step, this undo would only have removed it and the state would
    // still equal the one before. Instead it takes back the second reset.
    EXPECT_FALSE (State::now (*engine) == before) << "the failed load left no step: undo went to the step before";
}

namespace
{
// A User Defined file near the reader's limits (about 1 MB, 10,000 elements), made from a
// file the editor saved: the extra elements are kept with the map, as a load keeps them.
juce::File largestAcceptedFile (ContentComponent& panel, const juce::File& folder, const juce::String& name, char fill)
{
    const auto saved = folder.getChildFile ("plain.veltro");
    panel.saveMappingFile (saved);
    auto text = saved.loadFileAsString();
    const auto padding =
        juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) (unsigned char) fill), 90);
    juce::MemoryOutputStream extra;
    // Each element is 99 characters, 6 before the padding, 90 of padding and 3 after it, so 9800
    // of them add 970,200 bytes.
    for (int i = 0; i < 9800; ++i)
        extra << "<x v=\"" << padding << "\"/>";
    // Placed just before the closing tag, the elements become direct children of the map, after
    // those the editor wrote.
    text = text.replace ("</map>", extra.toString() + "</map>");
    const auto file = folder.getChildFile (name);
    file.replaceWithText (text);
    return file;
}
} // namespace

TEST_F (EditHistoryTest, twoHundredEditsAfterLoadingTheLargestFileHoldLittle)
{
    chooseMode (userDefinedMode);
    const auto file = largestAcceptedFile (*panel, folder, "large.veltro", 'a');
    ASSERT_GT (file.getSize(), 900 * 1024);
    panel->loadMappingFile (file);
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    // Shows that the load kept the extra elements in the tree, without which the memory check
    // below would prove nothing.
    ASSERT_GT (engine->getMapForMode (userDefinedMode).getNumChildren(), 9000);
    const auto loaded = State::now (*engine);
    auto& history = engine->getHistory();
    // Measured after the load, so that the load's own step is not charged to the edits.
    const auto afterLoad = history.getBytesKept();

    juce::Random random (22);
    int edits = 0;
    while (edits < 200)
        edits += editSomething (random) ? 1 : 0;
    // The limit is 819,200 bytes for all 200 edits together, less than the padding elements take
    // up in the file.
    EXPECT_LT (history.getBytesKept() - afterLoad, 200 * 4096) << "a box edit keeps a few hundred bytes";

    // Stops at the loaded state because the load is a step as well, and one more undo would take
    // it back.
    while (history.canUndo() && ! (State::now (*engine) == loaded))
        panel->keyPressed (undoKey);
    EXPECT_TRUE (State::now (*engine) == loaded) << "every edit undoes back to the loaded file";
}

TEST_F (EditHistoryTest, largeStepsAreDroppedOldestFirstOnceTheyHoldTooMuch)
{
    chooseMode (userDefinedMode);
    // The two files differ in their fill letter, so each load in the loop replaces one map with a
    // different one.
    const juce::File files[] = { largestAcceptedFile (*panel, folder, "a.veltro", 'a'),
                                 largestAcceptedFile (*panel, folder, "b.veltro", 'b') };
    auto& history = engine->getHistory();
    juce::int64 largest = 0, last = 0;
    for (int i = 0; i < 30; ++i)
    {
        panel->loadMappingFile (files[i % 2]);
        // The growth over the previous total approximates what one load adds. It shrinks once old
        // steps are dropped, so the maximum is kept.
        largest = juce::jmax (largest, history.getBytesKept() - last);
        last = history.getBytesKept();
        // The total may pass the limit by at most the largest step seen so far.
        EXPECT_LE (history.getBytesKept(), EditHistory::maxBytesKept + largest) << "load " << i;
    }
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    // The newest steps are still there, the oldest are gone.
    auto extraValue = [this] { return engine->getMapForMode (userDefinedMode).getChild (1)["v"].toString(); };
    // The last load is number 29, which is odd and so takes the second file. One undo goes back to
    // load 28, from the first.
    ASSERT_TRUE (extraValue().startsWith ("b"));
    panel->keyPressed (undoKey);
    EXPECT_TRUE (extraValue().startsWith ("a"));
    // Starts at 1 for the undo already pressed. Thirty loads with fewer than thirty undos left
    // means that the oldest steps were dropped.
    int undos = 1;
    while (history.canUndo())
        undos += history.undo() ? 1 : 0;
    EXPECT_LT (undos, 30);
}

TEST_F (EditHistoryTest, editsThroughTheBoxesInSeveralModesComeBackAtTheNextStart)
{
    juce::Random random (17);
    // User Defined is visited twice with other modes between, and the run ends in mode 9, so the
    // session must keep the edits of several modes as well as the last mode shown.
    for (const int mode : { (int) userDefinedMode, (int) cubaseMode, 5, (int) userDefinedMode, 9 })
    {
        chooseMode (mode);
        for (int i = 0; i < 6; ++i)
            editSomething (random);
    }
    const auto quit = State::now (*engine);
    ASSERT_EQ (engine->getCurrentMode(), 9);

    // As Escape quits: the window goes, then the engine, which keeps the session.
    panel.reset();
    startAgain();
    panel = std::make_unique<ContentComponent> (*engine);

    EXPECT_TRUE (State::now (*engine) == quit) << "the same trees, image and mode, and the same bytes from Send Data";
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), 9);
}

TEST_F (EditHistoryTest, undoAndRedoSelectTheControlTheStepChanged)
{
    chooseMode (userDefinedMode);
    select (32); // Sus
    const auto susBefore = panel->getValueBox().getText();
    panel->getValueBox().setSelectedId (8, juce::sendNotificationSync);
    const auto susAfter = panel->getValueBox().getText();
    select (31); // the keyboard
    panel->getValueBox().setSelectedId (6, juce::sendNotificationSync);
    // Selects a control that neither step changed, so the selection seen after the undo can only
    // come from the undo.
    select (5);

    panel->keyPressed (undoKey); // the keyboard's octave
    ASSERT_NE (panel->selectedControlButton(), nullptr);
    EXPECT_EQ (panel->selectedControlButton()->controlNumber, 31);

    panel->keyPressed (undoKey); // the Sus pedal's value, while the keyboard is selected
    ASSERT_NE (panel->selectedControlButton(), nullptr);
    EXPECT_EQ (panel->selectedControlButton()->controlNumber, 32);
    EXPECT_EQ (panel->getValueBox().getText(), susBefore);

    // Redo starts with the step undone last, so the Sus pedal's value returns before the
    // keyboard's.
    panel->keyPressed (redoKey);
    EXPECT_EQ (panel->selectedControlButton()->controlNumber, 32);
    EXPECT_EQ (panel->getValueBox().getText(), susAfter);

    // A step that changed a whole mode selects nothing new.
    select (5);
    panel->getValueBox().setSelectedId (9, juce::sendNotificationSync);
    panel->keyPressed (resetKey); // puts back the Sus pedal and control 5
    // Control 7 is not one the reset changed, so finding it still selected shows that the undo
    // left the selection alone.
    select (7);
    panel->keyPressed (undoKey);
    ASSERT_NE (panel->selectedControlButton(), nullptr);
    EXPECT_EQ (panel->selectedControlButton()->controlNumber, 7);
}
