/*
 * Checks the rules that tie port names and firmware file names to a product, and those that decide
 * which server addresses and catalogue paths are accepted. Most tests run tables of inputs through
 * functions without state. The settings test is the exception: it points XDG_CONFIG_HOME at a
 * scratch directory, spoils the settings file in several ways and restores the environment at the
 * end. No server is contacted.
 */
#include "upgrader/FirmwareServer.h"
#include "upgrader/UpgradeOptions.h"
#include "TestModels.h"
#include "upgrader/ProductCatalogue.h"
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace zelvor;

TEST (ProductCatalogue, namesOfTheLineAndUnknownForEverythingElse)
{
    struct Case
    {
        int id;
        const char* name;
    };
    const Case cases[] = { { 147, "Tevrak 3" }, { 148, "Tevrak 4" }, { 149, "Tevrak 5" }, { 150, "Tevrak 6" },
                           { 151, "Tevrak 8" }, { 152, "Unknown" },  { 2000, "Unknown" }, { 0, "Unknown" } };
    for (const auto& c : cases)
        EXPECT_EQ (getProductName (c.id), c.name) << c.id;
    EXPECT_FALSE (isKnownProduct (unknownProductId));
    EXPECT_TRUE (isKnownProduct (147));
}

TEST (ProductCatalogue, portNamesIdentifyTheModelIgnoringCaseAndOuterBlanks)
{
    struct Case
    {
        juce::String port;
        int id;
    };
    // A match needs a separator (blank, hyphen or underscore) between the name and the number, and
    // an X right after the number. So "tevrak_6x" gives 150, while "Tevrak 5" and "Tevrak3X" give
    // no product.
    const Case cases[] = {
        { "Tevrak 5X", 149 },
        { "TEVRAK-5X MIDI 1", 149 },
        { "  TEVRAK 3X  ", 147 },
        { "Tevrak 8X MIDI", 151 },
        { "tevrak_6x", 150 },
        { "Tevrak 4x Port 2", 148 },
        { "Tevrak 5", unknownProductId },
        { "Tevrak3X", unknownProductId },
        { "", unknownProductId },
        { "Tevrak " + juce::String (numberOutsideTheLine()) + "X", unknownProductId },
        { "Tevrak X 3 MIDI", unknownProductId },
    };
    for (const auto& c : cases)
        EXPECT_EQ (identifyProduct (c.port), c.id) << c.port;
}

// A mapping goes to the model the port names, whatever was chosen; a port that names none
// keeps the choice.
TEST (ProductCatalogue, aPortThatNamesAModelOfTheLineGivesItsModelAndAnyOtherKeepsTheChoice)
{
    // Pairs each chosen model with each port, including the port of the same model, so the result
    // cannot depend on the choice when the port names a model.
    for (const auto& chosen : keyboardModels)
    {
        for (const auto& port : keyboardModels)
            EXPECT_EQ (lineProductOfPort (port.portName, chosen.productId), port.productId) << port.portName;
        for (const juce::String other : { "ZELVOR Audio MIDI", "Tevrak3X", "Midi Through Port-0", "" })
            EXPECT_EQ (lineProductOfPort (other, chosen.productId), chosen.productId) << other;
    }
}

TEST (ProductCatalogue, firmwareFileNamesMustBelongToTheLine)
{
    struct Case
    {
        const char* file;
        int id;
        bool accepted;
    };
    // For a known product the file may belong to any model of the line, which is why
    // tevrak_8x_fw.bin is accepted for 147, but it needs the underscores and the "_fw" part. For
    // ids outside the line, 2000 and 12 here, the name is not checked.
    const Case cases[] = {
        { "tevrak_3x_fw.bin", 147, true }, { "tevrak_8x_fw.bin", 147, true }, { "tevrak-3x-fw.bin", 147, false },
        { "tevrak_3x.bin", 151, false },   { "other_fw.bin", 150, false },    { "anything.bin", 2000, true },
        { "tevrak-3x-fw.bin", 12, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (firmwareFileMatchesProduct (c.file, c.id), c.accepted) << c.file << " " << c.id;
}

#include "upgrader/FirmwareServer.h"
#include "upgrader/UpgradeOptions.h"

TEST (FirmwareServerAddress, onlyHttpsAddressesAreTakenAndCatalogueEntriesMustStayOnTheServer)
{
    UpgradeOptions options;
    const auto before = options.firmwareServerBaseUrl();
    EXPECT_TRUE (before.startsWith ("https://"));
    for (auto* refused : { "http://127.0.0.1/", "ftp://x/", "file:///etc/", "", "https://", "https://a b/" })
    {
        EXPECT_FALSE (options.setFirmwareServerBaseUrl (refused)) << refused;
        // A refused address leaves the previous one in place. The free function has no previous
        // value and falls back to the default.
        EXPECT_EQ (options.firmwareServerBaseUrl(), before);
        EXPECT_EQ (firmwareServerBaseUrl (refused), before) << refused;
    }
    EXPECT_TRUE (options.setFirmwareServerBaseUrl ("https://127.0.0.1:8443/fw"));
    // The missing slash is added so that a relative firmware path can be appended without losing
    // "fw".
    EXPECT_EQ (options.firmwareServerBaseUrl(), "https://127.0.0.1:8443/fw/");

    struct Case
    {
        const char* fw;
        bool safe;
    };
    // The path is joined to the server's address, so anything that could change the host, leave
    // the directory or start a query is refused. Percent signs are refused as such, because %2e%2e
    // decodes to "..".
    const Case cases[] = {
        { "tevrak/tevrak_3x_fw.bin", true },
        { "a.bin", true },
        { "", false },
        { "/etc/passwd", false },
        { "../x.bin", false },
        { "a/../../x.bin", false },
        { "https://evil/x.bin", false },
        { "//evil/x.bin", false },
        { "a.bin?x=1", false },
        { "a.bin#f", false },
        { "a%2e%2e/x", false },
        { "a\\b.bin", false },
        { "./a.bin", false },
        { "a b.bin", false },
        { "a<b>.bin", false },
        { "a\"b.bin", false },
        { "a'b.bin", false },
        { "a\x01.bin", false },
        { "a\x7f.bin", false },
        { "a\tb.bin", false },
        { "a`b{c}|d^.bin", false },
        { "fw-1_2~3+4=5,6;7!8$9&(0)*@.bin", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isSafeFirmwarePath (c.fw), c.safe) << c.fw;
    // Kept out of the table because juce::String expects plain ASCII from a char pointer; UTF-8
    // bytes have to be marked as such.
    EXPECT_FALSE (isSafeFirmwarePath (juce::CharPointer_UTF8 ("caf\xc3\xa9.bin")));
}

TEST (FirmwareServerSettings, aBadSettingsFileNamesNoServerAndIsKeptAside)
{
    // createTempFile picks an unused name without creating anything. The directory comes into
    // being with the settings folder further down.
    const auto scratch = juce::File::createTempFile ("veltro-config");
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ::setenv ("XDG_CONFIG_HOME", scratch.getFullPathName().toRawUTF8(), 1);
    const auto file = upgraderSettingsFile();
    ASSERT_EQ (file, scratch.getChildFile ("ZelvorAudio/Tevx/upgrader.settings"));
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    const auto maker = configuredFirmwareServerBaseUrl();
    EXPECT_TRUE (maker.startsWith ("https://")) << "no file: the maker's server";

    auto write = [&file] (const juce::String& text) { file.replaceWithText (text); };
    write ("<PROPERTIES><VALUE name=\"firmwareServerBaseUrl\" val=\"https://mirror.example/fw\"/></PROPERTIES>");
    EXPECT_EQ (configuredFirmwareServerBaseUrl(), "https://mirror.example/fw/");
    write ("<PROPERTIES><VALUE name=\"firmwareServerBaseUrl\" val=\"http://mirror.example/fw\"/></PROPERTIES>");
    EXPECT_EQ (configuredFirmwareServerBaseUrl(), maker) << "only https is taken";

    // About 900 KB of unclosed tags, a named pipe, and text that is not XML. The pipe matters most
    // for timing: opening one for reading normally blocks until a writer appears, which would hang
    // a program that simply opened its settings.
    const std::function<void()> spoilers[] = {
        [&] { write ("<PROPERTIES>" + juce::String::repeatedString ("<a>", 300000)); },
        [&] { file.deleteFile(), ::mkfifo (file.getFullPathName().toRawUTF8(), 0600); },
        [&] { write (juce::String::repeatedString ("x", 100000)); },
    };
    for (const auto& spoil : spoilers)
    {
        spoil();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (configuredFirmwareServerBaseUrl(), maker);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
        // The bad file is moved away under a new name, so the next start finds no file and uses
        // the default without meeting the problem again.
        EXPECT_FALSE (file.exists());
        const auto aside = file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false,
                                                                     "upgrader.settings.bad-*");
        EXPECT_EQ (aside.size(), 1);
        // Removed so that the count of one holds for the next spoiler too.
        for (const auto& f : aside)
            f.deleteFile();
    }

    // Later tests in the same process see this variable, so it gets its old value back, or is
    // removed if it was unset or empty.
    if (saved.isNotEmpty())
        ::setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
    else
        ::unsetenv ("XDG_CONFIG_HOME");
    scratch.deleteRecursively();
}

TEST (FirmwareServerSettings, versionChoicesNeverStartANewLineOrCarryControlCharacters)
{
    // Built by hand and not parsed, because XML 1.0 cannot carry the ESC character used in the
    // name.
    juce::ValueTree firmwares ("firmwares");
    juce::ValueTree entry ("firmware");
    entry.setProperty ("name", "Tevrak 3X V9.9\thttps://evil.example/x.bin\nnext\r\x1b[2J", nullptr);
    // Mixes a line separator (U+2028), DEL and a right-to-left override into the version, to show
    // that both attributes are escaped and not the name alone.
    entry.setProperty ("version",
                       juce::String ("1") + juce::String::charToString (0x2028) + "\x7f"
                           + juce::String::charToString (0x202E) + "2.1",
                       nullptr);
    firmwares.appendChild (entry, nullptr);
    const auto line = versionChoices (firmwares)[0];
    EXPECT_EQ (line, "Tevrak 3X V9.9\\thttps://evil.example/x.bin\\nnext\\r\\u001b[2J V1\\u2028\\u007f\\u202e2.1");
}
