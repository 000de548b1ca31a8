// The names and numbers veltro-cli takes: expected values are the editor's mode list
// ("1) Nuendo" ... "11) Bitwig") and the model table.
#include "TestModels.h"
#include "cli/Arguments.h"
#include "cli/PortNames.h"
#include "ports/VirtualMidiPorts.h"
#include <gtest/gtest.h>

TEST (CliNames, modesAreTakenByTheEditorsNumberOrByNameInAnyCase)
{
    struct Case
    {
        const char* text;
        // Counts from 0, one below the number typed; -1 where the text names no mode.
        int modeIndex;
    };
    // Spaces round a number are dropped, but 007 is not read as 7. A name may leave off its
    // bracketed part, yet it may not be cut short (cub) or carry another protocol's brackets
    // (cubase (hui)).
    const Case cases[] = {
        { "1", 0 },
        { "2", 1 },
        { "7", userDefinedMode },
        { "11", 10 },
        { " 6 ", proToolsMode },
        { "cubase", cubaseMode },
        { "CUBASE", cubaseMode },
        { "Cubase (MCP)", cubaseMode },
        { "cubase (mcp)", cubaseMode },
        { "Logic", 2 },
        { "logic pro", 2 },
        { "Logic Pro (MCP)", 2 },
        { "pro tools", proToolsMode },
        { "Pro Tools (HUI)", proToolsMode },
        { "user defined", userDefinedMode },
        { "bitwig", 10 },
        { "0", -1 },
        { "12", -1 },
        { "-1", -1 },
        { "007", -1 },
        { "", -1 },
        { "cubase (hui)", -1 },
        { "cakewalk", -1 },
        { "cub", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (modeFromArgument (c.text), c.modeIndex) << c.text;

    // Every mode by every name the editor and the files use.
    for (int i = 0; i < numDawModes; ++i)
    {
        EXPECT_EQ (modeFromArgument (juce::String (i + 1)), i);
        EXPECT_EQ (modeFromArgument (dawModeName (i).toLowerCase()), i);
        EXPECT_EQ (modeFromArgument (dawModeDisplayName (i).toUpperCase()), i);
    }
}

TEST (CliNames, modelsAreTakenByTheNumberPrintedOnThem)
{
    for (const auto& model : keyboardModels)
        EXPECT_EQ (productIdForModel (juce::String (model.number)), model.productId);
    // Stricter than the modes: " 3" is refused here although " 6 " is taken there, so the two must
    // not come to share one way of trimming.
    for (auto* text : { "", "0", "147", " 3", "3x", "-3", "9999" })
        EXPECT_EQ (productIdForModel (text), -1) << text;
    EXPECT_EQ (productIdForModel (juce::String (numberOutsideTheLine())), -1);
}

TEST (CliNames, aPortIsItsExactNameOrTheOnePortItsTextStarts)
{
    // The first name is also the start of the second, and "Tevrak 8X MIDI" stands at both 2 and 4,
    // where the lower index is the one expected.
    const juce::StringArray ports { "Tevrak 3X MIDI", "Tevrak 3X MIDI 2", "Tevrak 8X MIDI", "Midi Through",
                                    "Tevrak 8X MIDI" };
    struct Case
    {
        const char* given;
        int index;
        // Only the beginning is compared, so the list of ports need not be written out in full; an
        // empty text fits any reason.
        const char* reasonStart;
    };
    // A whole name wins over names it merely starts, in any case of letters. Otherwise the start
    // must lead to one distinct name: "tevrak 3x" leads to two and is refused, "tevrak 8" to one
    // name listed twice and is taken. The empty text starts every name, yet it is answered as an
    // unknown port, not as an ambiguous one.
    const Case cases[] = {
        { "Tevrak 3X MIDI", 0, "" }, // exact, though another port starts with it
        { "tevrak 8", 2, "" },       // listed twice: one port
        { "MIDI THROUGH", 3, "" },
        { "tevrak 3x midi 2", 1, "" },
        { "tevrak", -1, "More than one MIDI port starts with \"tevrak\". The ports are:\n  Tevrak 3X MIDI\n" },
        { "tevrak 3x", -1, "More than one MIDI port starts with" },
        { "Zelvor", -1, "No MIDI port named \"Zelvor\". The ports are:\n  Tevrak 3X MIDI\n" },
        { "", -1, "No MIDI port named \"\"" },
    };
    for (const auto& c : cases)
    {
        juce::String reason;
        EXPECT_EQ (matchPortName (ports, c.given, reason), c.index) << c.given;
        EXPECT_TRUE (reason.startsWith (c.reasonStart)) << c.given << ": " << reason;
    }

    // No ports: no list header with nothing under it; without a MIDI system, why.
    VirtualMidiPorts system;
    // What is said of an empty list depends on whether there is a MIDI system, so a virtual one
    // stands in for the machine's own and the test switches it off below.
    ScopedMidiPortSystem useSystem (system);
    juce::String reason;
    EXPECT_EQ (matchPortName ({}, "Tevrak", reason), -1);
    EXPECT_EQ (reason, "No MIDI port named \"Tevrak\". There are no MIDI ports.");
    system.setAvailable (false);
    EXPECT_EQ (matchPortName ({}, "Tevrak", reason), -1);
    EXPECT_EQ (reason, "No MIDI port named \"Tevrak\". There are no MIDI ports (no MIDI system: the ALSA sequencer "
                       "is not available; load the snd-seq module).");
}

#include "upgrader/FirmwareServer.h"
#include "upgrader/UpgradeOptions.h"

TEST (CliArguments, aServerUrlIsCheckedWhileParsingAndChangesNothingUntilACommandRuns)
{
    const auto* catalogue = findCommand ("catalogue");
    ASSERT_NE (catalogue, nullptr);
    // Read before any parsing, as the value that both a failed and a successful parse must leave
    // in place.
    const auto configured = zelvor::configuredFirmwareServerBaseUrl();

    Options options;
    juce::String error;
    // The good address comes before the unknown option, so a parser that applied it on reading it
    // would have changed the setting by the time the parse fails.
    EXPECT_FALSE (
        parseArguments ({ "--server-url", "https://mirror.example/fw", "--frobnicate" }, *catalogue, options, error));
    EXPECT_TRUE (error.startsWith ("unknown option --frobnicate for catalogue")) << error;
    EXPECT_EQ (zelvor::UpgradeOptions().firmwareServerBaseUrl(), configured) << "no engine sees it";

    Options refused;
    EXPECT_FALSE (parseArguments ({ "--server-url", "http://mirror.example/fw" }, *catalogue, refused, error));
    EXPECT_EQ (error, "--server-url takes an https address, not \"http://mirror.example/fw\"");

    Options taken;
    EXPECT_TRUE (parseArguments ({ "--server-url", "https://mirror.example/fw" }, *catalogue, taken, error)) << error;
    // The address is held by the parsed Options alone; an UpgradeOptions made afterwards still
    // gives the configured one.
    EXPECT_EQ (taken.serverUrl(), "https://mirror.example/fw");
    EXPECT_EQ (zelvor::UpgradeOptions().firmwareServerBaseUrl(), configured);
}
