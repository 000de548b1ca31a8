// The note a later copy leaves, as the running copy reads it: a full path, in UTF-8, at most
// 4096 bytes; anything else names no file.

#include "app/InstanceActivation.h"
#include <gtest/gtest.h>

TEST (SecondStartNote, aNoteNamesItsFullPathOrNoFile)
{
    const juce::TemporaryFile note;
    const struct
    {
        const char* what;
        std::string bytes;
        juce::File expected;
    } cases[] = {
        { "a full path", "/home/me/pads.veltro", juce::File ("/home/me/pads.veltro") },
        { "a name ending in a space, with a line break", "/tmp/a\nb ", juce::File ("/tmp/a\nb ") },
        { "a relative path", "pads.veltro", {} },
        { "empty", "", {} },
        { "over 4096 bytes", "/" + std::string (4096, 'x'), {} },
        // Found by fuzzing: JUCE's path of these bytes never ended normalising its "//".
        { "not UTF-8", "/t\xff\xff\x01mp///tha\x01/x\xff\xff\x01mp/a", {} },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (note.getFile().replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (InstanceActivation::fileOfNote (note.getFile()), c.expected) << c.what;
    }
}
