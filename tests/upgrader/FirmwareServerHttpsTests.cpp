// Runs against the real HTTPS servers that run-https-tests.sh starts on 127.0.0.1.

#include "UpgraderFixture.h"
#include "upgrader/FirmwareServer.h"
#include "upgrader/ProductCatalogue.h"
#include "cli/UpgradeCommand.h"
#include <sstream>

using namespace zelvor;

namespace
{
// Looks up VELTRO_HTTPS_ plus the name, so server ("GOOD") reads VELTRO_HTTPS_GOOD. Callers append
// a path such as "good/" directly, so the value has to end in a slash. An unset variable gives an
// empty string, which SetUp turns into a failure.
juce::String server (const char* name)
{
    return juce::SystemStats::getEnvironmentVariable (juce::String ("VELTRO_HTTPS_") + name, {});
}
// The directory the tests write into, including when they fetch through another path such as cut/
// or chunked/. Its contents are shared by the tests, so each one has to write the catalogue and
// image it relies on.
juce::File servedRoot()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELTRO_HTTPS_ROOT", {})).getChildFile ("good");
}

// The arguments go into the XML without escaping. Two tests below depend on that to pass character
// references such as &#9; through to the parser; a double quote in an argument would end the
// attribute early.
juce::String entry (int pid, const juce::String& name, const juce::String& version, const juce::String& fw)
{
    return "<firmware pid=\"" + juce::String (pid) + "\" name=\"" + name + "\" version=\"" + version + "\" fw=\"" + fw
           + "\"/>";
}

// Replaces the whole catalogue, so a test that calls this drops the one SetUp wrote. The entries
// are raw XML, which lets a caller join several elements into one string.
void serveCatalogue (const juce::String& entries)
{
    servedRoot()
        .getChildFile ("firmware.xml")
        .replaceWithText ("<?xml version=\"1.0\"?>\n<firmwares>" + entries + "</firmwares>");
}
} // namespace

class FirmwareServerTest : public UpgraderFixture
{
protected:
    void SetUp() override
    {
        UpgraderFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so without the script's
        // environment nothing goes on to write files or contact a server.
        ASSERT_TRUE (server ("GOOD").isNotEmpty()) << "run through run-https-tests.sh";
        servedRoot().createDirectory();
        // Eight entries, of which three are usable for product 147: the two identical ones and the
        // one whose pid has a leading space. The others belong to product 148, give an absolute
        // address, climb with "..", carry a query, or have no fw attribute. Tests that expect
        // three firmwares count on this mix.
        serveCatalogue (entry (147, "Tevrak 3X", "1.2", "tevrak/tevrak_3x_fw_1.2.bin")
                        + entry (148, "Tevrak 4X", "1.0", "tevrak/tevrak_4x_fw.bin")
                        + entry (147, "Tevrak 3X", "1.2", "tevrak/tevrak_3x_fw_1.2.bin")
                        + entry (147, "Elsewhere", "6.6", "https://evil.example/x.bin")
                        + entry (147, "Up", "6.6", "../secret.bin") + entry (147, "Query", "6.6", "tevrak/a.bin?x=1")
                        + "<firmware pid=\" 147\" name=\"Spaced\" version=\"2\" fw=\"tevrak/spaced.bin\"/>"
                        + "<firmware pid=\"147\" name=\"No file\" version=\"3\"/>");
        servedRoot().getChildFile ("tevrak").createDirectory();
    }

    // The server the engines, the commands and the fetches below use.
    void useServer (const char* name, const char* path = "good/")
    {
        // Stores the address as given. baseUrl() normalises it for the direct fetches, while the
        // command line receives this raw form and has to handle it itself.
        serverUrl = server (name) + path;
        // An assertion in a helper returns from the helper alone, so after a failure here the
        // calling test still runs on.
        ASSERT_TRUE (httpsBaseUrl (serverUrl).isNotEmpty());
    }

    juce::String baseUrl() const { return httpsBaseUrl (serverUrl); }

    // The request is taken by value, so the address set here does not reach the caller's copy. One
    // request can therefore be reused against several servers in a loop.
    int runUpgradeFromServer (UpgradeRequest request, std::ostream& out, std::ostream& err, std::istream& in)
    {
        request.serverUrl = serverUrl;
        return runUpgrade (request, out, err, in);
    }
};

TEST_F (FirmwareServerTest, aValidServerListsOnlyUsableEntriesForTheProduct)
{
    useServer ("GOOD");
    juce::ValueTree firmwares ("firmwares");
    const auto result = fetchFirmwareList (baseUrl(), 147, firmwares);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    juce::StringArray names;
    for (const auto& e : firmwares)
        names.add (e["name"].toString() + " V" + e["version"].toString());
    // Catalogue order is kept and the duplicate is not merged. The pid " 147" still counts as 147.
    EXPECT_EQ (names, juce::StringArray ({ "Tevrak 3X V1.2", "Tevrak 3X V1.2", "Spaced V2" }));

    // The choices line up one for one with the children of the tree, so the index of a choice is
    // also the index of its firmware.
    EXPECT_EQ (versionChoices (firmwares), names);
    // The entry's relative path is joined to the base address. Passing false leaves any query
    // parameters out of the text.
    EXPECT_EQ (firmwareDownloadUrl (baseUrl(), firmwares.getChild (0)).toString (false),
               server ("GOOD") + "good/tevrak/tevrak_3x_fw_1.2.bin");
}

TEST_F (FirmwareServerTest, serversThatFailValidationOrDoNotAnswerAreUnavailable)
{
    struct Case
    {
        const char* server;
        const char* path;
        const char* error;
    };
    // After the message, why, in the words of libcurl 7.88 (Debian 12) or of the program.
    const Case cases[] = {
        { "OTHERHOST", "good/",
          "The firmware server is currently unavailable. (SSL peer certificate or SSH remote key was not OK)" },
        { "SELFSIGNED", "good/",
          "The firmware server is currently unavailable. (SSL peer certificate or SSH remote key was not OK)" },
        { "EXPIRED", "good/",
          "The firmware server is currently unavailable. (SSL peer certificate or SSH remote key was not OK)" },
        { "GOOD", "empty/", "The firmware server is currently unavailable. (answered 404)" },
        { "GOOD", "redirect-http/", "The firmware server is currently unavailable. (Unsupported protocol)" },
        { "STALL", "good/", "The firmware server is currently unavailable. (Timeout was reached)" },
    };
    for (const auto& c : cases)
    {
        useServer (c.server, c.path);
        // A tree of an unrelated type shows whether a failed fetch touched its output: had the
        // list been replaced or cleared on the way, the type would no longer be "untouched".
        juce::ValueTree firmwares ("untouched");
        EXPECT_EQ (fetchFirmwareList (baseUrl(), 147, firmwares).getErrorMessage(), c.error)
            << c.server << " " << c.path;
        EXPECT_TRUE (firmwares.hasType ("untouched"));
    }

    useServer ("GOOD", "redirect-https/");
    juce::ValueTree firmwares;
    EXPECT_TRUE (fetchFirmwareList (baseUrl(), 147, firmwares).wasOk()) << "a redirect that stays on https is followed";
}

TEST_F (FirmwareServerTest, brokenCataloguesAreRefusedWithoutHarm)
{
    useServer ("GOOD");
    // Two hundred opening tags with no closing one give a body that is deeply nested as well as
    // malformed.
    juce::MemoryOutputStream nested;
    for (int i = 0; i < 200; ++i)
        nested << "<a>";
    struct Case
    {
        juce::String body;
        const char* error;
    };
    // The first four bodies share one message, while a readable catalogue without the wanted
    // product gets its own. The fourth is well-formed: 40000 entries of 53 characters come to
    // about 2.1 million, so it is the bulk that has it refused, not the syntax.
    const Case cases[] = {
        { "<firmwares><firmware pid=", "Error connecting to server" },
        { "not xml at all", "Error connecting to server" },
        { nested.toString(), "Error connecting to server" },
        { "<firmwares>" + juce::String::repeatedString (entry (147, "x", "1", "a.bin"), 40000) + "</firmwares>",
          "Error connecting to server" },
        { "<firmwares>" + entry (148, "Tevrak 4X", "1", "a.bin") + "</firmwares>",
          "No firmware matches in the server, please try again manually!" },
    };
    for (const auto& c : cases)
    {
        // Written directly because serveCatalogue would wrap the body in a valid header and root
        // element, and some of these cases need to be broken from the first character.
        servedRoot().getChildFile ("firmware.xml").replaceWithText (c.body);
        juce::ValueTree firmwares ("firmwares");
        EXPECT_EQ (fetchFirmwareList (baseUrl(), 147, firmwares).getErrorMessage(), c.error)
            << c.body.substring (0, 60);
    }
    // The catalogue still being served is the last case's, which gives product 147 the "No
    // firmware matches" message. An unknown product has a different message of its own.
    juce::ValueTree firmwares ("firmwares");
    EXPECT_EQ (fetchFirmwareList (baseUrl(), unknownProductId, firmwares).getErrorMessage(),
               "Cannot fetch firmware details for Unknown product");
}

TEST_F (FirmwareServerTest, autoModeUpgradesWithTheServedFirmware)
{
    useServer ("GOOD");
    // The image has to be in the served directory before the wizard is made, because in auto mode
    // the whole upgrade has run by the time makeWizard returns.
    const auto image = makeImage (2000, "tevrak_3x_fw_1.2.bin");
    image.copyFileTo (servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.2.bin"));

    // The second argument turns auto mode on. No step is called afterwards; the checks below read
    // the finished result.
    auto& w = makeWizard (defaultKeyboardModel.productId, true);
    EXPECT_TRUE (w.getLastUpgradeResult().wasOk()) << w.getLastUpgradeResult().getErrorMessage();
    EXPECT_EQ (dialogs.fileChooserOpened, 0);
    // The three usable entries from SetUp's catalogue. The first two name the same file, so either
    // gives the image compared below.
    EXPECT_EQ (w.getFirmwares().getNumChildren(), 3);
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    // The unit returns to normal mode some time after the upgrade reports success, so the mode is
    // polled instead of read once.
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (FirmwareServerTest, aMissingFirmwareFileIsNeverWrittenToTheUnit)
{
    useServer ("GOOD");
    // SetUp does not remove served images, so one copied by an earlier test could otherwise still
    // be downloaded.
    servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.2.bin").deleteFile(); // the server answers 404
    enterAndActivate();
    wizard->load();

    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Firmware Download");
    EXPECT_EQ (dialogs.boxes[0].message, "Could not download firmware file");
    // The activate step had already succeeded, so the wizard stays there and the load can be tried
    // again. The image size of zero shows that nothing was handed to the handler for writing.
    EXPECT_EQ (wizard->getCompletedStep(), Step::activate);
    EXPECT_EQ (wizard->getHandler().getImageSize(), 0u);
}

TEST_F (FirmwareServerTest, emptyTruncatedOrOversizedDownloadsNeverReachTheUnit)
{
    struct Case
    {
        const char* what;
        const char* path;
    };
    // The catalogue has to arrive intact through each of these paths, since the message expected
    // below belongs to the firmware download and not to the list.
    const Case cases[] = { { "empty file", "good/" },
                           { "body cut short", "cut/" },
                           { "chunked body cut before its last chunk", "chunked-cut/" },
                           { "3 MiB body", "oversized-fw/" } };
    for (const auto& c : cases)
    {
        useServer ("GOOD", c.path);
        serveCatalogue (entry (147, "Tevrak 3X", "1.3", "tevrak/tevrak_3x_fw_1.3.bin"));
        servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.3.bin").replaceWithText ({});
        // Clearing the boxes makes the count of one below refer to this case alone. The old wizard
        // is released before its successor is made on the same unit.
        dialogs.boxes.clear();
        wizard.reset();
        makeWizard();
        enterAndActivate();
        wizard->load();
        ASSERT_EQ (dialogs.boxes.size(), 1u) << c.what;
        EXPECT_EQ (dialogs.boxes[0].message, "Could not download firmware file") << c.what;
        EXPECT_EQ (wizard->getHandler().getImageSize(), 0u) << c.what;
        EXPECT_EQ (wizard->getCompletedStep(), Step::activate) << c.what;
        // The unit is shared by the cases, and activation has put it in upgrade mode. Waiting for
        // normal mode gives the next case the same starting point.
        wizard->leaveUpgradeMode();
        ASSERT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    }
}

TEST_F (FirmwareServerTest, theCommandLineRefusesAnEmptyDownloadAndSendsNothing)
{
    useServer ("GOOD", "good/");
    serveCatalogue (entry (147, "Tevrak 3X", "1.3", "tevrak/tevrak_3x_fw_1.3.bin"));
    servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.3.bin").replaceWithText ({});
    UpgradeRequest request;
    request.fromServer = true;
    request.assumeYes = true;
    std::ostringstream out, err;
    // With an empty input a prompt would find end of file instead of an answer; assumeYes is what
    // lets the command go ahead without one.
    std::istringstream in;
    // Exit code 1 stands for a refusal before any writing. An upgrade that breaks off part way
    // gives 3, as the recovery test further down shows.
    EXPECT_EQ (runUpgradeFromServer (request, out, err, in), 1);
    EXPECT_FALSE (juce::String (out.str()).contains ("upgraded")) << out.str();
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::normal);
    EXPECT_TRUE (unit->getFirmwareImage().empty());
}

TEST_F (FirmwareServerTest, anErrorPageServedAsTheFirmwareNeverReachesTheUnit)
{
    // A server that answers "200" with a web page where the image should be.
    const juce::String page ("<!DOCTYPE html>\n<html><body>" + juce::String::repeatedString ("Maintenance. ", 80)
                             + "</body></html>\n");
    // The message quotes the first line of the page and stops there, so the rest of the body stays
    // out of the dialog and the terminal.
    const juce::String refusal ("tevrak_3x_fw_1.3.bin: text, not a firmware image (it begins \"<!DOCTYPE html>\")");
    useServer ("GOOD");
    serveCatalogue (entry (147, "Tevrak 3X", "1.3", "tevrak/tevrak_3x_fw_1.3.bin"));
    servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.3.bin").replaceWithText (page);

    enterAndActivate();
    // The transfer is complete and correctly framed, so the download step has nothing to object
    // to. The refusal comes from looking at the contents, which is why the box is titled "Load
    // File" and not "Firmware Download".
    EXPECT_EQ (wizard->load().getErrorMessage(), refusal);
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].title, "Load File");
    EXPECT_EQ (dialogs.boxes[0].message, refusal);
    EXPECT_EQ (wizard->getHandler().getImageSize(), 0u);
    EXPECT_EQ (wizard->getCompletedStep(), Step::activate);
    wizard->leaveUpgradeMode();
    ASSERT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));

    // Taken once the unit is back in normal mode. Counted earlier, messages from the wizard's half
    // of the test could be mistaken for ones sent by the command.
    const auto sentBefore = unit->getReceived().size();
    UpgradeRequest request;
    request.fromServer = true;
    request.assumeYes = true;
    std::ostringstream out, err;
    std::istringstream in;
    EXPECT_EQ (runUpgradeFromServer (request, out, err, in), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("veltro-cli: " + refusal)) << err.str();
    // An unchanged count is stricter than an unchanged image: the command sent no message at all,
    // not even one to switch the unit's mode.
    EXPECT_EQ (unit->getReceived().size(), sentBefore);
}

TEST_F (FirmwareServerTest, cataloguesCutShortTooLargeOrTooSlowAreRefusedInTime)
{
    struct Case
    {
        const char* what;
        const char* path;
    };
    // The server does answer in these cases, so the message differs from the "currently
    // unavailable" one used for a connection that fails or stalls.
    const Case cases[] = {
        { "chunked body cut before its last chunk", "chunked-cut-all/" },
        { "3 MiB body", "oversized/" },
        { "150 bytes a second", "trickle/" },
    };
    for (const auto& c : cases)
    {
        useServer ("GOOD", c.path);
        juce::ValueTree firmwares ("untouched");
        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (fetchFirmwareList (baseUrl(), 147, firmwares).getErrorMessage(), "Error connecting to server")
            << c.what;
        // The trickling body is what needs this limit. Data keeps arriving, so a timeout on
        // silence would not end the transfer; a deadline for the whole fetch does. The extra 5000
        // ms leaves room for a slow machine.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, catalogueDeadlineMs + 5000) << c.what;
        EXPECT_TRUE (firmwares.hasType ("untouched")) << c.what;
    }
}

TEST_F (FirmwareServerTest, theCatalogueCommandListsVersionsAndAddresses)
{
    useServer ("GOOD");
    std::ostringstream out, err;
    ASSERT_EQ (runCatalogue (147, serverUrl, false, out, err), 0) << err.str();
    juce::StringArray lines;
    lines.addLines (juce::String (out.str()).trim());
    ASSERT_EQ (lines.size(), 3);
    // A tab separates the label from the address, so a script can split the line there even though
    // the label contains spaces.
    EXPECT_EQ (lines[0], "Tevrak 3X V1.2\t" + server ("GOOD") + "good/tevrak/tevrak_3x_fw_1.2.bin");
    EXPECT_EQ (lines[2], "Spaced V2\t" + server ("GOOD") + "good/tevrak/spaced.bin");

    // The same list as JSON, held to its schema.
    std::ostringstream json;
    ASSERT_EQ (runCatalogue (147, serverUrl, true, json, err), 0) << err.str();
    const auto document = juce::JSON::parse (juce::String (json.str()));
    ASSERT_EQ (document["firmwares"].size(), 3) << json.str();
    EXPECT_EQ (document["firmwares"][0]["version"].toString(), "1.2");
    EXPECT_EQ (document["firmwares"][2]["url"].toString(), server ("GOOD") + "good/tevrak/spaced.bin");
    // The checker is a separate Python script that reads a file, so the output is saved first. The
    // paths are quoted because they may contain spaces.
    const auto saved = juce::File::createTempFile ("catalogue.json");
    saved.replaceWithText (juce::String (json.str()));
    const auto validate = "python3 " + juce::String (VELTRO_SOURCE_DIR "/tests/cli/check_json.py").quoted()
                          + " --document catalogue " + saved.getFullPathName().quoted() + " "
                          + juce::String (VELTRO_SOURCE_DIR "/cli/schemas").quoted();
    // Zero means that the shell ran the script and the script exited with success; a missing
    // interpreter would fail here too.
    EXPECT_EQ (std::system (validate.toRawUTF8()), 0);
    saved.deleteFile();

    useServer ("SELFSIGNED");
    EXPECT_EQ (runCatalogue (147, serverUrl, false, out, err), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("The firmware server is currently unavailable."));
}

// The server's faults of framing (serve.py): each makes a body that may not be the whole
// file look like one to a client that trusts the connection's end or any 2xx.
TEST_F (FirmwareServerTest, downloadsWhoseEndIsNotKnownNeverReachTheUnit)
{
    struct Case
    {
        const char* what;
        const char* path;
        // Tells the one accepted case from the refused ones. Without it, a client that refused
        // every download would pass this test.
        bool upgrades;
    };
    const Case cases[] = {
        { "no length, cut without close_notify", "unframed/", false },
        { "HTTP/1.0 without a length", "http10/", false },
        { "206 with half the file", "partial/", false },
        { "gzip that was not asked for", "gzip/", false },
        { "two Content-Length headers that disagree", "two-lengths/", false },
        { "a chunked body with its last chunk", "chunked/", true },
    };
    // 4096 bytes is eight blocks of 512, and half of it is still four whole blocks. A halved
    // download therefore cannot be noticed from an uneven size, only from how the response was
    // framed.
    const auto image = makeImage (4096, "tevrak_3x_fw_1.3.bin");
    image.copyFileTo (servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.3.bin"));
    for (const auto& c : cases)
    {
        useServer ("GOOD", c.path);
        serveCatalogue (entry (147, "Tevrak 3X", "1.3", "tevrak/tevrak_3x_fw_1.3.bin"));
        dialogs.boxes.clear();
        // The wizard goes before the unit it works with. A new unit starts with no image, which
        // gives the check for an empty image its meaning in each case.
        wizard.reset();
        unit.reset();
        unit = makeUnit();
        makeWizard();
        enterAndActivate();
        wizard->load();
        // A chunked body has no Content-Length, but its zero-sized last chunk marks the end, so
        // the client can tell that the file is whole.
        if (c.upgrades)
        {
            EXPECT_TRUE (dialogs.boxes.empty()) << c.what;
            ASSERT_EQ (wizard->getCompletedStep(), Step::load) << c.what;
            wizard->upgrade();
            EXPECT_TRUE (wizard->getLastUpgradeResult().wasOk()) << c.what;
            EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image)) << c.what;
            continue;
        }
        ASSERT_EQ (dialogs.boxes.size(), 1u) << c.what;
        EXPECT_EQ (dialogs.boxes[0].title, "Firmware Download") << c.what;
        EXPECT_EQ (dialogs.boxes[0].message, "Could not download firmware file") << c.what;
        EXPECT_EQ (wizard->getHandler().getImageSize(), 0u) << c.what;
        EXPECT_EQ (wizard->getCompletedStep(), Step::activate) << c.what;
        EXPECT_TRUE (unit->getFirmwareImage().empty()) << c.what;
        wizard->leaveUpgradeMode();
        ASSERT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    }
}

TEST_F (FirmwareServerTest, theCommandLineSendsNothingForADownloadWhoseEndIsNotKnown)
{
    const auto image = makeImage (4096, "tevrak_3x_fw_1.3.bin");
    image.copyFileTo (servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.3.bin"));
    serveCatalogue (entry (147, "Tevrak 3X", "1.3", "tevrak/tevrak_3x_fw_1.3.bin"));
    UpgradeRequest request;
    request.fromServer = true;
    request.assumeYes = true;

    // The catalogue and image are written once above, because these paths change how the same
    // files are sent and not what they contain.
    for (auto* path : { "unframed/", "partial/", "two-lengths/" })
    {
        useServer ("GOOD", path);
        std::ostringstream out, err;
        std::istringstream in;
        EXPECT_EQ (runUpgradeFromServer (request, out, err, in), 1) << path;
        EXPECT_TRUE (juce::String (err.str()).contains ("Could not download firmware file")) << path;
        EXPECT_FALSE (juce::String (out.str()).contains ("upgraded")) << path;
        EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::normal) << path;
        EXPECT_TRUE (unit->getFirmwareImage().empty()) << path;
    }

    // The same request and the same file succeed once the end of the body is known, so the
    // refusals above come from the framing alone.
    useServer ("GOOD", "chunked/");
    std::ostringstream out, err;
    std::istringstream in;
    ASSERT_EQ (runUpgradeFromServer (request, out, err, in), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
}

TEST_F (FirmwareServerTest, cataloguesWhoseEndIsNotKnownAreRefused)
{
    // The paths ending in -all/ spoil the catalogue as well. Those without the suffix, used by the
    // two tests above, let the catalogue through so that the firmware download is reached.
    for (auto* path : { "unframed-all/", "http10-all/", "partial-all/", "gzip-all/", "two-lengths-all/" })
    {
        useServer ("GOOD", path);
        juce::ValueTree firmwares ("untouched");
        EXPECT_EQ (fetchFirmwareList (baseUrl(), 147, firmwares).getErrorMessage(), "Error connecting to server")
            << path;
        EXPECT_TRUE (firmwares.hasType ("untouched")) << path;
    }
    useServer ("GOOD", "chunked-all/");
    juce::ValueTree firmwares;
    EXPECT_TRUE (fetchFirmwareList (baseUrl(), 147, firmwares).wasOk()) << "a chunked catalogue with its last chunk";
}

// run-https-tests.sh runs this alone with TMPDIR on a tmpfs that has 16 KiB free: a
// download written to a temporary file there would be cut.
TEST_F (FirmwareServerTest, aDownloadLargerThanTheFreeTemporarySpaceReachesTheUnitWhole)
{
    if (juce::SystemStats::getEnvironmentVariable ("VELTRO_SMALL_TMPDIR", {}).isEmpty())
        GTEST_SKIP() << "run alone by run-https-tests.sh";
    // Makes sure that the small volume is really the one in use; with more space free the test
    // would pass without proving anything.
    ASSERT_LE (juce::File::getSpecialLocation (juce::File::tempDirectory).getBytesFreeOnVolume(), 16 * 1024);

    std::vector<juce::uint8> bytes (20000); // over the 16 KiB free, and quick to write twice
    // Since 256 * 13 is a multiple of 256, the first term alone would repeat every 256 bytes.
    // Adding i / 251 shifts the pattern: byte 0 is 0 but byte 256 is 1, so lost or swapped blocks
    // show up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (juce::uint8) (i * 13 + i / 251);
    ASSERT_TRUE (
        servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.4.bin").replaceWithData (bytes.data(), bytes.size()));
    serveCatalogue (entry (147, "Tevrak 3X", "1.4", "tevrak/tevrak_3x_fw_1.4.bin"));
    auto padded = bytes;
    // Rounds up to whole blocks of 512 filled with zeros: (20000 + 511) / 512 is 40, and 40 * 512
    // is 20480 bytes. A size that is already a multiple stays as it is.
    padded.resize ((padded.size() + 511) / 512 * 512, 0);

    useServer ("GOOD");
    enterAndActivate();
    wizard->load();
    ASSERT_EQ (wizard->getCompletedStep(), Step::load);
    wizard->upgrade();
    EXPECT_TRUE (wizard->getLastUpgradeResult().wasOk()) << wizard->getLastUpgradeResult().getErrorMessage();
    EXPECT_EQ (unit->getFirmwareImage(), padded);
    wizard.reset();

    // The command line gets a new unit, because the image written by the wizard would otherwise
    // satisfy the last check by itself.
    unit.reset();
    unit = makeUnit();
    UpgradeRequest request;
    request.fromServer = true;
    request.assumeYes = true;
    std::ostringstream out, err;
    std::istringstream in;
    ASSERT_EQ (runUpgradeFromServer (request, out, err, in), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), padded);
}

TEST_F (FirmwareServerTest, aServerUpgradeCutShortNamesTheSameServerInItsRecoveryCommand)
{
    const auto image = makeImage (1500, "tevrak_3x_fw_1.2.bin");
    image.copyFileTo (servedRoot().getChildFile ("tevrak/tevrak_3x_fw_1.2.bin"));
    EmulatedTevrakUnit::Faults faults;
    // The unit rejects a write, so the upgrade breaks off after writing has begun. That is the
    // state a recovery run has to start from.
    faults.negativeWriteReplyAt = 1;
    unit->setFaults (faults);
    useServer ("GOOD");

    UpgradeRequest request;
    request.fromServer = true;
    request.assumeYes = true;
    std::ostringstream out, err;
    std::istringstream in;
    ASSERT_EQ (runUpgradeFromServer (request, out, err, in), 3) << err.str();
    // The version is part of the command, so a rerun picks the same firmware even if the catalogue
    // has gained others. The line break at the end of the expected text shows that the address is
    // complete and closes the line.
    EXPECT_TRUE (juce::String (err.str()).contains ("veltro-cli upgrade --recover --model 3 --server --version 1.2 "
                                                    "--server-url "
                                                    + baseUrl() + "\n"))
        << err.str();

    // The one that finishes the job, as printed: the unit waiting is written from the same server.
    unit->setFaults ({});
    // The unit is not recreated, so it is still as the failed run left it. Only the fault is
    // lifted and the recover flag added.
    request.recover = true;
    std::ostringstream recoveredOut, recoveredErr;
    ASSERT_EQ (runUpgradeFromServer (request, recoveredOut, recoveredErr, in), 0) << recoveredErr.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
}

TEST_F (FirmwareServerTest, aCatalogueNameCannotForgeALineOfTheCatalogueCommand)
{
    useServer ("GOOD");
    // Character references are needed here: an XML parser turns a literal tab or line break in an
    // attribute into a space, but keeps one written as a reference. Printed raw, this name would
    // give two lines that both look like genuine entries.
    serveCatalogue (
        entry (147, "Tevrak 3X V9.9&#9;https://evil.example/x.bin&#10;Tevrak 3X", "1&#13;", "tevrak/a.bin"));
    std::ostringstream out, err;
    ASSERT_EQ (runCatalogue (147, serverUrl, false, out, err), 0) << err.str();
    juce::StringArray lines;
    lines.addLines (juce::String (out.str()).trimEnd());
    // The decoded tab, line feed and carriage return come out as two-character escapes, so the one
    // real tab is still the separator before the address.
    ASSERT_EQ (lines.size(), 1) << out.str();
    EXPECT_EQ (lines[0], "Tevrak 3X V9.9\\thttps://evil.example/x.bin\\nTevrak 3X V1\\r\t" + server ("GOOD")
                             + "good/tevrak/a.bin");
}

TEST_F (FirmwareServerTest, theCatalogueCommandShowsDirectionalAndC1CharactersEscaped)
{
    // XML keeps no ESC, but it does keep the C1 CSI and the directional overrides.
    useServer ("GOOD");
    // The references stand for a right-to-left override, a left-to-right isolate, the C1 CSI and
    // DEL. The first two can reorder the displayed line, and a terminal may take the CSI as the
    // start of a command.
    serveCatalogue (entry (147, "Tevrak&#x202E;X3&#x2066;", "1&#x9B;2J&#x7F;", "tevrak/a.bin"));
    std::ostringstream out, err;
    ASSERT_EQ (runCatalogue (147, serverUrl, false, out, err), 0) << err.str();
    EXPECT_EQ (juce::String (out.str()),
               "Tevrak\\u202eX3\\u2066 V1\\u009b2J\\u007f\t" + server ("GOOD") + "good/tevrak/a.bin\n");
}
