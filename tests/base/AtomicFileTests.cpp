/*
 * Checks on a real file system that AtomicFile::write puts whole new content in place while
 * keeping what surrounds a file: its mode, the symbolic links that lead to it and its other hard
 * links. The tests build their targets in a ScratchFolder, write through writeText and inspect the
 * result with POSIX calls, which show links, inodes and mode bits. Assertions guard the setup, so
 * a test stops there rather than judging a half-built case.
 */
#include "base/AtomicFile.h"
#include "ScratchFolder.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result writeText (const juce::File& file, const juce::String& text)
{
    return AtomicFile::write (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

ino_t inodeOf (const juce::File& file)
{
    struct stat info = {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_ino;
}

bool isLink (const juce::File& file)
{
    struct stat info = {};
    // lstat looks at the link itself, where stat would follow it and report the target; a missing
    // path counts as no link.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}
} // namespace

TEST (AtomicFile, replacesAFileWholeKeepingItsPermissionsAndLeavingNothingBehind)
{
    ScratchFolder scratch ("veltro-atomic");
    const auto file = scratch.at ("map.veltro");
    ASSERT_TRUE (writeText (file, "new").wasOk());
    EXPECT_EQ (file.loadFileAsString(), "new");

    // 0640 differs from 0600 and from the 0644 a common umask gives, so a mode that was not
    // carried over shows.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE (writeText (file, "second").wasOk());
    EXPECT_EQ (file.loadFileAsString(), "second");
    EXPECT_EQ (modeOf (file) & 07777, 0640);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "no temporary file is left";
}

TEST (AtomicFile, writesTheFileASymbolicLinkNamesAndKeepsTheLink)
{
    ScratchFolder scratch ("veltro-atomic");
    scratch.at ("real").createDirectory();
    const auto target = scratch.at ("real/map.veltro");
    ASSERT_TRUE (writeText (target, "old").wasOk());
    const auto link = scratch.at ("link.veltro");
    // The target is relative to the link's own folder, not to the working directory, so the writer
    // has to resolve it from there. chain adds a second hop: chain, link, real/map.
    ASSERT_EQ (::symlink ("real/map.veltro", link.getFullPathName().toRawUTF8()), 0);
    const auto chain = scratch.at ("chain.veltro");
    ASSERT_EQ (::symlink ("link.veltro", chain.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (writeText (chain, "new").wasOk());
    EXPECT_TRUE (isLink (link));
    EXPECT_TRUE (isLink (chain));
    EXPECT_EQ (target.loadFileAsString(), "new");

    // A link to a file not made yet makes it; one into a missing folder fails.
    const auto dangling = scratch.at ("dangling.veltro");
    ASSERT_EQ (::symlink ("real/later.veltro", dangling.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (writeText (dangling, "made").wasOk());
    EXPECT_EQ (scratch.at ("real/later.veltro").loadFileAsString(), "made");
    EXPECT_TRUE (isLink (dangling));

    const auto nowhere = scratch.at ("nowhere.veltro");
    ASSERT_EQ (::symlink ("missing/folder/map.veltro", nowhere.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (writeText (nowhere, "lost").failed());
}

TEST (AtomicFile, aFileWithSeveralHardLinksIsWrittenInPlaceForEveryName)
{
    ScratchFolder scratch ("veltro-atomic");
    const auto first = scratch.at ("a.veltro");
    const auto second = scratch.at ("b.veltro");
    ASSERT_TRUE (writeText (first, "a longer old content").wasOk());
    // Both names now share one inode. Renaming a new file over one name would leave the other with
    // the old text. The new text has 5 bytes against 20, so an old tail left behind would show
    // too.
    ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), second.getFullPathName().toRawUTF8()), 0);
    const auto inode = inodeOf (first);

    ASSERT_TRUE (writeText (second, "short").wasOk());
    EXPECT_EQ (first.loadFileAsString(), "short");
    EXPECT_EQ (second.loadFileAsString(), "short");
    EXPECT_EQ (inodeOf (first), inode);
    EXPECT_EQ (inodeOf (second), inode);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

TEST (AtomicFile, refusesWhatIsNotARegularWritableFile)
{
    ScratchFolder scratch ("veltro-atomic");
    const auto fifo = scratch.at ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto locked = scratch.at ("locked.veltro");
    ASSERT_TRUE (writeText (locked, "keep").wasOk());
    // The folder stays writable, so a rename would still succeed here; the refusal has to come
    // from the file's own mode.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);

    // The FIFO has no reader, and a plain blocking open for writing would hang on it.
    for (const auto& file : { fifo, scratch.folder, locked, scratch.at ("missing/map.veltro") })
        EXPECT_TRUE (writeText (file, "x").failed()) << file.getFullPathName();
    EXPECT_EQ (locked.loadFileAsString(), "keep");
}
