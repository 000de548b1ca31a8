/*
 * Reads, writes and sets aside JUCE properties files. read loads the file under its byte cap and
 * hands it to parse, where parseEntries picks the format by the first four bytes: CPRP is
 * decompressed under a second cap and read as binary, PROP is read as binary directly, and
 * anything else goes to the XML reader. writeCompressed produces the CPRP form. A failed read or
 * parse leaves the values empty.
 */
#include "SettingsFile.h"
#include "AtomicFile.h"
#include "BoundedFile.h"
#include "SafeXml.h"
#include "Utf8.h"
#include <cstdio>
#include <cstring>
#include <iostream>

namespace SettingsFile
{
namespace
{
// The properties file's magic numbers, as JUCE writes them (little-endian ints).
constexpr const char* compressedMagic = "CPRP";
constexpr const char* binaryMagic = "PROP";

// Reads at most limit + 1 bytes from the stream, so that a small file that expands to gigabytes
// is caught early.
bool readCapped (juce::InputStream& in, juce::int64 limit, juce::MemoryBlock& out)
{
    // With false the block is written from its start; the stream trims it to the written size when
    // it is destroyed.
    juce::MemoryOutputStream sink (out, false);
    char buffer[16384];
    while (! in.isExhausted())
    {
        // Room for one byte over the limit tells "exactly full" from "too much". With a limit of
        // 65536, four full reads leave room for 1; if that byte arrives, the size is 65537 and the
        // copy fails. Room cannot reach 0, since the loop returns as soon as the limit is passed.
        const auto room = limit + 1 - (juce::int64) sink.getDataSize();
        const auto n = in.read (buffer, (int) juce::jmin ((juce::int64) sizeof (buffer), room));
        // Ends the copy without an error. Content cut short is noticed in parseBinary, when the
        // count promises more strings than are there.
        if (n <= 0)
            break;
        sink.write (buffer, (size_t) n);
        if ((juce::int64) sink.getDataSize() > limit)
            return false;
    }
    return true;
}

// The entries of a binary properties file: a count, then key and value as zero-ended UTF-8.
juce::Result parseBinary (const juce::MemoryBlock& content, const Limits& limits, juce::StringPairArray& values)
{
    const auto* bytes = static_cast<const char*> (content.getData());
    const auto size = content.getSize();
    if (size < 4)
        return juce::Result::fail ("cut short");
    // Read as a signed number, so a count with its top bit set turns negative and is refused with
    // the oversized ones.
    const auto count = (int) juce::ByteOrder::littleEndianInt (bytes);
    if (count < 0 || count > limits.maxValues)
        return juce::Result::fail ("too many entries");

    // Offset of the next unread byte, never beyond size. For one entry "a" = "b" it goes from 4 to
    // 6 to 8, each string taking its zero byte with it. At the end memchr searches 0 bytes and
    // finds nothing, which fails the read.
    size_t position = 4;
    auto nextString = [&] (juce::String& text) {
        const auto* start = bytes + position;
        const auto* end = static_cast<const char*> (std::memchr (start, 0, size - position));
        if (end == nullptr || ! isValidUtf8 (start, (size_t) (end - start)))
            return false;
        text = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end));
        position += (size_t) (end - start) + 1;
        return true;
    };
    for (int i = 0; i < count; ++i)
    {
        juce::String key, value;
        if (! nextString (key) || ! nextString (value))
            return juce::Result::fail ("cut short or not UTF-8");
        // An entry with an empty key is dropped only after its value has been read, so the next
        // key still starts in the right place. A repeated key keeps its last value.
        if (key.isNotEmpty())
            values.set (key, value);
    }
    return juce::Result::ok();
}

// The entries of an XML properties file: VALUE elements with a name and either a "val"
// attribute or one child element that is the value's XML.
juce::Result parseXml (const juce::MemoryBlock& content, const Limits& limits, juce::StringPairArray& values)
{
    // Parsed under SafeXml's default limits, not the ones passed in. An invalid tree has no type,
    // so malformed XML also ends as "not a properties file".
    const auto tree = SafeXml::parse (content);
    if (! tree.hasType ("PROPERTIES"))
        return juce::Result::fail ("not a properties file");
    // Counts every child, including those the loop then skips for their type or missing name.
    if (tree.getNumChildren() > limits.maxValues)
        return juce::Result::fail ("too many entries");
    for (const auto& entry : tree)
    {
        const auto name = entry["name"].toString();
        if (! entry.hasType ("VALUE") || name.isEmpty())
            continue;
        if (entry.getNumChildren() > 0)
        {
            // Only the first child is taken, and it is stored as one line of XML text without a
            // header.
            if (auto xml = entry.getChild (0).createXml())
                values.set (name, xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        }
        else
        {
            // A missing "val" gives an empty string, so the name is still entered.
            values.set (name, entry["val"].toString());
        }
    }
    return juce::Result::ok();
}
juce::Result parseEntries (const juce::MemoryBlock& bytes, const Limits& limits, juce::StringPairArray& values);
} // namespace

juce::Result read (const juce::File& file, const Limits& limits, juce::StringPairArray& values)
{
    values.clear();
    juce::MemoryBlock bytes;
    if (const auto read = BoundedFile::readOrWhy (file, limits.maxFileBytes, bytes); read.failed())
        return read;
    return parse (bytes, limits, values);
}

juce::Result parse (const juce::MemoryBlock& bytes, const Limits& limits, juce::StringPairArray& values)
{
    // A file that fails part way gives no entries, not the ones before the fault.
    auto result = parseEntries (bytes, limits, values);
    if (result.failed())
        values.clear();
    return result;
}

namespace
{
juce::Result parseEntries (const juce::MemoryBlock& bytes, const Limits& limits, juce::StringPairArray& values)
{
    values.clear();
    const auto* start = static_cast<const char*> (bytes.getData());
    // The size is tested first so that memcmp stays inside a short block; input under four bytes
    // falls through to the XML reader.
    if (bytes.getSize() >= 4 && std::memcmp (start, compressedMagic, 4) == 0)
    {
        // With false the stream reads from bytes in place and keeps no copy.
        juce::MemoryInputStream packed (start + 4, bytes.getSize() - 4, false);
        juce::GZIPDecompressorInputStream unpacked (packed);
        juce::MemoryBlock content;
        if (! readCapped (unpacked, limits.maxContentBytes, content))
            return juce::Result::fail (BoundedFile::tooLarge (limits.maxContentBytes) + " once decompressed");
        return parseBinary (content, limits, values);
    }
    if (bytes.getSize() >= 4 && std::memcmp (start, binaryMagic, 4) == 0)
    {
        juce::MemoryBlock content (start + 4, bytes.getSize() - 4);
        if ((juce::int64) content.getSize() > limits.maxContentBytes)
            return juce::Result::fail (BoundedFile::tooLarge (limits.maxContentBytes));
        return parseBinary (content, limits, values);
    }
    return parseXml (bytes, limits, values);
}
} // namespace

juce::Result writeCompressed (const juce::File& file, const juce::StringPairArray& values, int newFileMode)
{
    juce::MemoryBlock bytes;
    {
        // The inner scope matters: zipped is destroyed first and flushes the end of the compressed
        // data into out, then out trims bytes. Only after that is the block complete.
        juce::MemoryOutputStream out (bytes, false);
        out.write (compressedMagic, 4);
        juce::GZIPCompressorOutputStream zipped (out, 9);
        // The layout parseBinary expects: writeInt is little-endian and writeString ends each
        // string with a zero byte. The magic before it stays uncompressed.
        zipped.writeInt (values.size());
        for (int i = 0; i < values.size(); ++i)
        {
            zipped.writeString (values.getAllKeys()[i]);
            zipped.writeString (values.getAllValues()[i]);
        }
    }
    if (! file.getParentDirectory().isDirectory() && file.getParentDirectory().createDirectory().failed())
        return juce::Result::fail (file.getParentDirectory().getFullPathName() + ": cannot create the folder");
    return AtomicFile::write (file, bytes.getData(), bytes.getSize(), newFileMode);
}

juce::File setAside (const juce::File& file, const juce::String& why)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    auto aside = file.getSiblingFile (file.getFileName() + ".bad-" + stamp);
    // The stamp only resolves seconds, so a second file in the same second gets "-2". Links are
    // tested separately because exists() follows them and misses a dangling one, which a POSIX
    // rename would replace.
    for (int n = 2; aside.exists() || aside.isSymbolicLink(); ++n)
        aside = file.getSiblingFile (file.getFileName() + ".bad-" + stamp + "-" + juce::String (n));

    const bool moved = std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0;
    std::cerr << file.getFullPathName() << ": " << why << "; "
              << (moved ? "kept as " + aside.getFullPathName() + "; " : juce::String())
              << "going on with the defaults.\n";
    // When the rename fails the file is still in its old place, and that path is returned.
    return moved ? aside : file;
}
} // namespace SettingsFile
