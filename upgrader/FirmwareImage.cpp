#include "FirmwareImage.h"
#include "base/Crc32.h"
#include "base/PrintableText.h"
#include "base/Utf8.h"

namespace zelvor::FirmwareImage
{
namespace
{
bool isLineEnd (juce::uint8 b) { return b == '\n' || b == '\r'; }
bool isControl (juce::uint8 b) { return b < 0x20 || b == 0x7F; }
bool isWhiteSpace (juce::uint8 b) { return b == ' ' || b == '\t' || isLineEnd (b) || b == '\f' || b == '\v'; }

// A control character other than a tab or a line end marks the image as binary at once: a
// firmware image is full of them, so a real one is told apart within its first bytes.
bool isText (const juce::uint8* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        const auto b = bytes[i];
        if (isControl (b) && b != '\t' && ! isLineEnd (b))
            return false;
        // C1 controls (U+0080 to U+009F) are no printable text either.
        if (b == 0xC2 && i + 1 < size && bytes[i + 1] >= 0x80 && bytes[i + 1] <= 0x9F)
            return false;
    }
    return isValidUtf8 (reinterpret_cast<const char*> (bytes), size);
}

// Where the content starts: after a UTF-8 byte order mark and white space.
size_t contentStart (const juce::uint8* bytes, size_t size)
{
    size_t at = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (at < size && isWhiteSpace (bytes[at]))
        ++at;
    return at;
}

bool beginsAsMarkup (const juce::uint8* bytes, size_t size)
{
    const auto start = contentStart (bytes, size);
    const auto opens = [&] (const char* opening) {
        for (size_t i = 0; opening[i] != 0; ++i)
            if (start + i >= size
                || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) bytes[start + i])
                       != (juce::juce_wchar) opening[i])
                return false;
        return true;
    };
    return opens ("<!doctype") || opens ("<html") || opens ("<?xml");
}

// The first line of the content, short and printable, to be quoted; a page followed by binary
// bytes is quoted up to them.
juce::String beginning (const juce::uint8* bytes, size_t size)
{
    constexpr size_t shown = 32;
    const auto start = contentStart (bytes, size);
    size_t end = start;
    while (end < size && end - start < shown && ! isControl (bytes[end]))
        ++end;
    const bool cut = end < size && ! isControl (bytes[end]);
    // Not inside a character: back to the start of the one cut.
    while (cut && end > start && (bytes[end] & 0xC0) == 0x80)
        --end;
    juce::String text;
    if (isValidUtf8 (reinterpret_cast<const char*> (bytes + start), end - start))
        text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + start), (int) (end - start));
    else
        for (size_t i = start; i < end; ++i)
            text += bytes[i] < 0x80 ? (juce::juce_wchar) bytes[i] : (juce::juce_wchar) '?';
    return printableText (text) + (cut ? "..." : "");
}
} // namespace

juce::Result checkNotText (const juce::String& name, const juce::MemoryBlock& image)
{
    const auto* bytes = static_cast<const juce::uint8*> (image.getData());
    const auto size = image.getSize();
    if (size == 0 || ! (beginsAsMarkup (bytes, size) || isText (bytes, size)))
        return juce::Result::ok();
    return juce::Result::fail (name + ": text, not a firmware image (it begins \"" + beginning (bytes, size) + "\")");
}

juce::String Facts::figures() const { return juce::String (size) + " bytes, CRC-32 " + Crc32::hex (crc32); }

juce::String Facts::describe() const { return printableText (name) + " (" + figures() + ")"; }

Facts factsOf (const juce::String& name, const juce::MemoryBlock& image)
{
    return { name, (juce::int64) image.getSize(), Crc32::of (image.getData(), image.getSize()) };
}
} // namespace zelvor::FirmwareImage
