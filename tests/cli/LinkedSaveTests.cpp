// Every writer of a file the user names follows its links on disk: a save through a link whose
// target is spelt with ".." behind another link writes the file the system opens.

#include "cli/CliRun.h"
#include "editor/EditorFixture.h"
#include "model/Session.h"
#include <unistd.h>

namespace
{
// Sets up links whose targets mean one file by their spelling and another on disk, then saves
// through them from a script, the editor's panel, the session and the engine. dir/sub leads to
// other/deep, so sub/../target.veltro, followed from dir, is other/target.veltro, while striking
// out "sub/.." as text gives dir/target.veltro. The two files start with different texts, which
// shows afterwards which one a save reached.
class LinkedSaveTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        file ("dir").createDirectory();
        file ("other/deep").createDirectory();
        ASSERT_EQ (::symlink ("../other/deep", at ("dir/sub")), 0);
        ASSERT_EQ (::symlink ("sub/../target.veltro", at ("dir/link.veltro")), 0);
        ASSERT_EQ (::symlink ("sub/../Tevx.conf", at ("dir/Tevx.conf")), 0);
        ASSERT_TRUE (file ("dir/target.veltro").replaceWithText ("by its spelling"));
        ASSERT_TRUE (file ("other/target.veltro").replaceWithText ("on disk"));
    }

    // The pointer is into kept, so it holds only until the next call: use it at once, and not
    // twice in one expression.
    const char* at (const char* name) { return (kept = file (name).getFullPathName()).toRawUTF8(); }

    // The link still stands, the file it names has the new content, the one its spelling names
    // is untouched.
    void expectWrittenThroughTheLink (const char* link, const char* target, const char* spelt)
    {
        // A save that renamed a new file over the link would leave a plain file here, so the link
        // is checked as well as the content.
        EXPECT_TRUE (file (link).isSymbolicLink()) << link;
        EXPECT_TRUE (file (target).loadFileAsString().startsWith ("<?xml")) << target;
        EXPECT_EQ (file (spelt).loadFileAsString(), "by its spelling");
    }

    juce::String kept;
};
} // namespace

TEST_F (LinkedSaveTest, aScriptsSaveWritesTheFileTheLinkNamesOnDisk)
{
    const auto whole =
        runCli ({ "script", "-e", "(save \"" + file ("dir/link.veltro").getFullPathName() + "\" 'replace)" }, folder);
    ASSERT_EQ (whole.exitCode, 0) << whole.err;
    expectWrittenThroughTheLink ("dir/link.veltro", "other/target.veltro", "dir/target.veltro");
}

TEST_F (LinkedSaveTest, theEditorsSaveWritesTheFileTheLinkNamesOnDisk)
{
    panel->saveMappingFile (file ("dir/link.veltro"));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    expectWrittenThroughTheLink ("dir/link.veltro", "other/target.veltro", "dir/target.veltro");
}

TEST_F (LinkedSaveTest, theSessionIsWrittenWhereItsLinkNamesOnDisk)
{
    // Nothing exists yet at other/Tevx.conf, so the link dangles and the save has to create the
    // file at its far end.
    ASSERT_TRUE (Session::save (file ("dir/Tevx.conf"), { engine->getModes(), image().getContents(), {} }).wasOk());
    EXPECT_TRUE (file ("dir/Tevx.conf").isSymbolicLink());
    EXPECT_TRUE (file ("other/Tevx.conf").existsAsFile());
    Session::State state;
    EXPECT_TRUE (Session::load (file ("dir/Tevx.conf"), state).wasOk());
}

TEST_F (LinkedSaveTest, aLinkThatCannotBeFollowedIsRefusedWithWhy)
{
    // There is no dir/gone, so the link's target lacks even a folder to be created in. The
    // expected message names the link the user gave, not the path behind it.
    ASSERT_EQ (::symlink ("gone/x.veltro", at ("dir/gone.veltro")), 0);
    juce::String why;
    EXPECT_TRUE (engine->saveMapping (file ("dir/gone.veltro"), &why).failed());
    EXPECT_EQ (why, file ("dir/gone.veltro").getFullPathName()
                        + ": cannot create a file in its folder (No such file or directory)");
}
