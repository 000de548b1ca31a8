#include "base/BoundedFile.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST (BoundedFile, readsRegularFilesUpToTheCapAndRefusesTheRestAtOnce)
{
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE (folder.createDirectory());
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
        juce::MemoryBlock contents ("left over", 9);
        EXPECT_EQ (BoundedFile::read (c.file, c.cap, contents), c.read) << c.what;
        if (c.read)
        {
            EXPECT_EQ (contents.getSize(), (size_t) c.file.getSize()) << c.what;
        }
        else
        {
            EXPECT_EQ (contents.getSize(), 0u) << c.what;
            EXPECT_EQ (BoundedFile::whyNotRead (c.file, c.cap), c.why) << c.what;
        }
    }
    EXPECT_EQ (BoundedFile::sizeText (1024 * 1024), "1 MiB");
    EXPECT_EQ (BoundedFile::sizeText (64 * 1024), "64 KiB");
    EXPECT_EQ (BoundedFile::sizeText (1000), "1000 bytes");
    folder.deleteRecursively();
}
