#pragma once

#include "CardDrawing.h"

// The card written out: as SVG, its texts kept as text, or as PNG at 300 dots an inch.
namespace Card
{
inline constexpr int dotsPerInch = 300;
// What an earlier card starts with, which a new one may replace: the SVG's comment, the
// PNG's text chunk.
inline constexpr const char* marker = "Tevrak X Veltro card";

juce::MemoryBlock svg (const Drawing& drawing);
juce::MemoryBlock png (const Drawing& drawing);

// Whether the file names a card this program writes: ".svg" or ".png", in any case.
bool isCardFile (const juce::File& file);

// Whether an existing file may be replaced by a card: only an earlier card (one that starts
// as a card of ours does); a file that does not exist may always be written.
bool mayReplace (const juce::File& file);

// What a write does with a file that exists: replaces it only when it is an earlier card (the
// command line), or replaces it (the editor, whose user was asked).
enum class Existing
{
    onlyAnEarlierCard,
    replace
};

// The drawing written to the file as its extension asks, atomically; an existing file the
// rule does not let go is refused and left as it was.
juce::Result write (const Drawing& drawing, const juce::File& file, Existing existing = Existing::onlyAnEarlierCard);
} // namespace Card
