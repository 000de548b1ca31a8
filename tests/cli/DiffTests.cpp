// veltro-cli diff: two mapping files compared as the editor shows them. The expected lines
// are the editor's boxes as describe prints them ("Channel: 10", "7) User Defined (MCP)", "2) CC (cc)").

#include "EngineFixture.h"
#include "CliRun.h"

// Writes small mapping files, runs the diff command on pairs of them and checks the exit code, the
// first line of output and the start of the diagnostic. Code 0 means equal, 1 different, and 2
// that no comparison could be made. Each run goes through runInProcess, which resets the engine
// first, so no case depends on the one before it. One pair is then compared again as JSON to check
// the typed form of the same difference.
class DiffTest : public EngineFixture
{
protected:
    juce::String write (const juce::String& name, const juce::String& xml) const
    {
        file (name).replaceWithText (xml);
        return file (name).getFullPathName();
    }
};

TEST_F (DiffTest, filesAreComparedByWhatTheEditorShowsNotByTheirText)
{
    const auto flip = write ("flip.veltro", "<map mode=\"User Defined\"><controls>"
                                            "<control id=\"1\" kind=\"button\" type=\"note\" chan=\"10\" value=\"36\"/>"
                                            "</controls></map>");
    // The same control, its attributes in another order, spread over lines.
    const auto reordered = write ("reordered.veltro", "<?xml version=\"1.0\"?>\n<map  mode=\"User Defined\" >\n"
                                                      "  <controls>\n    <control value=\"36\" chan=\"10\"\n"
                                                      "      type=\"note\" kind=\"button\" id=\"1\" />\n"
                                                      "  </controls>\n</map>\n");
    const auto channel2 =
        write ("channel2.veltro", "<map mode=\"User Defined\"><controls>"
                                  "<control id=\"1\" kind=\"button\" type=\"note\" chan=\"2\" value=\"36\"/>"
                                  "</controls></map>");
    const auto cc = write ("cc.veltro", "<map mode=\"User Defined\"><controls>"
                                        "<control id=\"1\" kind=\"button\" type=\"cc\" chan=\"10\" value=\"36\"/>"
                                        "</controls></map>");
    const auto cubase = write ("cubase.veltro", "<map mode=\"Cubase\"/>");
    const auto broken = write ("broken.veltro", "<map mode=\"Cubase\">");
    const auto missing = file ("missing.veltro").getFullPathName();

    struct Case
    {
        const char* what;
        juce::StringArray args;
        int exitCode;
        juce::String out, err; // err: how the diagnostic starts
    };
    const Case cases[] = {
        { "equal though written otherwise", { flip, reordered }, 0, "", "" },
        { "a file against itself", { cubase, cubase }, 0, "", "" },
        { "a changed channel", { flip, channel2 }, 1, "Flip (1)  Channel: 10 -> 2", "" },
        { "the other way round", { channel2, flip }, 1, "Flip (1)  Channel: 2 -> 10", "" },
        // The type as the box shows it, and as the JSON names it.
        { "a changed type", { flip, cc }, 1, "Flip (1)  Msg Type: 1) Note (note) -> 2) CC (cc)", "" },
        { "different modes", { flip, cubase }, 1, "Mode: 7) User Defined (MCP) -> 2) Cubase (MCP)", "" },
        { "a file that does not load", { flip, broken }, 2, "", "veltro-cli: " + broken + ": not well-formed XML" },
        { "a missing file", { missing, flip }, 2, "", "veltro-cli: " + missing + ": no such file" },
        { "one file",
          { flip },
          2,
          "",
          "veltro-cli: diff needs two mapping or setup files\nRun 'veltro-cli diff --help'.\n" },
        { "three files", { flip, flip, flip }, 2, "", "veltro-cli: unexpected argument: " + flip },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args ("diff");
        args.addArray (c.args);
        const auto run = runInProcess (args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.what << ": " << run.err;
        if (c.out.isEmpty())
            EXPECT_TRUE (run.out.isEmpty()) << c.what << ": " << run.out.joinIntoString ("\n");
        else
            EXPECT_EQ (run.out[0], c.out) << c.what << ": " << run.out.joinIntoString ("\n");
        EXPECT_TRUE (run.err.startsWith (c.err)) << c.what << ": " << run.err;
    }

    // A changed channel is the one difference; JSON says it typed.
    const auto changed = runInProcess ({ "diff", "--json", flip, channel2 });
    EXPECT_EQ (changed.exitCode, 1);
    const auto document = juce::JSON::parse (changed.out.joinIntoString ("\n"));
    ASSERT_EQ (document["differences"].size(), 1) << changed.out.joinIntoString ("\n");
    EXPECT_EQ ((int) document["differences"][0]["id"], 1);
    EXPECT_EQ (document["differences"][0]["box"].toString(), "Channel");
    EXPECT_EQ (document["differences"][0]["from"].toString(), "10");
    EXPECT_EQ (document["differences"][0]["to"].toString(), "2");
    EXPECT_TRUE (document["mode"].isVoid());

    // Two long names would pass 80 columns on one line: the new one goes under the box's name.
    // The names are the controller numbers' (121, 84) as the editor's Message box lists them.
    const auto jogWheel = [&] (const char* name, int value) {
        return write (name, "<map mode=\"User Defined\"><controls><control id=\"18\" kind=\"jog-wheel\" type=\"cc\" "
                            "chan=\"1\" value=\""
                                + juce::String (value) + "\" clockwise=\"0\"/></controls></map>");
    };
    const auto wide = runInProcess ({ "diff", jogWheel ("reset.veltro", 121), jogWheel ("portamento.veltro", 84) });
    EXPECT_EQ (wide.exitCode, 1);
    EXPECT_EQ (wide.out, juce::StringArray ({ "Jog Wheel (18)  Message: 121) Reset All Contorllers(GM)",
                                              "                -> 84) Portamento Control(GS)" }));

    // The JSON's from and to are what the box shows, without the type's JSON name.
    const auto retyped = juce::JSON::parse (runInProcess ({ "diff", "--json", flip, cc }).out.joinIntoString ("\n"));
    ASSERT_EQ (retyped["differences"].size(), 2); // the type, and the value's name that goes with it
    EXPECT_EQ (retyped["differences"][0]["box"].toString(), "Msg Type");
    EXPECT_EQ (retyped["differences"][0]["from"].toString(), "1) Note");
    EXPECT_EQ (retyped["differences"][0]["to"].toString(), "2) CC");
}
