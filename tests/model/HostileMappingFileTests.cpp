/*
 * Feeds the mapping reader files that are broken, huge, deeply nested or merely odd. A refused
 * file must give one fixed error message and leave modes, image and selection as they were; a
 * well-formed but odd one must load by fixed rules. The first test compares a snapshot from
 * state() before and after each load, while the second looks at the bytes that reached the User
 * Defined table.
 */
#include "EngineFixture.h"
#include "model/MappingFile.h"

namespace
{
// The result is balanced and well-formed, so its depth is the only difficulty: a reader that
// recurses once per element could run out of stack.
juce::String nested (int depth)
{
    juce::MemoryOutputStream text;
    for (int i = 0; i < depth; ++i)
        text << "<map>";
    for (int i = 0; i < depth; ++i)
        text << "</map>";
    return text.toString();
}

// The entity "a" contains itself twice, so each expansion doubles the work and none of them ends.
juce::String entityBomb()
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE map [\n <!ENTITY a \"&a;&a;\">\n]>\n"
           "<map mode=\"Cubase\">&a;</map>";
}
} // namespace

class HostileMappingFileTest : public EngineFixture
{
protected:
    // Joins the whole modes tree with one image byte, the value of control 1, which the oversized
    // file below would set to 9.
    juce::String state() const
    {
        return engine->getModes().toXmlString() + juce::String (image().userDefinedTable()[0][2]);
    }
};

TEST_F (HostileMappingFileTest, brokenFilesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
    };
    // The first case creates nothing, so its path stays missing.
    const std::vector<Case> cases = {
        { "missing file", [] (const juce::File&) {} },
        { "empty file", [] (const juce::File& f) { f.create(); } },
        { "not XML", [] (const juce::File& f) { f.replaceWithText ("mode=User Defined\nchan=3\n"); } },
        { "binary junk",
          [] (const juce::File& f) {
              juce::MemoryBlock junk (4096);
              // The fixed seed gives the same bytes in each run, so a failure can be repeated.
              juce::Random random (42);
              for (size_t i = 0; i < junk.getSize(); ++i)
                  junk[i] = (char) random.nextInt (256);
              f.replaceWithData (junk.getData(), junk.getSize());
          } },
        { "50 MB file",
          [] (const juce::File& f) {
              // This file is well-formed and names a real mode, so its refusal cannot come from
              // the syntax. The stream is closed when the lambda returns, before the file is
              // loaded.
              juce::FileOutputStream out (f);
              out.writeText ("<map mode=\"User Defined\"><controls>", false, false, nullptr);
              const juce::String chunk = juce::String::repeatedString ("<control id=\"1\" value=\"9\"/>", 1000);
              while (out.getPosition() < 50 * 1024 * 1024)
                  out.writeText (chunk, false, false, nullptr);
              out.writeText ("</controls></map>", false, false, nullptr);
          } },
        { "100 000 nested elements", [] (const juce::File& f) { f.replaceWithText (nested (100000)); } },
        { "recursive entity", [] (const juce::File& f) { f.replaceWithText (entityBomb()); } },
        { "truncated",
          [] (const juce::File& f) { f.replaceWithText ("<map mode=\"User Defined\"><controls><control id=\"5\""); } },
        { "directory", [] (const juce::File& f) { f.createDirectory(); } },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        // A fresh name per case keeps one case's file from standing in the way of the next, such
        // as the directory.
        const auto f = file ("case" + juce::String (n++) + ".veltro");
        c.make (f);
        const auto before = state();

        EXPECT_EQ (engine->loadMapping (f).getErrorMessage(), "Could not load mapping data") << c.what;
        EXPECT_EQ (state(), before) << c.what;
        // Several of the files name User Defined, so a reader that selected the mode before it had
        // checked the whole file would show here.
        EXPECT_EQ (engine->getCurrentMode(), 1) << c.what;
    }
}

TEST_F (HostileMappingFileTest, oddButWellFormedMapsLoadAsUsual)
{
    // Duplicate ids: the first control with an id is the one read. Missing ids: that control
    // is read with its defaults.
    struct Case
    {
        const char* what;
        const char* controls;
        int expectedRecord0Value;
        int expectedRecord4Value;
    };
    // Ids must match as a whole: "5x" is not control 5, so record 4 gets 33 from the second
    // element and not 60. A control that is not found writes value 0, which also clears the 60
    // left in record 0 by the case before.
    const Case cases[] = {
        { "duplicate ids", "<control id=\"1\" value=\"60\"/><control id=\"1\" value=\"61\"/>", 60, 0 },
        { "no ids", "<control value=\"60\"/><control value=\"61\"/>", 0, 0 },
        { "id with junk", "<control id=\"5x\" value=\"60\"/><control id=\"5\" value=\"33\"/>", 0, 33 },
        { "no controls", "", 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto f = file ("odd.veltro");
        f.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map mode=\"User Defined\">"
                                         "<controls>")
                           + c.controls + "</controls></map>");

        ASSERT_TRUE (engine->loadMapping (f).wasOk()) << c.what;
        EXPECT_EQ (engine->getCurrentMode(), userDefinedMode) << c.what;
        EXPECT_EQ (image().userDefinedTable()[0][2], c.expectedRecord0Value) << c.what;
        EXPECT_EQ (image().userDefinedTable()[4][2], c.expectedRecord4Value) << c.what;
    }
}
