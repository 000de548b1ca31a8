// The editor's card (Ctrl+P) against veltro-cli card: after a setup load the panel holds what
// the setup holds, so its card says control by control what the command's card of that setup
// says, the User Defined table included. Control 1's row is the script's own edit.
#include "CardTexts.h"
#include "cli/CliRun.h"
#include "EditorFixture.h"

using EditorCardTest = EditorFixture;

TEST_F (EditorCardTest, theCardAfterASetupLoadIsTheCommandsCardOfThatSetup)
{
    const auto setup = file ("stage.veltroset");
    const auto made = runCli ({ "script", "-e",
                                "(begin (model 8) (mode 7) (set-control! 1 \"cc\" 5 20) (mode 2) (save-setup \""
                                    + setup.getFullPathName().replace ("\\", "\\\\") + "\"))" },
                              folder);
    ASSERT_EQ (made.exitCode, 0) << made.err;
    const auto command =
        runCli ({ "card", setup.getFullPathName(), "--out", file ("command.svg").getFullPathName() }, folder);
    ASSERT_EQ (command.exitCode, 0) << command.err;

    panel->loadSetupFile (setup);
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    panel->saveCard (file ("editor.svg"));
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");

    juce::String commandTitle, editorTitle;
    const auto expected = textsByControl (file ("command.svg"), commandTitle);
    const auto shown = textsByControl (file ("editor.svg"), editorTitle);
    ASSERT_EQ (shown.size(), expected.size());
    for (const auto& [id, lines] : expected)
        EXPECT_EQ (shown.at (id).joinIntoString ("\n"), lines.joinIntoString ("\n")) << id;
    const auto& flip = shown.at (1);
    EXPECT_EQ (flip[flip.size() - 1], "User Defined: 2) CC | 5 | 20) Gp Control #5");
    EXPECT_EQ (editorTitle.fromFirstOccurrenceOf (" - ", false, false),
               commandTitle.fromFirstOccurrenceOf (" - ", false, false));

    // In User Defined mode the boxes are the table: no row of it is added.
    chooseMode (userDefinedMode);
    panel->saveCard (file ("user.svg"));
    juce::String userTitle;
    for (const auto& [id, lines] : textsByControl (file ("user.svg"), userTitle))
        EXPECT_FALSE (lines.joinIntoString ("\n").contains ("User Defined: ")) << id;
}
