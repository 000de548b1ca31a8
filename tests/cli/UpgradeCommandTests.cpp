#include "upgrader/UpgraderFixture.h"
#include "cli/UpgradeCommand.h"
#include <sstream>

class UpgradeCommandTest : public UpgraderFixture
{
protected:
    int run (UpgradeRequest request)
    {
        std::istringstream in;
        out.str ({});
        err.str ({});
        return runUpgrade (request, out, err, in);
    }

    UpgradeRequest withFile (const juce::File& f)
    {
        UpgradeRequest request;
        request.firmwareFile = f;
        request.assumeYes = true;
        return request;
    }

    std::ostringstream out, err;
};

TEST_F (UpgradeCommandTest, writesTheFileIntoTheOnlyUnitAndSaysSo)
{
    zelvor::UpgraderFlags::windowsVersionIndex = 0;
    const auto image = makeImage (1300);
    ASSERT_EQ (run (withFile (image)), 0) << err.str();
    EXPECT_EQ (unit->getFirmwareImage(), paddedContents (image));
    const auto text = juce::String (out.str());
    for (auto* phase : { "Looking for the unit", "Found Tevrak 3X MIDI (Tevrak 3)", "Asking it into upgrade mode",
                         "Opening its upgrade port", "Loading the firmware file", "Writing the firmware",
                         "Installing...", "Your firmware has been upgraded!" })
        EXPECT_TRUE (text.contains (phase)) << phase << "\n" << text;
    EXPECT_TRUE (waitFor ([this] { return unit->getMode() == EmulatedTevrakUnit::Mode::normal; }));
}

TEST_F (UpgradeCommandTest, refusesWithoutConfirmationOrWithTwoUnits)
{
    auto request = withFile (makeImage (600));
    request.assumeYes = false;
    EXPECT_EQ (run (request), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("--yes"));
    EXPECT_TRUE (unit->getReceived().empty());

    EmulatedTevrakUnit twin (ports, "Tevrak 3X MIDI", 147);
    EXPECT_EQ (run (withFile (makeImage (600))), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("Connect ONLY the device you want to update.")) << err.str();
    EXPECT_TRUE (unit->getReceived().empty());
}

TEST_F (UpgradeCommandTest, aFailedTransferExitsWithTheReason)
{
    zelvor::UpgraderFlags::windowsVersionIndex = 0;
    EmulatedTevrakUnit::Faults faults;
    faults.negativeResetReply = true;
    unit->setFaults (faults);
    EXPECT_EQ (run (withFile (makeImage (700))), 1);
    EXPECT_TRUE (juce::String (err.str()).contains ("Upgrade failed: Your firmware has been upgraded! Power off"))
        << err.str();
    EXPECT_FALSE (juce::String (out.str()).contains ("Your firmware has been upgraded!\n"));
}
