#pragma once

#include "base/SafeXml.h"
#include <gtest/gtest.h>
#include <map>

// A card written as SVG, read back through the safe XML reader: the texts of each control, in
// the order the card shows them, and its second heading line (where it came from).
inline std::map<int, juce::StringArray> textsByControl (const juce::File& svg, juce::String& title)
{
    juce::MemoryBlock bytes;
    svg.loadFileAsData (bytes);
    SafeXml::Limits limits;
    limits.text = true;
    juce::String why;
    const auto root = SafeXml::parse (bytes, limits, &why);
    EXPECT_TRUE (root.isValid()) << why;
    std::map<int, juce::StringArray> texts;
    int headings = 0;
    for (const auto& child : root)
    {
        if (! child.hasType ("text"))
            continue;
        if (child.hasProperty ("data-control"))
            texts[(int) child["data-control"].toString().getIntValue()].add (child["text"].toString());
        else if (headings++ == 1)
            title = child["text"].toString();
    }
    return texts;
}
