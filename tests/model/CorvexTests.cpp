/*
 * Checks the engine as a whole: the modes it starts with, how selecting a mode moves the current
 * map without touching the image, and what reaches the disk on a save or at shutdown. Maps are
 * handles into the modes tree, so an edit through one must show through the other. One test uses
 * the program-wide instance instead of the fixture's engine and has to set its settings folder
 * before that instance is first asked for.
 */
#include "EngineFixture.h"
#include <unistd.h>

using CorvexTest = EngineFixture;

TEST_F (CorvexTest, startsWithElevenFactoryModesAndCubaseSelected)
{
    const auto modes = engine->getModes();
    ASSERT_EQ (modes.getNumChildren(), 11);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (modes.getChild (i)["mode"].toString(), dawModeName (i));
        EXPECT_EQ (modes.getChild (i)["name"].toString(), dawModeDisplayName (i));
    }
    EXPECT_EQ (modes["current"].toString(), "Cubase");
    EXPECT_EQ (engine->getCurrentMode(), 1);
    EXPECT_EQ (engine->getProductId(), 147);
    EXPECT_EQ (engine->getDeviceName(), "");
}

TEST_F (CorvexTest, theCurrentMapSharesItsTreeWithTheModes)
{
    engine->setCurrentMode (userDefinedMode);
    auto map = engine->getCurrentMap();
    EXPECT_EQ (map["mode"].toString(), "User Defined");
    EXPECT_EQ (engine->getModes()["current"].toString(), "User Defined");

    // Child 6 of the modes is User Defined. A ValueTree handle refers to shared data, so the 42
    // arrives there only if the current map is no copy.
    map.getControlById (5).setProperty ("value", 42, nullptr);
    EXPECT_EQ ((int) ModeMap::wrapping (engine->getModes().getChild (6)).getControlById (5)["value"], 42);
}

TEST_F (CorvexTest, selectingAModeLeavesTheImageAlone)
{
    // Byte 2 of record 3 is control 4's number, 91 from the factory, so the 1 survives only if no
    // selection, User Defined's included, refills the table.
    image().userDefinedTable()[3][2] = 0x01;
    for (int mode = 0; mode < 11; ++mode)
        engine->setCurrentMode (mode);
    EXPECT_EQ (image().userDefinedTable()[3][2], 0x01);
}

TEST_F (CorvexTest, anOutOfRangeModeLeavesNoCurrentMapAndReadsAsCubase)
{
    // The indices end at 10. Past them a caller must test the map with isValid, while
    // getCurrentMode still gives a usable index.
    engine->setCurrentMode (11);
    EXPECT_FALSE (engine->getCurrentMap().isValid());
    EXPECT_EQ (engine->getModes()["current"].toString(), "");
    EXPECT_EQ (engine->getCurrentMode(), 1);
}

TEST_F (CorvexTest, deletingTheEngineWritesTheModesToTheSettingsFileAndItIsNotMadeAgain)
{
    // The program's one engine, with its settings file in the test's folder.
    Corvex::setSettingsFolder (folder.getChildFile ("program"));
    Corvex::getInstance()->setCurrentMode (9);
    const auto settingsFile = Corvex::getSettingsFile();
    EXPECT_TRUE (settingsFile.isAChildOf (folder)) << settingsFile.getFullPathName();

    Corvex::deleteInstance();
    // From here on getInstance returns null, so code that can run during shutdown has to check it.
    EXPECT_EQ (Corvex::getInstance(), nullptr);
    Corvex::setSettingsFolder ({});
    ASSERT_TRUE (settingsFile.existsAsFile());

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    juce::PropertiesFile settings (settingsFile, options);
    auto xml = settings.getXmlValue ("modes");
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("modes"));
    EXPECT_EQ (xml->getStringAttribute ("current"), "Reason");
    EXPECT_EQ (xml->getNumChildElements(), 11);
}

TEST_F (CorvexTest, aNewEngineWithoutASessionStartsFromTheFactory)
{
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 1, nullptr);
    engine->setCurrentMode (9);
    startAgain (false);

    EXPECT_EQ (engine->getCurrentMode(), 1);
    EXPECT_EQ ((int) ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4)["value"], 91);
}

TEST_F (CorvexTest, savingThroughALinkWritesTheFileItNamesAndSaysSoOnlyWhenItWorked)
{
    file ("real").createDirectory();
    const auto target = file ("real/mine.veltro");
    target.replaceWithText ("old");
    const auto link = file ("link.veltro");
    ASSERT_EQ (::symlink ("real/mine.veltro", link.getFullPathName().toRawUTF8()), 0);
    const auto twin = file ("twin.veltro");
    // A hard link shares the target's data, so a save that renamed a new file over the target
    // would leave this one reading "old".
    ASSERT_EQ (::link (target.getFullPathName().toRawUTF8(), twin.getFullPathName().toRawUTF8()), 0);

    engine->setCurrentMode (userDefinedMode);
    ASSERT_TRUE (engine->saveMapping (link).wasOk());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (target.loadFileAsString().contains ("User Defined"));
    EXPECT_EQ (twin.loadFileAsString(), target.loadFileAsString()) << "the hard link sees the new content";

    const auto nowhere = file ("nowhere.veltro");
    // The link can be made, but the folder it leads to does not exist, so the write has to fail.
    ASSERT_EQ (::symlink ("missing/mine.veltro", nowhere.getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (engine->saveMapping (nowhere).getErrorMessage(), "Failed to write mapping file");
}
