// Undo and redo in the editor, driven through its boxes and keys.

#include "EditorFixture.h"
#include "device/MappingMessages.h"
#include "model/EditHistory.h"

namespace
{
// What Send Data would put on the port: the mode-select message and the image's bytes.
std::vector<juce::uint8> sentBytes()
{
    auto* engine = Corvex::getInstance();
    auto bytes = MappingMessages::modeSelect (engine->getProductId(), engine->getCurrentMode());
    const auto data = MappingMessages::dataStream (DeviceImage::get());
    bytes.insert (bytes.end(), data.begin(), data.end());
    return bytes;
}

struct State
{
    Corvex::Snapshot snapshot;
    std::vector<juce::uint8> sent;

    static State now() { return { Corvex::getInstance()->takeSnapshot(), sentBytes() }; }
    bool operator== (const State& other) const { return snapshot.isSameAs (other.snapshot) && sent == other.sent; }
};

const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress redoKeyY ('y', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress resetKey ('r', {}, 'r');
} // namespace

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
        for (auto* box :
             { &panel->getTypeBox(), &panel->getChannelBox(), &panel->getValueBox(), &panel->getOptionBox() })
            if (box->isEnabled() && box->getAlpha() >= 1.0f && box->getNumItems() > 1)
                boxes.add (box);
        if (boxes.isEmpty())
            return false;
        auto* box = boxes[random.nextInt (boxes.size())];
        box->setSelectedItemIndex (random.nextInt (box->getNumItems()), juce::sendNotificationSync);
        return true;
    }

    juce::File folder;
};

TEST_F (EditHistoryTest, undoingEveryStepRestoresTheStartAndRedoingThemTheEnd)
{
    juce::Random random (20261216);
    juce::Array<juce::File> saved;

    // The state before and after each action that changed something: what each undo and
    // each redo must give back, the selected mode and the bytes Send Data sends included.
    std::vector<State> befores, afters;
    for (int i = 0; i < 300; ++i)
    {
        // Most buttons are edited only in User Defined: it comes up half of the time.
        chooseMode (random.nextBool() ? userDefinedMode : random.nextInt (numDawModes));
        const auto before = State::now();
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
        if (! (State::now() == before))
        {
            befores.push_back (before);
            afters.push_back (State::now());
        }
    }
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    ASSERT_GE (befores.size(), 100u);

    for (auto step = befores.size(); step-- > 0;)
    {
        ASSERT_TRUE (Corvex::getInstance()->getHistory().canUndo()) << step;
        panel->keyPressed (undoKey);
        ASSERT_TRUE (State::now() == befores[step]) << "undo of step " << step;
    }
    EXPECT_FALSE (Corvex::getInstance()->getHistory().canUndo());

    for (size_t step = 0; step < afters.size(); ++step)
    {
        panel->keyPressed (step % 2 == 0 ? redoKey : redoKeyY);
        ASSERT_TRUE (State::now() == afters[step]) << "redo of step " << step;
    }
    EXPECT_FALSE (Corvex::getInstance()->getHistory().canRedo());
}

TEST_F (EditHistoryTest, aResetAndALoadAreOneStepEachAndAFailedLoadIsNone)
{
    chooseMode (userDefinedMode);
    juce::Random random (7);
    for (int i = 0; i < 5; ++i)
        editSomething (random);
    const auto edited = State::now();

    panel->keyPressed (resetKey);
    ASSERT_FALSE (State::now() == edited);
    panel->keyPressed (undoKey);
    EXPECT_TRUE (State::now() == edited) << "one undo takes back the whole reset";

    const auto file = folder.getChildFile ("edited.veltro");
    panel->saveMappingFile (file);
    panel->keyPressed (resetKey);
    const auto reset = State::now();
    chooseMode (cubaseMode);
    panel->loadMappingFile (file);
    EXPECT_EQ (Corvex::getInstance()->getCurrentMode(), userDefinedMode);
    panel->keyPressed (undoKey);
    EXPECT_TRUE (State::now().snapshot.image == reset.snapshot.image);
    EXPECT_TRUE (Corvex::getInstance()
                     ->getMapForMode (userDefinedMode)
                     .isEquivalentTo (reset.snapshot.modes.getChildWithProperty ("mode", "User Defined")))
        << "one undo takes back the whole load, back to the reset";
    EXPECT_EQ (Corvex::getInstance()->getCurrentMode(), cubaseMode) << "and shows the mode the load was made in";
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), cubaseMode);

    const auto before = State::now();
    panel->loadMappingFile (folder.getChildFile ("missing.veltro"));
    EXPECT_EQ (alerts.size(), 1);
    panel->keyPressed (undoKey);
    EXPECT_FALSE (State::now() == before) << "the failed load left no step: undo went to the step before";
}
