// Saving a map and loading it back changes nothing: not a byte of the image, not a
// property of a tree. The edits are random, made through the editor's boxes as a user
// makes them, in random modes; the seed is printed with every failure.

#include "EditorFixture.h"
#include "model/MappingFile.h"

namespace
{
juce::String snapshotOfTrees (Corvex& engine) { return engine.getModes().toXmlString(); }

struct ImageBytes
{
    explicit ImageBytes (const DeviceImage& image)
        : header (image.keyboardHeader), pedals (image.pedalRecords), user (image.userDefinedTable())
    {
        for (int mode = 0; mode < numDawModes; ++mode)
            tables.push_back (image.modeTable (mode));
    }
    bool operator== (const ImageBytes& other) const
    {
        return header == other.header && pedals == other.pedals && user == other.user && tables == other.tables;
    }

    std::array<juce::uint8, 8> header;
    std::array<ControlRecord, 4> pedals;
    ModeTable user;
    std::vector<ModeTable> tables;
};
} // namespace

class RoundTripTest : public EditorFixture
{
protected:
    // Picks an enabled box of a random control and a random entry in it, as a user would.
    void randomEdit (juce::Random& random)
    {
        const auto buttons = panel->getSurface().getButtons();
        auto* button = buttons[random.nextInt (buttons.size())];
        if (button == nullptr || button->controlNumber < 1)
            return;
        panel->selectControl (*button);
        MapComboBox* boxes[] = { &panel->getTypeBox(), &panel->getChannelBox(), &panel->getValueBox(),
                                 &panel->getOptionBox() };
        auto* box = boxes[random.nextInt (4)];
        if (box->isEnabled() && box->getNumItems() > 0)
            box->setSelectedItemIndex (random.nextInt (box->getNumItems()), juce::sendNotificationSync);
    }
};

TEST_F (RoundTripTest, savingAndLoadingBackChangesNothingInTheSameProgramOrAFreshOne)
{
    for (int seed = 1; seed <= 40; ++seed)
    {
        juce::Random random (seed);
        for (int n = random.nextInt (30); --n >= 0;)
        {
            if (random.nextInt (6) == 0)
                chooseMode (random.nextInt (numDawModes));
            randomEdit (random);
        }
        // Every mode is saved in turn, after a few edits of its own.
        chooseMode (seed % numDawModes);
        for (int n = 3; --n >= 0;)
            randomEdit (random);

        const auto f = file ("round-trip.veltro");
        ASSERT_TRUE (engine->saveMapping (f).wasOk()) << "seed " << seed;
        const ImageBytes imageBefore (image());
        const int mode = engine->getCurrentMode();
        // The file holds the mode's tree with the keyboard, pedals and wheels all modes share;
        // loading it back gives the mode that tree and leaves the others alone.
        const auto savedTree = MappingFile::withSharedSettings (engine->getCurrentMap().getTree(), image());
        auto expectedTrees = engine->getModes().createCopy();
        const int position = engine->getModes().indexOf (engine->getCurrentMap().getTree());
        expectedTrees.removeChild (position, nullptr);
        expectedTrees.addChild (savedTree.createCopy(), position, nullptr);

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << "seed " << seed;
        EXPECT_TRUE (ImageBytes (image()) == imageBefore) << "seed " << seed << ", mode " << mode;
        EXPECT_EQ (snapshotOfTrees (*engine), expectedTrees.toXmlString()) << "seed " << seed << ", mode " << mode;

        // A fresh program: the mode's tree comes back as saved, a file of any mode brings back
        // the keyboard, pedals and wheels, and a User Defined file its table too.
        panel.reset();
        startAgain (false);
        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << "seed " << seed;
        EXPECT_TRUE (engine->getCurrentMap().getTree().isEquivalentTo (savedTree))
            << "seed " << seed << ", mode " << mode;
        EXPECT_EQ (image().keyboardHeader, imageBefore.header) << "seed " << seed << ", mode " << mode;
        EXPECT_EQ (image().pedalRecords, imageBefore.pedals) << "seed " << seed << ", mode " << mode;
        if (mode == userDefinedMode)
        {
            EXPECT_EQ (image().userDefinedTable(), imageBefore.user) << "seed " << seed;
        }

        panel = std::make_unique<ContentComponent> (*engine);
        panel->showAlert = [this] (const juce::String& title, const juce::String& message) {
            alerts.add (title + ": " + message);
        };
    }
}
