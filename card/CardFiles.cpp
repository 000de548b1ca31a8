#include "CardFiles.h"
#include "base/AtomicFile.h"
#include "base/BoundedFile.h"
#include <cstring>
#include <filesystem>
#include <limits>

namespace Card
{
namespace
{
bool isPng (const juce::File& file) { return file.hasFileExtension ("png"); }

// The bytes a card of ours starts with, as far as they tell it from anything else.
juce::MemoryBlock startOfCard (bool png)
{
    const auto drawn = png ? Card::png ({ 1.0f, 1.0f, {} }) : svg ({});
    const auto* bytes = static_cast<const char*> (drawn.getData());
    // A PNG's header holds its size: what follows the header, up to the mark, is the same in
    // every card; an SVG's first two lines.
    if (png)
    {
        constexpr size_t headerEnd = 8 + 4 + 4 + 13 + 4;
        const size_t end = headerEnd + (4 + 4 + 9 + 4) + (4 + 4 + 9 + std::strlen (marker));
        return juce::MemoryBlock (bytes + headerEnd, juce::jmin (end, drawn.getSize()) - headerEnd);
    }
    const auto svgText = drawn.toString();
    const auto lines = svgText.upToFirstOccurrenceOf ("-->", true, false);
    return juce::MemoryBlock (lines.toRawUTF8(), lines.getNumBytesAsUTF8());
}
} // namespace

bool isCardFile (const juce::File& file) { return file.hasFileExtension ("svg;png"); }

bool mayReplace (const juce::File& file)
{
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    const auto status = std::filesystem::status (path, error);
    if (! std::filesystem::exists (status)
        && ! std::filesystem::is_symlink (std::filesystem::symlink_status (path, error)))
        return true;
    if (! std::filesystem::is_regular_file (status))
        return false;

    const auto expected = startOfCard (isPng (file));
    const size_t offset = isPng (file) ? 8 + 4 + 4 + 13 + 4 : 0;
    juce::FileInputStream in (file);
    if (! in.openedOk() || ! in.setPosition ((juce::int64) offset))
        return false;
    juce::MemoryBlock found (expected.getSize());
    return in.read (found.getData(), (int) found.getSize()) == (int) found.getSize() && found == expected
           && (! isPng (file) || in.getTotalLength() > (juce::int64) (offset + expected.getSize()));
}

juce::Result write (const Drawing& drawing, const juce::File& file, Existing existing)
{
    if (! isCardFile (file))
        return juce::Result::fail (file.getFullPathName() + ": a card is written as .svg or .png");
    if (existing == Existing::onlyAnEarlierCard && ! mayReplace (file))
    {
        // A folder, a device or a file that cannot be read is said to be so as every reader says it.
        const auto why =
            file.exists() ? BoundedFile::whyNotRead (file, std::numeric_limits<juce::int64>::max()) : juce::String();
        return juce::Result::fail (file.getFullPathName() + ": "
                                   + (why.isNotEmpty() ? why
                                                       : "exists and is no card written earlier, which alone a card "
                                                         "replaces"));
    }
    const auto bytes = isPng (file) ? png (drawing) : svg (drawing);
    if (bytes.isEmpty())
        return juce::Result::fail (file.getFullPathName() + ": the picture could not be made");
    return AtomicFile::write (file, bytes.getData(), bytes.getSize());
}
} // namespace Card
