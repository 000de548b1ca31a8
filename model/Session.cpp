/*
 * Saves and restores the editor's whole state as named text values: the modes as XML, the device
 * image as hex digits, a version, the keyboard model and the last folder. Saving writes them
 * through the compressed settings file. Both load and parse read them back under the same limits
 * and hand them to fromValues, which checks each part before accepting it. The byte order in
 * imageBytes and imageFromBytes must stay identical, since the saved image carries no field names.
 */
#include "Session.h"
#include "MappingSchema.h"
#include "base/SafeXml.h"
#include "base/SettingsFile.h"

namespace Session
{
namespace
{
// Bumped when what a session holds changes; an unknown one starts afresh.
const juce::String sessionVersion { "1" };

// Every byte of the image, header, pedals and tables in that order.
constexpr size_t imageByteCount = sizeof (DeviceImage::Contents::keyboardHeader)
                                  + sizeof (DeviceImage::Contents::pedalRecords)
                                  + sizeof (DeviceImage::Contents::tables);

// Writes the raw bytes with nothing between them, so changing the order or size of a part makes
// saved sessions unreadable unless sessionVersion changes too.
juce::MemoryBlock imageBytes (const DeviceImage::Contents& image)
{
    juce::MemoryOutputStream out;
    out.write (image.keyboardHeader.data(), image.keyboardHeader.size());
    for (const auto& record : image.pedalRecords)
        out.write (record.data(), record.size());
    for (const auto& table : image.tables)
        for (const auto& record : table)
            out.write (record.data(), record.size());
    return out.getMemoryBlock();
}

bool imageFromBytes (const juce::MemoryBlock& bytes, DeviceImage::Contents& image)
{
    // The copies below do no bounds checks of their own; this exact size is what keeps them inside
    // the block.
    if (bytes.getSize() != imageByteCount)
        return false;
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    // The pointer is captured by reference, so each call continues where the last one stopped.
    auto take = [&b] (auto& array) {
        std::copy (b, b + array.size(), array.begin());
        b += array.size();
    };
    take (image.keyboardHeader);
    for (auto& record : image.pedalRecords)
        take (record);
    for (auto& table : image.tables)
        for (auto& record : table)
            take (record);
    return true;
}

// The eleven maps, each once, in any order, and nothing else.
bool holdsEveryMode (const juce::ValueTree& modes)
{
    // Exactly eleven children with no mode seen twice means that none is missing, so no separate
    // search for gaps is needed.
    if (! modes.hasType (MapIds::modes) || modes.getNumChildren() != numDawModes)
        return false;
    std::array<bool, numDawModes> seen {};
    for (const auto& map : modes)
    {
        const auto name = map[MapIds::mode].toString();
        const int index = dawModeFromName (name);
        // Turning the index back into a name refuses text that the lookup merely mapped to some
        // mode, and the seen flag refuses a second map for the same one.
        if (! map.hasType (MapIds::map) || dawModeName (index) != name || seen[(size_t) index])
            return false;
        seen[(size_t) index] = true;
    }
    return true;
}
} // namespace

juce::Result save (const juce::File& file, const State& state)
{
    auto xml = state.modes.createXml();
    if (xml == nullptr)
        return juce::Result::fail ("no modes to save");

    juce::StringPairArray values;
    values.set ("modes", xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    const auto image = imageBytes (state.image);
    // A group size of 0 leaves out the spaces between bytes. The loader depends on this, as it
    // expects exactly two lowercase digits per byte.
    values.set ("image", juce::String::toHexString (image.getData(), (int) image.getSize(), 0));
    values.set ("session", sessionVersion);
    const int model = keyboardModelIndexOfProduct (state.choices.productId);
    // The model's number is stored, not its product id. An id that is not in the table gives a
    // negative index, which is raised to 0 and saved as the first model.
    values.set ("model", juce::String (keyboardModels[(size_t) juce::jmax (0, model)].number));
    values.set ("folder", state.choices.folder.getFullPathName());
    return SettingsFile::writeCompressed (file, values);
}

namespace
{
SettingsFile::Limits sessionLimits()
{
    // The two limits bound different things: the file as stored, which is compressed, and the
    // content it expands to.
    SettingsFile::Limits limits;
    limits.maxFileBytes = maxFileBytes;
    limits.maxContentBytes = maxContentBytes;
    return limits;
}

juce::Result fromValues (const juce::StringPairArray& values, State& state);
} // namespace

juce::Result load (const juce::File& file, State& state)
{
    juce::StringPairArray values;
    if (auto read = SettingsFile::read (file, sessionLimits(), values); read.failed())
        return read;
    return fromValues (values, state);
}

// Applies the same limits and checks as load to bytes already in memory.
juce::Result parse (const juce::MemoryBlock& bytes, State& state)
{
    juce::StringPairArray values;
    if (auto parsed = SettingsFile::parse (bytes, sessionLimits(), values); parsed.failed())
        return parsed;
    return fromValues (values, state);
}

namespace
{
juce::Result fromValues (const juce::StringPairArray& values, State& state)
{
    // A missing key reads as empty text, so a settings file that holds no session also stops here.
    if (values["session"] != sessionVersion)
        return juce::Result::fail ("not a session of this version");

    // Each map may be as large as a mapping file the editor loads.
    SafeXml::Limits xmlLimits;
    xmlLimits.bytes = maxContentBytes;
    // Eleven full maps and the modes element around them need 11 times maxElements plus 1; adding
    // one per map covers that.
    xmlLimits.elements = (SafeXml::maxElements + 1) * numDawModes;
    // Held in a local because the parser is given a bare pointer. The size is in UTF-8 bytes, not
    // characters.
    const auto text = values["modes"].toStdString();
    auto modes = SafeXml::parse (text.data(), text.size(), xmlLimits);
    if (! holdsEveryMode (modes))
        return juce::Result::fail ("the modes are not the eleven maps");

    const auto hex = values["image"];
    juce::MemoryBlock bytes;
    bytes.loadFromHexString (hex);
    // loadFromHexString skips characters that are not hex digits, so damaged text could still
    // yield bytes. The length and alphabet are therefore checked on the text itself, and
    // imageFromBytes runs only when both pass.
    if (hex.length() != (int) imageByteCount * 2 || ! hex.containsOnly ("0123456789abcdef")
        || ! imageFromBytes (bytes, state.image))
        return juce::Result::fail ("the device image is not whole");

    // Kept since the model and the folder were: an older session has neither.
    Choices choices;
    if (values.containsKey ("model"))
    {
        const auto model = values["model"];
        const int index = keyboardModelIndexOfNumber (model.getIntValue());
        // Number parsing ignores trailing text, so "61x" would read as 61. Comparing with the
        // number written out again accepts only the exact form that save produces.
        if (index < 0 || model != juce::String (model.getIntValue()))
            return juce::Result::fail ("the model is not one of " + juce::String (keyboardModelNumbers (", ", " or ")));
        choices.productId = keyboardModels[(size_t) index].productId;
    }
    if (const auto folder = values["folder"]; folder.isNotEmpty())
    {
        // juce::File expects a full path, and a relative one would depend on the current
        // directory. Whether the folder still exists is not checked here.
        if (! juce::File::isAbsolutePath (folder))
            return juce::Result::fail ("the folder of the last file is not a full path");
        choices.folder = juce::File (folder);
    }

    // The modes and choices are handed over only after the model and folder have passed too; a
    // session without those two keeps the defaults in Choices.
    state.modes = modes;
    state.choices = choices;
    return juce::Result::ok();
}
} // namespace
} // namespace Session
