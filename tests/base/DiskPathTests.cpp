#include "base/DiskPath.h"
#include "ScratchFolder.h"
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// The layout a user's folders had: "sub" is a link one level up and down again, so "sub/.."
// on disk is "other", while by its spelling it is "dir".
struct LinkedFolders
{
    LinkedFolders()
    {
        scratch.at ("dir").createDirectory();
        scratch.at ("other/deep").createDirectory();
        EXPECT_EQ (::symlink ("../other/deep", path ("dir/sub")), 0);
        EXPECT_EQ (::symlink ("sub/../target.veltro", path ("dir/link.veltro")), 0);
        EXPECT_EQ (::symlink ("loop.veltro", path ("dir/loop.veltro")), 0);
        EXPECT_EQ (::symlink ("missing/x.veltro", path ("dir/nowhere.veltro")), 0);
    }

    const char* path (const char* name) { return (kept = scratch.at (name).getFullPathName()).toRawUTF8(); }
    // Real paths: the scratch folder may itself sit behind a link (/tmp on some systems).
    juce::String real (const char* name) const
    {
        juce::File f;
        EXPECT_TRUE (DiskPath::resolve (scratch.folder.getFullPathName(), f).wasOk());
        return f.getChildFile (name).getFullPathName();
    }

    ScratchFolder scratch { "veltro-diskpath" };
    juce::String kept;
};
} // namespace

TEST (DiskPath, followsEachLinkWhereItStandsAndTakesDotDotAfterIt)
{
    LinkedFolders f;
    struct Case
    {
        const char* name;
        const char* expected; // under the scratch folder; empty: refused
        const char* why;
    };
    const Case cases[] = {
        { "dir/link.veltro", "other/target.veltro", "" },    // the link's ".." is taken after "sub"
        { "dir/sub/../new.veltro", "other/new.veltro", "" }, // a new file in a linked folder's parent
        { "dir/plain.veltro", "dir/plain.veltro", "" },      // no link: the path itself
        { "dir/sub", "other/deep", "" },                     // a link to a folder
        { "dir/loop.veltro", "", "Too many levels of symbolic links" },
        { "dir/nowhere.veltro", "", "No such file or directory" },
        { "dir/missing/x.veltro", "", "No such file or directory" },
    };
    for (const auto& c : cases)
    {
        juce::File resolved;
        const auto result = DiskPath::resolve (f.scratch.folder.getFullPathName() + "/" + c.name, resolved);
        if (*c.expected != 0)
        {
            ASSERT_TRUE (result.wasOk()) << c.name << ": " << result.getErrorMessage();
            EXPECT_EQ (resolved.getFullPathName(), f.real (c.expected)) << c.name;
        }
        else
        {
            EXPECT_EQ (result.getErrorMessage(), c.why) << c.name;
        }
    }
}

TEST (DiskPath, aNameGivenByAUserTakesDotDotAsTheSystemOpensIt)
{
    LinkedFolders f;
    const auto dir = f.scratch.at ("dir");
    EXPECT_EQ (DiskPath::fromUser (dir, "sub/../t.veltro").getFullPathName(), f.real ("other/t.veltro"));
    EXPECT_EQ (DiskPath::fromUser (dir, "plain.veltro"), dir.getChildFile ("plain.veltro"));
    EXPECT_EQ (
        DiskPath::fromUser (dir, f.scratch.at ("dir/sub").getFullPathName() + "/../a/b.veltro").getFullPathName(),
        f.real ("other/a/b.veltro"));
    // Names a shell would not expand are kept as they are.
    EXPECT_EQ (DiskPath::fromUser (dir, "~x.veltro"), dir.getChildFile ("./~x.veltro"));
    EXPECT_EQ (DiskPath::fromUser (dir, " a ").getFileName(), " a ");
    EXPECT_EQ (DiskPath::fromUser (dir, "..x/y").getFullPathName(), dir.getFullPathName() + "/..x/y");
}
