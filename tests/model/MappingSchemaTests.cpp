/*
 * Checks the lookups that translate between stored names, numeric indices and the controller's
 * record positions. Expectations are written out by hand or computed in the test, and no state is
 * shared, so the tests can run in any order. The fallbacks are checked too: an unknown mode name
 * gives 1, an unknown kind name gives button and an unknown message type gives index 0.
 */
#include "model/ModeMap.h"
#include <gtest/gtest.h>

TEST (MappingSchema, modeNamesMapBothWaysAndUnknownNamesMeanCubase)
{
    struct Case
    {
        const char* name;
        int mode;
    };
    // Matching is exact: a different letter case, a leading space or a display name instead of the
    // stored name falls back to 1.
    const Case cases[] = {
        { "Nuendo", 0 },       { "Cubase", 1 },    { "Logic", 2 },           { "Samplitude", 3 },
        { "Ableton Live", 4 }, { "Pro Tools", 5 }, { "User Defined", 6 },    { "Reaper", 7 },
        { "Studio One", 8 },   { "Reason", 9 },    { "Bitwig", 10 },         { "", 1 },
        { "cubase", 1 },       { "PRO TOOLS", 1 }, { "Logic Pro (MCP)", 1 }, { " Reason", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dawModeFromName (c.name), c.mode) << c.name;
}

TEST (MappingSchema, displayNamesFollowTheModeOrderAndOutOfRangeIsEmpty)
{
    EXPECT_EQ (dawModeDisplayName (2), "Logic Pro (MCP)");
    EXPECT_EQ (dawModeDisplayName (5), "Pro Tools (HUI)");
    EXPECT_EQ (dawModeDisplayName (6), "User Defined (MCP)");
    EXPECT_EQ (dawModeDisplayName (10), "Bitwig (MCP)");
    EXPECT_EQ (dawModeName (-1), "");
    EXPECT_EQ (dawModeName (11), "");
    EXPECT_EQ (dawModeDisplayName (11), "");
}

TEST (MappingSchema, everyControlIdHasItsKindAndRecord)
{
    // Expected kinds and record positions as the controller lays out its tables.
    for (int id = 1; id <= 35; ++id)
    {
        ControlKind kind = button;
        int record = id - 1;
        if (id == 31)
            kind = piano;
        if (id >= 32)
            kind = pedalAndWheel, record = id - 32;
        if (id == 18)
            kind = jogWheel;
        if (id == 21)
            kind = fader;
        if (id == 22 || id == 23 || (id >= 26 && id <= 30))
            kind = noKind;
        // Comes last because it overrides id - 1. Id 23 is left out, so it has no kind yet keeps
        // record 22, while 31 is a piano with record 0 instead of 30.
        if (id == 22 || (id >= 26 && id <= 31))
            record = 0;

        EXPECT_EQ (kindOfControl (id), kind) << id;
        EXPECT_EQ (recordIndexOf (id), record) << id;
    }
    // Ids outside 1 to 35 give record 0, as ids 1 and 32 do, so the index alone does not show that
    // an id is valid.
    EXPECT_EQ (recordIndexOf (0), 0);
    EXPECT_EQ (recordIndexOf (36), 0);
    EXPECT_EQ (kindOfControl (36), noKind);
}

TEST (MappingSchema, kindNamesRoundTripAndAnythingElseIsAButton)
{
    // noKind cannot make the round trip: its name is empty, and an empty name reads back as
    // button.
    for (auto kind : { piano, pedalAndWheel, button, jogWheel, fader })
        EXPECT_EQ (kindFromName (kindName (kind)), kind);

    EXPECT_EQ (kindName (noKind), "");
    EXPECT_EQ (kindName (5), "");
    EXPECT_EQ (kindFromName (""), button);
    EXPECT_EQ (kindFromName ("Piano"), button);
    EXPECT_EQ (kindName (pedalAndWheel), "pedal-and-wheel");
    EXPECT_EQ (kindName (jogWheel), "jog-wheel");
}

TEST (MappingSchema, messageTypeNamesIndicesAndCodes)
{
    struct Case
    {
        const char* name;
        int index;
        int code;
    };
    const Case cases[] = { { "note", 0, 9 }, { "cc", 1, 11 }, { "program", 2, 12 }, { "pitch", 3, 14 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (typeIndexFromName (c.name), c.index);
        EXPECT_EQ (typeCodeFromIndex (c.index), c.code);
        EXPECT_EQ (typeName (c.code), c.name);
    }
    EXPECT_EQ (typeIndexFromName ("CC"), 0);
    EXPECT_EQ (typeIndexFromName (""), 0);
    EXPECT_EQ (typeName (10), "");
    EXPECT_EQ (typeName (0), "");
}
