/*
 * Saves an engine's state to a setup file and checks that loading it restores the product id,
 * mode, User Defined map and image, that a refused file changes nothing, and that a load is a
 * single undo step. Held compares the state of two engines, while stateText compares one engine
 * before and after a failed load. The image comes from DeviceImage::get() and not from the engine,
 * so a Held has to be taken while its engine is the current one. Corvex::startAfresh replaces the
 * shared instance, so `engine` is fetched again after each call.
 */
#include "EngineFixture.h"
#include "model/ControlEdits.h"
#include "model/EditHistory.h"
#include "model/MappingFile.h"
#include "model/SetupFile.h"

namespace
{
// What an engine holds that a setup carries, to compare one engine's state with another's.
struct Held
{
    int productId, mode;
    DeviceImage::Contents image;
    // Kept as text because a ValueTree copy shares its data with the original and would follow
    // later edits, making old and new states look equal.
    juce::String userDefinedXml;

    static Held of (const Corvex& engine)
    {
        return { engine.getProductId(), engine.getCurrentMode(), DeviceImage::get().getContents(),
                 engine.getMapForMode (userDefinedMode).toXmlString() };
    }
    // Covers just what a setup carries. An edit in the map of another mode, Cubase for one, does
    // not make two states differ; stateText does see it.
    bool operator== (const Held& o) const
    {
        return productId == o.productId && mode == o.mode && image == o.image && userDefinedXml == o.userDefinedXml;
    }
};
} // namespace

class SetupFileTest : public EngineFixture
{
protected:
    // A state no start has: a User Defined button, the keyboard and the sustain pedal edited,
    // Logic selected, a Tevrak 8 chosen.
    void editEverythingASetupHolds()
    {
        auto user = ModeMap::wrapping (engine->getMapForMode (userDefinedMode));
        ControlEdits::setType (user.getControlById (1), userDefinedMode, ccType, image());
        ControlEdits::setChannel (user.getControlById (1), userDefinedMode, 10, image());
        ControlEdits::setValue (user.getControlById (1), userDefinedMode, 77, image());
        ControlEdits::setClockwise (user.getControlById (ControlId::jogWheel), userDefinedMode, 1, image());
        ControlEdits::setCurve (user.getControlById (ControlId::keyboard), 4, image());
        ControlEdits::setOctave (user.getControlById (ControlId::keyboard), 10, image());
        ControlEdits::setSustain (user.getControlById (ControlId::sustainPedal), 1, image());
        ControlEdits::setChannel (user.getControlById (ControlId::expressionPedal), userDefinedMode, 5, image());
        // The selected mode is deliberately not the one whose map was edited, so a save that took
        // the map of the current mode would be caught.
        engine->setCurrentMode (2);
        engine->setProductId (151);
    }

    juce::String stateText() const
    {
        const auto contents = image().getContents();
        // The image goes in as its raw bytes. This works only while Contents holds its data
        // inline, since a pointer member would add an address and not what it points to.
        return engine->getModes().toXmlString() + juce::String (engine->getProductId())
               + juce::String::toHexString (&contents, (int) sizeof (contents));
    }
};

TEST_F (SetupFileTest, aSavedSetupLoadsIntoAFreshEngineAsTheSameModelModeMapAndImage)
{
    editEverythingASetupHolds();
    const auto saved = Held::of (*engine);
    const auto setup = file ("studio.veltroset");
    ASSERT_TRUE (SetupFile::save (*engine, setup).wasOk());

    Corvex::startAfresh();
    engine = Corvex::getInstance();
    // Shows that the fresh engine really differs from the saved state; without it a load that did
    // nothing could pass.
    ASSERT_FALSE (Held::of (*engine) == saved);
    ASSERT_TRUE (SetupFile::load (*engine, setup).wasOk());
    EXPECT_TRUE (Held::of (*engine) == saved);
    EXPECT_EQ (engine->getProductId(), 151);
    EXPECT_EQ (engine->getCurrentMode(), 2);
}

TEST_F (SetupFileTest, theFileHoldsTheUserDefinedMapAsAUserDefinedMappingFileDoes)
{
    editEverythingASetupHolds();
    const auto setup = file ("stage.veltroset");
    ASSERT_TRUE (SetupFile::save (*engine, setup).wasOk());
    // saveMapping is given no mode, so User Defined has to be selected before the call. The setup
    // was written earlier, with Logic selected, which is why its mode attribute is expected to be
    // Logic.
    engine->setCurrentMode (userDefinedMode);
    const auto mapping = file ("user.veltro");
    ASSERT_TRUE (engine->saveMapping (mapping).wasOk());

    // The map element inside the setup is the mapping file's root, element for element.
    const auto setupXml = juce::parseXML (setup);
    const auto mappingXml = juce::parseXML (mapping);
    ASSERT_TRUE (setupXml != nullptr && mappingXml != nullptr);
    EXPECT_EQ (setupXml->getTagName(), "setup");
    EXPECT_EQ (setupXml->getStringAttribute ("version"), "1");
    // The file holds the model's number in the line and not its product id: 151 was set, 8 is
    // written.
    EXPECT_EQ (setupXml->getStringAttribute ("model"), "8");
    EXPECT_EQ (setupXml->getStringAttribute ("mode"), "Logic");
    // An ASSERT, because the next line dereferences the first child.
    ASSERT_EQ (setupXml->getNumChildElements(), 1);
    // With false the order of the attributes has to match as well, so both files must write the
    // map in the same way.
    EXPECT_TRUE (setupXml->getChildElement (0)->isEquivalentTo (mappingXml.get(), false));
}

TEST_F (SetupFileTest, brokenSetupsSayWhyAndChangeNothing)
{
    const juce::String map = "<map mode=\"User Defined\"><controls/></map>";
    struct Case
    {
        const char* what;
        juce::String text; // empty: no file at all
        // A fragment that the failure text must contain, not the whole message.
        const char* reason;
    };
    // Version "1.0" and model "03" would pass if read as numbers, 1 and 3, so these two cases hold
    // the loader to comparing the text exactly.
    const std::vector<Case> cases = {
        { "missing file", {}, "no such file" },
        { "not XML", "mode=Cubase", "not well-formed" },
        { "a mapping file", map, "not a setup: the root element is <map>, not <setup>" },
        { "no version", "<setup model=\"3\" mode=\"Cubase\">" + map + "</setup>", "no version" },
        { "a later version", "<setup version=\"2\" model=\"3\" mode=\"Cubase\">" + map + "</setup>",
          "version \"2\" is not 1" },
        { "version 1.0", "<setup version=\"1.0\" model=\"3\" mode=\"Cubase\">" + map + "</setup>",
          "version \"1.0\" is not 1" },
        { "a model the line lacks", "<setup version=\"1\" model=\"7\" mode=\"Cubase\">" + map + "</setup>",
          "the model is not one of 3, 4, 5, 6 or 8" },
        { "a model given as 03", "<setup version=\"1\" model=\"03\" mode=\"Cubase\">" + map + "</setup>",
          "the model is not one of" },
        { "no model", "<setup version=\"1\" mode=\"Cubase\">" + map + "</setup>", "the model is not one of" },
        { "a misspelt mode", "<setup version=\"1\" model=\"3\" mode=\"Cubse\">" + map + "</setup>",
          "the mode \"Cubse\" is none of the unit's modes" },
        { "no mode", "<setup version=\"1\" model=\"3\">" + map + "</setup>", "the mode \"\" is none" },
        { "no map", "<setup version=\"1\" model=\"3\" mode=\"Cubase\"/>", "holds one <map mode=\"User Defined\">" },
        { "the map of another mode",
          "<setup version=\"1\" model=\"3\" mode=\"Cubase\"><map mode=\"Cubase\"><controls/></map></setup>",
          "holds one <map" },
        { "two maps", "<setup version=\"1\" model=\"3\" mode=\"Cubase\">" + map + map + "</setup>", "holds one <map" },
        { "a DTD", "<!DOCTYPE setup [<!ENTITY a \"b\">]><setup version=\"1\" model=\"3\" mode=\"Cubase\"/>", "DTD" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Gives each case its own file, "a later version" becoming a-later-version.veltroset, so
        // the missing-file case can't come upon a file left by another.
        const auto setup = file (juce::String (c.what).replaceCharacter (' ', '-') + ".veltroset");
        if (c.text.isNotEmpty())
        {
            ASSERT_TRUE (setup.replaceWithText (c.text));
        }
        const auto before = stateText();
        const auto loaded = SetupFile::load (*engine, setup);
        // The result of load carries one fixed message whatever went wrong. The particular reason
        // comes from loadFailure, which is asked about the same file separately.
        EXPECT_EQ (loaded.getErrorMessage(), "Could not load setup data");
        EXPECT_TRUE (SetupFile::loadFailure (setup, "?").startsWith (setup.getFullPathName() + ": "));
        EXPECT_TRUE (SetupFile::loadFailure (setup, "?").contains (c.reason)) << SetupFile::loadFailure (setup, "?");
        EXPECT_EQ (stateText(), before);
    }
}

TEST_F (SetupFileTest, aFileTooLargeIsRefusedInTheMappingFilesWords)
{
    const auto setup = file ("big.veltroset");
    // 1,048,576 spaces and 15 characters of tags make 1,048,591 bytes of otherwise well-formed
    // XML.
    ASSERT_TRUE (setup.replaceWithText ("<setup>" + juce::String::repeatedString (" ", 1024 * 1024) + "</setup>"));
    juce::String mappingReason;
    (void) MappingFile::readMapTree (setup, &mappingReason);
    EXPECT_EQ (SetupFile::loadFailure (setup, "?"), setup.getFullPathName() + ": " + mappingReason);
    // Pins the shared reason to the size. Otherwise the comparison above would also pass if both
    // readers gave some other reason in the same words.
    EXPECT_TRUE (mappingReason.startsWith ("over "));
}

TEST_F (SetupFileTest, aLoadIsOneStepThatUndoTakesBackWholeAndRedoPutsBack)
{
    editEverythingASetupHolds();
    const auto setup = file ("studio.veltroset");
    ASSERT_TRUE (SetupFile::save (*engine, setup).wasOk());
    const auto inFile = Held::of (*engine);

    Corvex::startAfresh();
    engine = Corvex::getInstance();
    // Mode 4 is neither the file's mode 2 nor the Cubase of a fresh start, so the undo has to
    // return to this very state and not to a default.
    engine->setCurrentMode (4);
    const auto before = Held::of (*engine);
    auto& history = engine->getHistory();
    history.perform ([&] { ASSERT_TRUE (SetupFile::load (*engine, setup).wasOk()); }, "load");
    EXPECT_TRUE (Held::of (*engine) == inFile);

    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (Held::of (*engine) == before) << "the model, the mode, the map and the image all come back";
    // Nothing is left to undo, so the load left one step and not one for each part it changed. The
    // mode set outside perform was no step either.
    EXPECT_FALSE (history.canUndo());
    ASSERT_TRUE (history.redo());
    EXPECT_TRUE (Held::of (*engine) == inFile);
}

TEST_F (SetupFileTest, aSetupLoadedAgainIsNoStep)
{
    const auto setup = file ("same.veltroset");
    ASSERT_TRUE (SetupFile::save (*engine, setup).wasOk());
    // The load passes through User Defined to the file's Cubase, which is a step from Logic only.
    engine->setCurrentMode (2);
    auto& history = engine->getHistory();
    history.perform ([&] { (void) SetupFile::load (*engine, setup); }, "load");
    // The engine already holds what the file says, yet the load still passes through User Defined
    // on its way. The history must therefore judge by the state before and after, not by whether
    // anything changed in between.
    history.perform ([&] { (void) SetupFile::load (*engine, setup); }, "load");
    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (history.canUndo()) << "the second load changed nothing";
}

TEST_F (SetupFileTest, aNameWithoutExtensionGetsTheSetupsOne)
{
    EXPECT_EQ (SetupFile::withDefaultExtension (file ("live")), file ("live.veltroset"));
    // An extension that is already there is kept, even one that is not the setup's.
    EXPECT_EQ (SetupFile::withDefaultExtension (file ("live.xml")), file ("live.xml"));
    EXPECT_TRUE (SetupFile::isSetupFile (file ("a.VELTROSET")));
    // ".veltro" is the beginning of ".veltroset", so the whole extension has to be compared,
    // though without regard to case.
    EXPECT_FALSE (SetupFile::isSetupFile (file ("a.veltro")));
}
