#pragma once

#include <juce_core/juce_core.h>

// What an image must be before it may reach a unit, beyond its size: not text. A README
// renamed to a firmware name, or a server's error page saved under one, would be written
// into the unit as if it were firmware.
namespace zelvor::FirmwareImage
{
// Fails with "NAME: text, not a firmware image (it begins "...")" for an image that is text
// (every byte a printable character, a tab or a line end, as UTF-8) or begins, after white
// space, as a web page or an XML document does; NAME as given.
juce::Result checkNotText (const juce::String& name, const juce::MemoryBlock& image);

// What a person compares with the maker's figures before the image is written.
struct Facts
{
    juce::String name; // as given: a path or a download's file name
    juce::int64 size = 0;
    juce::uint32 crc32 = 0;

    // "N bytes, CRC-32 XXXXXXXX"
    juce::String figures() const;
    // "NAME (N bytes, CRC-32 XXXXXXXX)", the name printable
    juce::String describe() const;
};

Facts factsOf (const juce::String& name, const juce::MemoryBlock& image);
} // namespace zelvor::FirmwareImage
