/*
 * Runs the firmware upgrade command against an emulated unit and checks the exit code, the text on
 * both output streams and what the unit took. A test builds a request, runs it with string streams
 * in place of the terminal, then asks the unit for its image, mode or log. The unit keeps its
 * state between the runs of one test, so a second run either builds on the first or needs a new
 * unit. Signals are raised in the test's own process, from callbacks that mark a point in the
 * upgrade. A table of cuts stops an upgrade at such points and then runs the command the error
 * names.
 */
#include "upgrader/UpgraderFixture.h"
#include "TestModels.h"
#include "cli/CommandLine.h"
#include "cli/UpgradeCommand.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/FirmwarePackets.h"
#include <csignal>
#include <sys/stat.h>
#include <sstream>

// Both streams hold the text of the latest run only, so a test reads them before it runs the
// command again.
class UpgradeCommandTest : public UpgraderFixture
{
protected:
    // typed stands for the keyboard. Left empty, the input is at its end at once, which the
    // command sees as a question nobody answered.
    int run (UpgradeRequest request, const std::string& typed = {})
    {
        std::istringstream in (typed);
        // The streams are members and would otherwise go on growing, so a text from an earlier run
        // could satisfy a check on a later one.
        out.str ({});
        err.str ({});
        return runUpgrade (request, out, err, in);
    }

    UpgradeRequest withFile (const juce::File& f)
    {
        UpgradeRequest request;
        request.firmwareFile = f;
        // Confirmed from the start, so that a run goes straight to the unit. Tests of the question
        // switch this off again.
        request.assumeYes = true;
        return request;
    }

    std::ostringstream out, err;
};

TEST_F (UpgradeCommandTest, writesTheFileIntoTheOnlyUnitAndSaysSo)
{
    // Packets hold 512 bytes, so 1300 bytes are two full packets and 276 bytes of a third. The
    // unit ends up with the filled-up last packet too, hence the comparison with the padded
    // contents.
    const auto image = makeImage (1300);
    ASSERT_EQ (run (withFile (image)), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    const auto text = juce::String (out.str());
    for (auto* phase : { "Looking for the unit", "Found Tevrak 3X MIDI (Tevrak 3)", "Asking it into upgrade mode",
                         "Opening its upgrade port", "Loading the firmware file", "Writing the firmware",
                         "Installing...", "Your firmware has been upgraded!" })
        EXPECT_TRUE (text.contains (phase)) << phase << "\n" << text;
    // The command can return while the unit is still restarting, so its mode is waited for instead
    // of being read once.
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    // The warning too fits a terminal's 80 columns.
    for (const auto& line : juce::StringArray::fromTokens (text, "\r\n", {}))
        EXPECT_LE (line.length(), 80) << line;
    // The line up to "its" is exactly 80 characters long: the wrapping may fill the last column
    // but not pass it.
    EXPECT_TRUE (text.startsWith ("* IMPORTANT WARNING! * Connect ONLY the device you want to update, make sure its\n"))
        << text;
}

// Asked at a terminal and given no answer (Ctrl+D, or Ctrl+C, which also stops the read): the
// prompt's line ends, so that what follows starts on a line of its own.
TEST_F (UpgradeCommandTest, aQuestionLeftWithoutAnAnswerEndsItsLine)
{
    // The question is asked only with both of these set: no --yes, and a terminal to ask at.
    auto request = withFile (makeImage (600));
    request.assumeYes = false;
    request.interactive = true;
    EXPECT_EQ (run (request), 1);
    EXPECT_TRUE (juce::String (out.str()).endsWith ("Continue? [y/N] \n")) << out.str();
    // An empty log means that not even the request to enter upgrade mode went out before the
    // answer.
    EXPECT_TRUE (unit->getReceived().empty());
}

// "n" typed at the question is an answer: nothing is written, and the command says so.
TEST_F (UpgradeCommandTest, aNoTypedAtTheQuestionWritesNothingAndSaysSo)
{
    auto request = withFile (makeImage (600));
    request.assumeYes = false;
    request.interactive = true;
    // The exit code is the same as for no answer at all; what sets the two apart is the message on
    // standard error.
    EXPECT_EQ (run (request, "n\n"), 1);
    EXPECT_EQ (juce::String (err.str()), "veltro-cli: Not confirmed: the firmware was not written.\n");
    EXPECT_TRUE (unit->getReceived().empty());
}

// Without a terminal there is nobody to ask, so a missing --yes is a refusal that names the
// option. With --yes given, a second unit is still a refusal, as confirming does not say which
// unit is meant.
TEST_F (UpgradeCommandTest, refusesWithoutConfirmationOrWithTwoUnits)
{
    auto request = withFile (makeImage (600));
    request.assumeYes = false;
    EXPECT_EQ (run (request), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("--yes"));
    EXPECT_TRUE (unit->getReceived().empty());

    // Plugged in only now, so that the first refusal above cannot be due to two units.
    EmulatedTevrakUnit twin (ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId);
    EXPECT_EQ (run (withFile (makeImage (600))), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("Connect ONLY the device you want to update.")) << err.str();
    EXPECT_TRUE (unit->getReceived().empty());
}

// The transfer itself succeeds and the reset is answered with a refusal, so the command has to
// fail after the whole image was written.
TEST_F (UpgradeCommandTest, aFailedTransferExitsWithTheReason)
{
    EmulatedTevrakUnit::Faults faults;
    faults.negativeResetReply = true;
    unit->setFaults (faults);
    EXPECT_EQ (run (withFile (makeImage (700))), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("Upgrade failed: Your firmware has been upgraded! Power off"))
        << err.str();
    // The failure text contains the success sentence too, but goes on with "Power off". Only the
    // sentence with a line end straight after it, on standard output, would be a report of
    // success.
    EXPECT_FALSE (juce::String (out.str()).contains ("Your firmware has been upgraded!\n"));
}

// The file is checked before anything else happens: no warning is printed, no unit is looked for,
// and the reason is all the user gets.
TEST_F (UpgradeCommandTest, aFirmwareFileThatWouldBeRefusedSendsNothingToTheUnit)
{
    struct Case
    {
        const char* what;
        juce::File file;
        juce::String error; // the start of the first line on standard error, after the prefix
    };
    const auto sized = [this] (int size, const char* name) { return makeImage (size, name); };
    // Builds the wording shared by the refusals that name a file and a cause; the path in it is
    // always the full one.
    const auto exception = [] (const juce::File& file, const char* cause) {
        return "Firmware exception! (" + file.getFullPathName() + ": " + cause + ")";
    };
    // Opening a FIFO to read waits until something opens it to write, so the command has to see
    // what kind of file it is first, or it would hang here. The name is a proper firmware name,
    // which leaves the kind of file as the only ground for refusal.
    const auto fifo = folder.getChildFile ("tevrak_3x_fw_fifo.bin");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto tevrakFolder = folder.getChildFile ("tevrak_3x_fw_folder.bin");
    ASSERT_TRUE (tevrakFolder.createDirectory().wasOk());
    // 2 * 1024 * 1024 is 2097152, the smallest size refused as too large. The image at the end of
    // this test is one byte shorter and passes.
    const auto big = sized (2 * 1024 * 1024, "tevrak_3x_fw_big.bin");
    const auto missing = folder.getChildFile ("tevrak_3x_fw_missing.bin");
    const juce::String wrongName =
        "Not the matching firmware!\nThe firmware of a Tevrak 3 is a file named tevrak_3x_*.bin.\n";
    // The order of the checks shows in the two folders: the one with a firmware name is refused
    // for being a folder, the other already for its name.
    const Case cases[] = {
        { "missing", missing, exception (missing, "no such file") },
        { "a FIFO", fifo, exception (fifo, "not a regular file") },
        { "a folder with a firmware name", tevrakFolder, exception (tevrakFolder, "a folder, not a file") },
        { "empty", sized (0, "tevrak_3x_fw_empty.bin"), "Firmware exception!" },
        { "under one packet", sized (511, "tevrak_3x_fw_small.bin"), "Firmware exception!" },
        { "2 MiB", big, exception (big, "2 MiB or larger") },
        { "a folder", folder, wrongName },
        { "another product's name", sized (2048, "other_fw.bin"), wrongName },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (run (withFile (c.file)), 1) << c.what;
        EXPECT_TRUE (juce::String (err.str()).startsWith ("veltro-cli: " + c.error)) << c.what << ": " << err.str();
        EXPECT_TRUE (out.str().empty()) << c.what << ": " << out.str();
        EXPECT_TRUE (unit->getReceived().empty()) << c.what;
    }
    // The largest image the transfer takes passes the check and reaches the launch warning.
    auto largest = withFile (sized (2097151, "tevrak_3x_fw_largest.bin"));
    // Not confirming stops the run right after the file checks, which proves that they passed
    // without a transfer of 2 MiB.
    largest.assumeYes = false;
    EXPECT_EQ (run (largest), 1);
    EXPECT_TRUE (juce::String (err.str()).startsWith ("veltro-cli: Not confirmed")) << err.str();
}

// Exit code 3 tells a script that a unit is waiting in upgrade mode, where 1 says only that the
// command failed. A plain upgrade does not write to such a unit; the user chooses between
// finishing the job and leaving.
TEST_F (UpgradeCommandTest, aUnitWaitingInUpgradeModeGetsBothWaysBackAndExitCode3)
{
    unit->switchToUpgradeMode();
    EXPECT_EQ (run (withFile (makeImage (1024))), 3);
    const juce::String text (err.str());
    EXPECT_TRUE (text.contains ("--recover") && text.contains ("--leave-upgrade-mode")) << text;
    EXPECT_EQ (unit->getDataPacketsAccepted(), 0);
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);

    // Leaving needs no firmware file and no confirmation, since nothing is written.
    UpgradeRequest leave;
    leave.leaveUpgradeMode = true;
    EXPECT_EQ (run (leave), 0) << err.str();
    EXPECT_EQ (juce::String (out.str()), "The unit left firmware upgrade mode.\n");
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    // The unit is back in normal mode by now, so there is none left to take out of upgrade mode,
    // and that counts as a failure. The wait above is needed for this: asked too early, the unit
    // might still be in upgrade mode.
    EXPECT_EQ (run (leave), 1);
}

TEST_F (UpgradeCommandTest, aTransferCutShortExitsWith3AndRecoverWritesTheWaitingUnit)
{
    EmulatedTevrakUnit::Faults faults;
    // Data packets count from 0. Of the three packets in 1500 bytes the middle one is refused, so
    // the unit is left with part of an image.
    faults.negativeWriteReplyAt = 1;
    unit->setFaults (faults);
    EXPECT_EQ (run (withFile (makeImage (1500))), 3);
    const juce::String text (err.str());
    EXPECT_EQ (text.indexOf ("Upgrade failed"), text.lastIndexOf ("Upgrade failed")) << "each error once: " << text;
    EXPECT_TRUE (text.contains ("--recover")) << text;
    // The recovery below makes sense only for a unit that is still waiting, so the test stops here
    // if it is not.
    ASSERT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::upgrade);

    // The fault would refuse the same packet again, so it is taken away before the second command.
    unit->setFaults ({});
    unit->clearLog();
    auto recover = withFile (makeImage (1500));
    recover.recover = true;
    EXPECT_EQ (run (recover), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (recover.firmwareFile));
    EXPECT_TRUE (juce::String (out.str()).endsWith ("Your firmware has been upgraded!\n")) << out.str();
    // A recovery that succeeds leaves standard error empty; nothing of the earlier failure is
    // repeated there.
    EXPECT_TRUE (err.str().empty()) << err.str();
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (UpgradeCommandTest, portsAreNamedAsThePortsCommandPrintsThemAndAnUnknownNameListsThem)
{
    // A second port for the list to show. The name asked for matches neither unit, and the command
    // must not fall back on one of them.
    EmulatedTevrakUnit other (ports, tevrak (4).portName, tevrak (4).productId);
    auto request = withFile (makeImage (600));
    request.portName = "Nope";
    EXPECT_EQ (run (request), 1);
    const juce::String text (err.str());
    EXPECT_TRUE (text.contains ("The ports are:") && text.contains ("  Tevrak 4X MIDI\n")) << text;
    EXPECT_TRUE (unit->getReceived().empty());
}

TEST_F (UpgradeCommandTest, onATerminalTheConnectWaitCountsDownOnALineOfItsOwn)
{
    unit.reset(); // nothing plugged in: Connect waits its 15 seconds
    auto request = withFile (makeImage (600));
    request.interactive = true;
    EXPECT_EQ (run (request), 1);

    juce::StringArray lines;
    lines.addLines (juce::String (out.str()));
    // The count is redrawn in place ("\r"); nothing else shares its line.
    EXPECT_TRUE (juce::String (out.str()).contains ("\rWaiting for a unit: 14 s left")) << out.str();
    // addLines breaks at a lone carriage return as well, so each redrawing of the count is a line
    // of its own here. Had a phase text been drawn on the same line, the wildcard would not match.
    for (const auto& line : lines)
    {
        if (line.contains ("s left"))
        {
            EXPECT_TRUE (line.trim().matchesWildcard ("Waiting for a unit: * s left", false)) << line;
        }
    }
}

// The signal comes with the second look for a unit, when the wait is known to be under way. If the
// count goes past 2, the command carried on looking after it was told to stop.
TEST_F (UpgradeCommandTest, aSignalDuringTheConnectWaitEndsTheWaitAtOnce)
{
    unit.reset(); // nothing plugged in: Connect would wait its 15 seconds
    auto request = withFile (makeImage (600));
    int waits = 0;
    request.onEvent = [&waits] (const juce::String& event, const juce::NamedValueSet&) {
        // raise runs the handler in this same process before it returns. The handler has to be the
        // command's own, as the default action for SIGINT would end the test program.
        if (event == "waiting" && ++waits == 2)
            ::raise (SIGINT);
    };
    EXPECT_EQ (run (request), upgradeInterrupted);
    EXPECT_EQ (waits, 2) << "the wait looked again after the signal";
    EXPECT_TRUE (juce::String (err.str()).contains ("stopped before anything was sent")) << err.str();
}

// Enter waits a moment before it asks: a signal then leaves the unit as it was.
TEST_F (UpgradeCommandTest, aSignalBeforeTheEnterRequestLeavesTheUnitInNormalModeAndSaysNothingChanged)
{
    auto request = withFile (makeImage (600));
    // The "enter" step is reported before the request goes out, so a signal raised here falls into
    // the pause between the two.
    request.onEvent = [] (const juce::String& event, const juce::NamedValueSet& fields) {
        if (event == "step" && fields["step"].toString() == "enter")
            ::raise (SIGTERM);
    };
    int arrived = 0;
    EmulatedTevrakUnit::Faults faults;
    // Counts each packet as it reaches the unit, the enter request included, so 0 means that the
    // unit was not spoken to after the signal.
    faults.onArrival = [&arrived] (juce::uint8, int) { ++arrived; };
    unit->setFaults (faults);

    EXPECT_EQ (run (request), upgradeInterrupted);
    EXPECT_TRUE (juce::String (err.str()).contains ("stopped before anything was sent to a unit; nothing changed."))
        << err.str();
    // Stopping on request is not a failure of the unit, so the text for a unit that would not
    // enter must not appear.
    EXPECT_FALSE (juce::String (out.str() + err.str()).contains ("Unable to enter")) << out.str() << err.str();
    EXPECT_EQ (arrived, 0) << "the unit was asked after the signal";
    EXPECT_EQ (unit->getMode(), EmulatedTevrakUnit::Mode::normal);
}

TEST_F (UpgradeCommandTest, theBarShowsTheTransfersOwnShareAndPipedOutputEachPhaseOnce)
{
    const auto image = makeImage (2048);
    auto request = withFile (image);
    request.interactive = true;
    ASSERT_EQ (run (request), 0) << err.str();

    // Every drawing of the bar, in order: the writing goes up from 0 %, and its last drawing
    // says it is done (not "100%" with a time left).
    juce::StringArray bars;
    // Split at either character, the output gives one entry for each drawing of the bar, including
    // those later drawn over.
    bars.addTokens (juce::String (out.str()), "\r\n", {});
    juce::Array<int> installing;
    juce::String lastInstalling;
    for (const auto& bar : bars)
        if (bar.startsWith ("Installing..."))
        {
            lastInstalling = bar;
            // The text before the "%" ends in the number, so "...] 42%" gives 42. The finished bar
            // has no percentage and stays out of the list.
            if (bar.contains ("%"))
                installing.add (bar.upToFirstOccurrenceOf ("%", false, false).getTrailingIntValue());
        }
    ASSERT_FALSE (installing.isEmpty()) << out.str();
    // The bar measures the writing alone. Counting the phases before it would make the first value
    // more than 0.
    EXPECT_EQ (installing.getFirst(), 0);
    EXPECT_EQ (lastInstalling.trimEnd(), "Installing...  [" + juce::String::repeatedString ("#", 30) + "] done");
    EXPECT_FALSE (juce::String (out.str()).contains ("100%")) << out.str();
    // Equal neighbours are allowed, since the bar may be redrawn before the next whole percent.
    for (int i = 1; i < installing.size(); ++i)
        EXPECT_GE (installing[i], installing[i - 1]);

    // The old unit goes first. Assigning straight away would build the new one while the old is
    // still on the ports, and the command would find two.
    unit.reset();
    unit = makeUnit();
    ASSERT_EQ (run (withFile (image)), 0) << err.str();
    juce::StringArray lines;
    lines.addLines (juce::String (out.str()).trim());
    // Piped output cannot be redrawn in place, so a phase is one plain line, however many steps it
    // has. The comparison is with whole lines, so a bar or a percentage behind the name would not
    // count.
    for (auto* phase : { "Connecting...", "Erasing...", "Installing...", "Resetting..." })
        EXPECT_EQ (std::count (lines.begin(), lines.end(), juce::String (phase)), 1) << phase << "\n" << out.str();
    EXPECT_FALSE (lines.contains ("Firmware Upgrade")) << out.str();
}

TEST_F (UpgradeCommandTest, aFileNamedForAnotherModelIsRefusedUnlessForced)
{
    // The unit is a Tevrak 8; the file is a Tevrak 3's.
    const auto& tevrak8 = keyboardModels[(size_t) keyboardModelIndexOfNumber (8)];
    unit.reset();
    unit = makeUnit (tevrak8);
    auto request = withFile (makeImage (1100, "tevrak_3x_fw.bin"));
    // The file's name is checked against this product, so without it the request would be for a
    // Tevrak 3 and the name would fit.
    request.productId = tevrak8.productId;
    EXPECT_EQ (run (request), 1);
    EXPECT_EQ (juce::String (err.str()).trim(),
               "veltro-cli: tevrak_3x_fw.bin is named for another model: a Tevrak 8's firmware "
               "files are named tevrak_8x_*.bin. Give --force to write it anyway.");
    EXPECT_TRUE (unit->getReceived().empty());

    // The same request is sent again with one change, which shows that the name was the only thing
    // in the way.
    request.force = true;
    EXPECT_EQ (run (request), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (request.firmwareFile));
}

// The name and the size both fit, so only the contents can give this file away.
TEST_F (UpgradeCommandTest, aTextImageIsRefusedBeforeAnythingIsSentUnlessForced)
{
    // README.md renamed to a firmware name (its first 2000 bytes: a forced transfer is paced).
    const auto readme = folder.getChildFile ("tevrak_3x_readme.bin");
    juce::MemoryBlock text;
    ASSERT_TRUE (juce::File (VELTRO_SOURCE_DIR).getChildFile ("README.md").loadFileAsData (text));
    // README.md has to stay at least 2000 bytes long, as that many are taken from the block.
    ASSERT_TRUE (readme.replaceWithData (text.getData(), 2000));
    auto request = withFile (readme);
    EXPECT_EQ (run (request), 1);
    // The message quotes the start of the file, so a change to the heading of README.md has to be
    // made here too.
    EXPECT_EQ (juce::String (err.str()).trim(), "veltro-cli: " + readme.getFullPathName()
                                                    + ": text, not a firmware image (it begins \"# Tevrak X Veltro\")");
    EXPECT_TRUE (unit->getReceived().empty());

    request.force = true;
    EXPECT_EQ (run (request), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (readme));
}

TEST_F (UpgradeCommandTest, theQuestionBeforeWritingNamesTheImagesSizeAndCrc)
{
    const auto image = makeImage (1300);
    ASSERT_EQ (run (withFile (image)), 0) << err.str();
    // makeImage's 1300 bytes have the CRC-32 24E7739B (Python's zlib.crc32 of the same bytes).
    const auto question = juce::String (out.str()).upToFirstOccurrenceOf ("Looking for the unit", false, false);
    // The text is wrapped to the width of a terminal, and where it breaks depends on the length of
    // the path. Turning line ends into spaces makes the comparison independent of that. Size and
    // CRC are those of the file, before the last packet is filled up.
    EXPECT_TRUE (question.replace ("\n", " ").contains ("Firmware: " + image.getFullPathName()
                                                        + " (1300 bytes, CRC-32 24E7739B)."))
        << question;
}

TEST (FirmwareFileNames, aNameNamesAnotherModelOnlyWhenItIsNotThisOnes)
{
    struct Case
    {
        const char* name;
        int productId;
        bool other;
    };
    // Capitals make no difference, and a name that fits no model is not another model's. In the
    // last row the name begins as this model's files do, and the other model further on does not
    // count.
    const Case cases[] = {
        { "tevrak_3x_fw.bin", 151, true },
        { "tevrak_8x_fw.bin", 151, false },
        { "TEVRAK_4X_FW.BIN", 147, true },
        { "tevrak_3x_fw.bin", 147, false },
        { "other_fw.bin", 147, false },
        { "tevrak_3x_fw.bin", 94, false },
        { "tevrak_8x_tevrak_3x_.bin", 151, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zelvor::firmwareFileNamesOtherModel (c.name, c.productId), c.other) << c.name << " " << c.productId;
}

namespace
{
using Faults = EmulatedTevrakUnit::Faults;
using namespace zelvor::FirmwarePackets;

// A signal raised when the unit has taken a packet (0: the enter request), as Ctrl+C at
// that moment would.
std::function<void (Faults&)> signalAt (int signal, juce::uint8 command, int dataPacket = -1)
{
    // Gives back a function that puts the hook in place, so the table of cuts can be built before
    // any unit exists. Both closures copy their values because signalAt has long returned when the
    // hook runs.
    return [=] (Faults& f) {
        f.onArrival = [=] (juce::uint8 c, int p) {
            // Packets that carry no data arrive with -1, the default here. signalAt (SIGINT,
            // writeCommand, 1) therefore waits for the second data packet, while signalAt (SIGHUP,
            // eraseCommand) needs the command alone.
            if (c == command && p == dataPacket)
                ::raise (signal);
        };
    };
}
// One way to break an upgrade, with what has to follow from it. The text also becomes the test's
// name once everything but letters and digits is dropped, so no two cases may be alike after that.
struct Cut
{
    const char* what;
    std::function<void (Faults&)> set;
    int exitCode;
    bool recover; // the next command named is --recover (else a plain upgrade)
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo (const Cut& c, std::ostream* os) { *os << c.what; }

// Every kind of cut of an upgrade of a two-packet image: a signal at each step of discovery
// and at each packet boundary, a refused reply, no reply, the unit unplugged, a unit that never
// switches. Each runs as a test of its own, so that CTest runs them side by side.
const Cut cuts[] = {
    { "SIGINT when the enter request arrives", signalAt (SIGINT, 0), 3, true },
    { "SIGTERM at the connect command", signalAt (SIGTERM, connectCommand), 3, true },
    { "SIGHUP at the erase command", signalAt (SIGHUP, eraseCommand), 3, true },
    { "SIGINT at data packet 0", signalAt (SIGINT, writeCommand, 0), 3, true },
    { "SIGINT at the last data packet", signalAt (SIGINT, writeCommand, 1), 3, true },
    { "SIGINT at the reset, which is let finish", signalAt (SIGINT, resetCommand), 0, false },
    { "data packet 0 refused", [] (Faults& f) { f.negativeWriteReplyAt = 0; }, 3, true },
    { "the last data packet refused", [] (Faults& f) { f.negativeWriteReplyAt = 1; }, 3, true },
    { "no reply to connect", [] (Faults& f) { f.noConnectReply = true; }, 3, true },
    { "the unit unplugged after data packet 0", [] (Faults& f) { f.vanishAfterPackets = 1; }, 1, true },
    { "the unit never enters upgrade mode", [] (Faults& f) { f.ignoresEnterMessage = true; }, 1, false },
};

// Adds the parameter to the existing fixture, so each cut gets a unit, ports and streams of its
// own and cannot disturb the next.
class UpgradeCutTest : public UpgradeCommandTest,
                       public ::testing::WithParamInterface<Cut>
{
};

// The documented exit code, never a success text, and the next command it names brings the
// unit back to normal mode holding the image.
TEST_P (UpgradeCutTest, endsWithItsExitCodeAndTheNextCommandFinishesTheJob)
{
    const auto& cut = GetParam();
    // Exactly two packets of 512 bytes, numbered 0 and 1; the cases that speak of the last data
    // packet mean number 1.
    const auto image = makeImage (1024);
    Faults faults;
    cut.set (faults);
    unit->setFaults (faults);

    EXPECT_EQ (run (withFile (image)), cut.exitCode) << err.str();
    // Only the signal during the reset ends this way: the image is complete by then and the reset
    // is let finish. No next command is named, so the test ends here.
    if (cut.exitCode == 0)
    {
        EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
        EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
        return;
    }
    const juce::String said (out.str() + err.str());
    EXPECT_FALSE (said.contains ("upgraded!")) << said;

    // For a unit left waiting this is "veltro-cli upgrade --recover --model 3 --file" and the
    // path; without --recover it is the same upgrade over again.
    const auto expected = juce::String ("veltro-cli upgrade") + (cut.recover ? " --recover" : "") + " --model 3 --file "
                          + image.getFullPathName();
    // The command has to stand alone on an indented line, so that it can be copied as it is.
    EXPECT_TRUE (juce::String (err.str()).contains ("\n  " + expected + "\n")) << err.str();

    unit->setFaults ({});
    // No port is left only where the unit was unplugged. That case exits with 1, as no unit is
    // there to be found, yet its next command is --recover, because the unit comes back still in
    // upgrade mode.
    if (ports.getOutputNames().isEmpty())
        unit->plugIn(); // plugged in again, still waiting
    auto next = withFile (image);
    next.recover = cut.recover;
    EXPECT_EQ (run (next), 0) << "the next command\n" << err.str();
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
    // The whole image is compared, so a recovery that only added the packets missing at the cut
    // would have to end with the same contents.
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
}

} // namespace

INSTANTIATE_TEST_SUITE_P (Cuts, UpgradeCutTest, ::testing::ValuesIn (cuts), [] (const auto& testInfo) {
    // GoogleTest takes letters, digits and underscores in these names, so "SIGINT at data packet
    // 0" becomes SIGINTatdatapacket0.
    return std::string (juce::String (testInfo.param.what)
                            .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                            .toRawUTF8());
});

// A port that names a model names the unit's: the firmware is checked for it, and a --model
// naming another is refused before anything reaches the unit.
TEST_F (UpgradeCommandTest, thePortGivesTheModelTheFirmwareIsCheckedFor)
{
    const auto& tevrak8 = tevrak (8);
    unit.reset();
    unit = makeUnit (tevrak8);
    const auto image = makeImage (1100, "tevrak_8x_fw.bin");
    // Goes through the whole command line, unlike run, because the rule about --port and --model
    // is applied to the arguments before there is a request.
    const auto upgrade = [&] (const juce::StringArray& options) {
        juce::StringArray args { "upgrade", "--yes", "--file", image.getFullPathName() };
        args.addArray (options);
        std::istringstream in;
        out.str ({});
        err.str ({});
        return runCommandLine (args, out, err, in);
    };

    EXPECT_EQ (upgrade ({ "--port", "Tevrak 8X MIDI", "--model", "3" }), 2);
    EXPECT_EQ (juce::String (err.str()),
               "veltro-cli: --model 3 names a Tevrak 3, but the port Tevrak 8X MIDI is a "
               "Tevrak 8's: give --model 8 or leave it out\nRun 'veltro-cli upgrade --help'.\n");
    EXPECT_TRUE (unit->getReceived().empty());

    // No model is given, and the file is named for a Tevrak 8. It is accepted only if the name is
    // checked against the port's model, not against the Tevrak 3 a request starts with.
    EXPECT_EQ (upgrade ({ "--port", "tevrak 8x" }), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
}
