#pragma once

#include <juce_core/juce_core.h>

// The text with everything that could act on a terminal or reorder a line written as an
// escape (\t, \n, \r, \uXXXX): C0 controls, ESC, DEL, C1 controls, the line and paragraph
// separators and the bidirectional overrides and isolates. Other text, non-Latin letters
// included, is kept as it is. For names that come from outside (ports, files, a server).
juce::String printableText (const juce::String& text);

// The same, line by line: a message's own line breaks stay, anything else is escaped.
juce::String printableLines (const juce::String& text);
