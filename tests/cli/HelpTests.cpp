// What veltro-cli prints for a person before any command runs: the help texts, the version,
// and the README's table of control ids and legends, which comes from the panel's own list.

#include "EngineFixture.h"
#include "CliRun.h"
#include "cli/Arguments.h"
#include "model/Surface.h"

TEST (CliHelp, everyHelpTextFitsEightyColumnsWithItsColumnsTwoSpacesApart)
{
    juce::StringArray texts { mainHelp() };
    for (const auto& command : commandTable())
        texts.add (commandHelp (command));
    for (const auto& text : texts)
        for (const auto& line : juce::StringArray::fromLines (text))
            EXPECT_LE (line.length(), 80) << line;

    // Each command's name stands apart from its summary, however long the name.
    const auto lines = juce::StringArray::fromLines (mainHelp());
    for (const auto& command : commandTable())
    {
        if (! command.traits.listed)
            continue; // help, which the help's last lines name
        const auto line = "  " + juce::String (command.name) + "  ";
        bool found = false;
        for (const auto& l : lines)
            found = found || (l.startsWith (line) && l.contains (juce::String (command.summary).substring (0, 10)));
        EXPECT_TRUE (found) << command.name << "\n" << mainHelp();
    }
}

TEST (CliHelp, helpTakesSeveralCommandsAndTheVersionNamesTheLibraries)
{
    const auto both = runInProcess ({ "help", "send", "diff" });
    EXPECT_EQ (both.exitCode, 0) << both.err;
    const auto text = both.out.joinIntoString ("\n");
    EXPECT_TRUE (text.startsWith ("usage: veltro-cli send ")) << text;
    EXPECT_TRUE (text.contains ("\nusage: veltro-cli diff [OPTIONS] A.veltro B.veltro")) << text;

    const auto version = runInProcess ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    ASSERT_EQ (version.out.size(), 4) << version.out.joinIntoString ("\n");
    EXPECT_TRUE (version.out[0].startsWith ("veltro-cli ")) << version.out[0];
    EXPECT_TRUE (version.out[1].startsWith ("JUCE v7.")) << version.out[1];
    // libcurl is opened for downloads only; the build machines have it.
    EXPECT_TRUE (version.out[2].matchesWildcard ("libcurl ?*.?*", false)) << version.out[2];
    EXPECT_TRUE (version.out[3].matchesWildcard ("expat ?*.?*.?*", false)) << version.out[3];
}

TEST (CliHelp, theReadmesTableOfControlsIsThePanelsOwn)
{
    juce::String table ("| Id | Legend |\n|---|---|\n");
    for (const auto& control : Surface::shownControls())
        table << "| " << control.controlId << " | " << control.name << " |\n";
    const auto readme = juce::File (VELTRO_SOURCE_DIR).getChildFile ("README.md").loadFileAsString();
    EXPECT_TRUE (readme.contains ("\n" + table + "\n")) << "README.md should hold this table:\n" << table;
}
