#include "EngineFixture.h"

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

    map.getControlById (5).setProperty ("value", 42, nullptr);
    EXPECT_EQ ((int) ModeMap::wrapping (engine->getModes().getChild (6)).getControlById (5)["value"], 42);
}

TEST_F (CorvexTest, selectingAModeLeavesTheImageAlone)
{
    image().userDefinedTable()[3][2] = 0x01;
    for (int mode = 0; mode < 11; ++mode)
        engine->setCurrentMode (mode);
    EXPECT_EQ (image().userDefinedTable()[3][2], 0x01);
}

TEST_F (CorvexTest, anOutOfRangeModeLeavesNoCurrentMapAndReadsAsCubase)
{
    engine->setCurrentMode (11);
    EXPECT_FALSE (engine->getCurrentMap().isValid());
    EXPECT_EQ (engine->getModes()["current"].toString(), "");
    EXPECT_EQ (engine->getCurrentMode(), 1);
}

TEST_F (CorvexTest, deletingTheEngineWritesTheModesToTheSettingsFileAndItIsNotMadeAgain)
{
    engine->setCurrentMode (9);
    const auto settingsFile = Corvex::getSettingsFile();
    EXPECT_TRUE (settingsFile.isAChildOf (folder)) << settingsFile.getFullPathName();

    Corvex::deleteInstance();
    EXPECT_EQ (Corvex::getInstance(), nullptr);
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

TEST_F (CorvexTest, aNewEngineStartsFromTheFactoryWhateverTheSettingsFileHolds)
{
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 1, nullptr);
    engine->setCurrentMode (9);
    Corvex::resetForTesting();

    engine = Corvex::getInstance();
    EXPECT_EQ (engine->getCurrentMode(), 1);
    EXPECT_EQ ((int) ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4)["value"], 91);
}
