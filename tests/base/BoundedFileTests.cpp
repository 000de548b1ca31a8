/*
 * Checks BoundedFile against real paths on disk. Each path goes with a cap through read,
 * whyNotRead and readOrWhy, which must agree on whether the file is taken and, for a refusal, on
 * its one reason. The second test pins how a cap is worded in such a refusal. The first test
 * builds its files in a folder of its own and removes it at the end; mkfifo and /dev/zero tie it
 * to POSIX systems.
 */
#include "base/BoundedFile.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST (BoundedFile, readsRegularFilesUpToTheCapAndRefusesTheRestAtOnce)
{
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
    // Opening a FIFO to read normally waits until something opens it to write, so a reader that
    // did so would hang here and not merely fail.
    const auto fifo = folder.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    folder.getChildFile ("ten").replaceWithText ("0123456789");
    folder.getChildFile ("empty").create();

    struct Case
    {
        const char* what;
        juce::File file;
        juce::int64 cap;
        bool read;
        const char* why; // what a refusal says
    };
    // The cap is the largest size still read: ten bytes pass at 11 and at 10 and are refused at 9.
    const Case cases[] = {
        { "under the cap", folder.getChildFile ("ten"), 11, true, "" },
        { "at the cap", folder.getChildFile ("ten"), 10, true, "" },
        { "over the cap", folder.getChildFile ("ten"), 9, false, "over 9 bytes" },
        { "empty", folder.getChildFile ("empty"), 10, true, "" },
        { "missing", folder.getChildFile ("missing"), 10, false, "no such file" },
        { "a folder", folder, 10, false, "a folder, not a file" },
        { "a FIFO with no writer", fifo, 10, false, "not a regular file" },
        { "an endless device", juce::File ("/dev/zero"), 10, false, "not a regular file" },
        { "under a missing folder", folder.getChildFile ("missing/x"), 10, false, "no such file" },
        { "under a file", folder.getChildFile ("ten/x"), 10, false, "cannot be read (Not a directory)" },
    };
    for (const auto& c : cases)
    {
        // Starts with nine bytes so that a refusal is seen to empty the block; in an empty one the
        // size check below would prove nothing.
        juce::MemoryBlock contents ("left over", 9);
        EXPECT_EQ (BoundedFile::read (c.file, c.cap, contents), c.read) << c.what;
        // A file read has no reason against it; a refusal says its one reason, the same both ways.
        EXPECT_EQ (BoundedFile::whyNotRead (c.file, c.cap), c.why) << c.what;
        const auto result = BoundedFile::readOrWhy (c.file, c.cap, contents);
        EXPECT_EQ (result.wasOk(), c.read) << c.what;
        EXPECT_EQ (result.getErrorMessage(), c.why) << c.what;
        if (c.read)
            EXPECT_EQ (contents.getSize(), (size_t) c.file.getSize()) << c.what;
        else
            EXPECT_EQ (contents.getSize(), 0u) << c.what;
    }
    EXPECT_EQ (BoundedFile::sizeText (1024 * 1024), "1 MiB");
    EXPECT_EQ (BoundedFile::sizeText (64 * 1024), "64 KiB");
    EXPECT_EQ (BoundedFile::sizeText (1000), "1000 bytes");
    folder.deleteRecursively();
}

// Every reader names its cap by the first size it refuses where that is a round one: the mapping
// file's 1 MiB, the settings' 64 KiB, the firmware image's 2 MiB less a byte.
TEST (BoundedFile, namesACapByItsRoundSize)
{
    // Where the cap is not round but one more is, that size is named: 1023 + 1 is 1 KiB, while 9 +
    // 1 is no round size.
    const std::pair<juce::int64, const char*> cases[] = {
        { 1024 * 1024, "over 1 MiB" },       { 64 * 1024, "over 64 KiB" }, { 2 * 1024 * 1024 - 1, "2 MiB or larger" },
        { 1023, "1 KiB or larger" },         { 9, "over 9 bytes" },        { 1000, "over 1000 bytes" },
        { 16 * 1024 * 1024, "over 16 MiB" },
    };
    for (const auto& [cap, text] : cases)
        EXPECT_EQ (BoundedFile::tooLarge (cap), text) << cap;
}
