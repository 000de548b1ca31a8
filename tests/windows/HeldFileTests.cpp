// What Windows has where the Linux tests use a FIFO or a file without write rights: a file
// another program holds open without sharing (an editor, a backup, a virus scanner does), a
// read-only file and a folder. Built into the Windows tests alone.

#include "EngineFixture.h"
#include "base/ScratchFolder.h"
#include "base/AtomicFile.h"
#include "base/BoundedFile.h"
#include <iostream>
#include <sstream>

#include <windows.h>

namespace
{
// The file held open, sharing nothing, while this lives.
struct HeldFile
{
    explicit HeldFile (const juce::File& file)
        : handle (CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle (handle);
    }
    HANDLE handle;
};

juce::Result writeText (const juce::File& file, const juce::String& text)
{
    return AtomicFile::write (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The names in a folder, to say what was left in it.
juce::String namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}

// Captures what goes to standard error while it lives.
struct ErrorCapture
{
    ErrorCapture() : old (std::cerr.rdbuf (text.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf (old); }
    std::ostringstream text;
    std::streambuf* old;
};
} // namespace

TEST (HeldFile, aWriteOverAHeldReadOnlyOrMissingPlaceIsRefusedAndLeavesNothingBeside)
{
    ScratchFolder scratch ("veltro-held");
    const auto held = scratch.at ("held.veltro");
    ASSERT_TRUE (writeText (held, "keep").wasOk());
    const auto readOnly = scratch.at ("read-only.veltro");
    ASSERT_TRUE (writeText (readOnly, "keep").wasOk());
    ASSERT_TRUE (readOnly.setReadOnly (true));

    HeldFile holder (held);
    ASSERT_NE (holder.handle, INVALID_HANDLE_VALUE);
    for (const auto& file : { held, readOnly, scratch.folder, scratch.at ("missing/map.veltro") })
    {
        const auto result = writeText (file, "x");
        EXPECT_TRUE (result.failed()) << file.getFullPathName();
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << file.getFullPathName();
    }
    EXPECT_EQ (namesIn (scratch.folder), "held.veltro, read-only.veltro") << "a temporary file was left beside";
    EXPECT_EQ (readOnly.loadFileAsString(), "keep");
    readOnly.setReadOnly (false);
}

TEST (HeldFile, aHeldFileIsRefusedAtOnceWithWhy)
{
    ScratchFolder scratch ("veltro-held");
    const auto held = scratch.at ("held.veltro");
    ASSERT_TRUE (held.replaceWithText ("0123456789"));
    HeldFile holder (held);
    ASSERT_NE (holder.handle, INVALID_HANDLE_VALUE);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::MemoryBlock contents ("left over", 9);
    EXPECT_FALSE (BoundedFile::read (held, 100, contents));
    EXPECT_EQ (contents.getSize(), 0u);
    EXPECT_TRUE (BoundedFile::whyNotRead (held, 100).isNotEmpty());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
}

class HeldSessionTest : public EngineFixture
{
};

TEST_F (HeldSessionTest, aHeldFileWhereTheSessionGoesDoesNotHoldUpTheQuitAndIsSaid)
{
    // The fixture's engine keeps its session here; its end, as the end of a run, writes it.
    const auto settings = sessionFile();
    settings.getParentDirectory().createDirectory();
    ASSERT_TRUE (settings.replaceWithText ("held"));
    HeldFile holder (settings);
    ASSERT_NE (holder.handle, INVALID_HANDLE_VALUE);

    ErrorCapture errors;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    owned.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    EXPECT_TRUE (juce::String (errors.text.str()).contains ("The session could not be kept")) << errors.text.str();
}
