// A new file made locked: what lets two commands started at once into one new file tell which
// of them has it.
#include "base/ScratchFolder.h"
#include "platform/Files.h"
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

TEST (CreateLockedFile, aNewFileIsLockedWhenItsNameShowsItAndATakenNameIsRefused)
{
    ScratchFolder scratch ("veltro-locked");
    const auto path = scratch.at ("new.jsonl").getFullPathName();
    const int fd = Platform::createLockedFile (path.toRawUTF8(), 0666);
    ASSERT_GE (fd, 0);
    // Whoever opens it by its name finds it locked.
    const int other = Platform::openFile (path.toRawUTF8(), Platform::readWrite);
    ASSERT_GE (other, 0);
    EXPECT_EQ (Platform::lockFile (other), Platform::Lock::heldByAnother);
    Platform::closeFile (other);
    // Nothing made beside it.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    errno = 0;
    EXPECT_EQ (Platform::createLockedFile (path.toRawUTF8(), 0666), -1);
    EXPECT_EQ (errno, EEXIST);
    Platform::closeFile (fd);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (CreateLockedFile, theUmaskAppliesAndALinkToNoFileIsATakenName)
{
    ScratchFolder scratch ("veltro-locked");
    const int fd = Platform::createLockedFile (scratch.at ("new.jsonl").getFullPathName().toRawUTF8(), 0666);
    ASSERT_GE (fd, 0);
    EXPECT_EQ (modeOf (scratch.at ("new.jsonl")) & 0777, (int) (0666 & ~Platform::currentUmask()));
    Platform::closeFile (fd);

    // The file would be made wherever the link points: the name is taken, and nothing is made.
    ASSERT_EQ (::symlink ("nowhere", scratch.at ("dangling.jsonl").getFullPathName().toRawUTF8()), 0);
    errno = 0;
    EXPECT_EQ (Platform::createLockedFile (scratch.at ("dangling.jsonl").getFullPathName().toRawUTF8(), 0666), -1);
    EXPECT_EQ (errno, EEXIST);
    EXPECT_FALSE (scratch.at ("nowhere").exists());
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}
