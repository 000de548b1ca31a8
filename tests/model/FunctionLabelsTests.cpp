/*
 * Checks the texts offered for a control's value: the name tables by message type, and the value
 * lists whose length and wording depend on the mode and the kind of control. The program and pitch
 * tables are filled at run time, so fillWritableTables must run before they are read.
 */
#include "model/FunctionLabels.h"
#include <gtest/gtest.h>

using namespace FunctionLabels;

TEST (FunctionLabels, noteAndControllerNamesAtTheirEntries)
{
    struct Case
    {
        int type, n;
        const char* name;
    };
    // The type is the high nibble of the MIDI status byte: 9 for notes, 11 for controllers. Note
    // 60 is C(4) because 60 / 12 - 1 = 4. The leading space of a natural note is part of the text
    // and must match.
    const Case cases[] = {
        { 9, 0, " C(-1)" },
        { 9, 1, "C#(-1)" },
        { 9, 60, " C(4)" },
        { 9, 127, " G(9)" },
        { 9, 70, "A#(4)" },
        { 11, 0, "Bank MSB*(GS)" },
        { 11, 3, "--" },
        { 11, 64, "Hold Pedal #1*(GM)" },
        { 11, 121, "Reset All Contorllers(GM)" },
        { 11, 127, "Poly Mode On" },
        { 11, 102, "--" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ (valueNameTable (c.type)[c.n], c.name) << c.type << "/" << c.n;
}

TEST (FunctionLabels, programAndPitchNamesAreDashesAfterStartUp)
{
    fillWritableTables();
    for (int n : { 0, 64, 127 })
    {
        EXPECT_STREQ (valueNameTable (12)[n], "--");
        EXPECT_STREQ (valueNameTable (14)[n], "--");
    }
}

TEST (FunctionLabels, valueListsPerModeAndKind)
{
    EXPECT_EQ (valueListCount (1, button), 128);
    EXPECT_EQ (valueListCount (1, fader), 128);
    EXPECT_EQ (valueListCount (proToolsMode, button), 50);
    EXPECT_EQ (valueListCount (proToolsMode, jogWheel), 0);
    EXPECT_EQ (valueListCount (proToolsMode, fader), 0);

    // Pro Tools has 50 button entries, so 49 is the last; asking for the position of 50 below
    // gives -1, as does a kind whose list is empty.
    EXPECT_EQ (valueListName (proToolsMode, button, 49, 9), "SEL.7");
    EXPECT_EQ (valueListName (proToolsMode, button, 0, 9), "Vol.1");
    EXPECT_EQ (valueListName (1, button, 60, 9), " C(4)");
    EXPECT_EQ (valueListName (1, button, 7, 11), "Volume*(GM)");
    EXPECT_EQ (valueListName (1, pedalAndWheel, 7, 11), "");

    EXPECT_EQ (valueListPosition (1, button, 91), 91);
    EXPECT_EQ (valueListPosition (proToolsMode, button, 49), 49);
    EXPECT_EQ (valueListPosition (proToolsMode, button, 50), -1);
    EXPECT_EQ (valueListPosition (proToolsMode, fader, 0), -1);
}
