// send on the in-process ports: the model it sends for comes from the port, as the editor's
// Connect takes it.
#include "CliRun.h"
#include "EngineFixture.h"
#include "TestModels.h"
#include "device/MappingMessages.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "ports/VirtualMidiPorts.h"

using SendModelTest = EngineFixture;

// A unit takes a mapping for its own product only: send takes the model from the port it
// sends to, and --model may only agree with it.
TEST_F (SendModelTest, sendTakesTheModelFromThePortAndRefusesAModelOptionThatDiffers)
{
    VirtualMidiPorts ports;
    EmulatedTevrakUnit eight (ports, tevrak (8).portName, tevrak (8).productId);
    ports.addOutput ("Other Synth", nullptr); // a port that names no model
    ScopedMidiPortSystem useEmulatedPorts (ports);

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* modeSelect; // what the unit received first; nullptr for nothing
        const char* error;
    };
    // F0 1D 03 hi lo 00 mode 7F F7: 151 is 01 17, 150 is 01 16; mode 2 is Cubase.
    const Case cases[] = {
        { { "send", "--port", "Tevrak 8X MIDI" }, 0, "F0 1D 03 01 17 00 02 7F F7", "" },
        { { "send", "--port", "tevrak 8" }, 0, "F0 1D 03 01 17 00 02 7F F7", "" },
        { { "send", "--port", "Tevrak 8X MIDI", "--model", "8" }, 0, "F0 1D 03 01 17 00 02 7F F7", "" },
        { { "send", "--port", "Tevrak 8X MIDI", "--model", "3" },
          2,
          nullptr,
          "veltro-cli: --model 3 names a Tevrak 3, but the port Tevrak 8X MIDI is a Tevrak 8's: give --model 8 or "
          "leave it out\nRun 'veltro-cli send --help'.\n" },
        { { "send", "--port", "Other Synth", "--model", "6" }, 0, nullptr, "" },
    };
    for (const auto& c : cases)
    {
        eight.clearLog();
        const auto run = runInProcess (c.args);
        const auto what = c.args.joinIntoString (" ");
        EXPECT_EQ (run.exitCode, c.exitCode) << what << ": " << run.err;
        EXPECT_EQ (run.err, c.error) << what;
        const auto received = eight.getReceived();
        if (c.modeSelect == nullptr)
        {
            EXPECT_TRUE (received.empty()) << what;
            continue;
        }
        ASSERT_FALSE (received.empty()) << what;
        EXPECT_EQ (MappingMessages::toHex (received[0].bytes), c.modeSelect) << what;
        EXPECT_TRUE (run.out.contains ("Done!")) << what;
    }

    // The result names the model sent: the port's, or --model's on a port that names none.
    const std::pair<juce::StringArray, int> results[] = {
        { { "send", "--json", "--port", "Tevrak 8X MIDI" }, 151 },
        { { "send", "--json", "--port", "Other Synth", "--model", "6" }, 150 },
        { { "send", "--json", "--port", "Other Synth" }, 147 },
    };
    for (const auto& [args, productId] : results)
    {
        const auto json = runInProcess (args);
        ASSERT_EQ (json.exitCode, 0) << json.err;
        EXPECT_EQ ((int) juce::JSON::parse (json.out[json.out.size() - 1])["product"]["productId"], productId)
            << args.joinIntoString (" ");
    }
}
