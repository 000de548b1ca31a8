/*
 * Turns mapping files into checked trees and trees into file text, and carries settings both ways
 * between a map and the device image. A load passes through a size-limited read, the XML parser
 * and a root check. The copy functions then take settings from the map into the image's keyboard
 * header, pedal records and User Defined table, checking numbers against their ranges before they
 * become bytes. In the other direction, showClockwiseAsHeld edits the map it is given and belongs
 * after copyUserDefinedSettings, while withSharedSettings works on a copy meant for saving.
 */
#include "MappingFile.h"
#include "base/PrintableText.h"
#include "base/SafeXml.h"
#include "base/BoundedFile.h"
#include "base/AtomicFile.h"
#include "FactoryDefaults.h"

namespace MappingFile
{
juce::ValueTree readDocument (const juce::File& file, juce::String* reason)
{
    juce::String ignored;
    // Callers may pass no REASON; the text then goes to the local string, so the code below needs
    // no null checks.
    auto& why = reason != nullptr ? *reason : ignored;
    juce::MemoryBlock bytes;
    if (! BoundedFile::read (file, SafeXml::maxBytes, bytes))
    {
        // The order matters: a missing file or a folder would otherwise fall through to a later,
        // vaguer answer. The size is compared with the same limit the read was given, so an
        // oversized file is told apart from an unreadable one.
        why = ! file.exists()                      ? "no such file"
              : file.isDirectory()                 ? "a folder, not a file"
              : file.getSize() > SafeXml::maxBytes ? "over " + juce::File::descriptionOfSizeInBytes (SafeXml::maxBytes)
                                                   : juce::String ("not a plain file, or cannot be read");
        return {};
    }
    return SafeXml::parse (bytes, {}, &why);
}

// An invalid document leaves REASON untouched, so the cause readDocument has already put there
// survives. Only a readable document with another root, such as a modes tree offered as a mapping,
// gets the new text.
juce::ValueTree withRoot (const juce::ValueTree& document, const juce::Identifier& root, const char* what,
                          juce::String* reason)
{
    if (document.hasType (root))
        return document;
    if (document.isValid() && reason != nullptr)
        *reason = juce::String ("not a ") + what + ": the root element is <" + document.getType().toString()
                  + ">, not <" + root.toString() + ">";
    return {};
}

juce::ValueTree readMapTree (const juce::File& file, juce::String* reason)
{
    return withRoot (readDocument (file, reason), MapIds::map, "mapping", reason);
}

juce::String loadFailure (const juce::File& file, const juce::String& fallback)
{
    // The file may have changed since the load that failed. If this read succeeds, the reason
    // stays empty and the fallback is shown instead.
    juce::String reason;
    (void) readMapTree (file, &reason);
    return printableText (file.getFullPathName()) + ": " + (reason.isNotEmpty() ? reason : fallback);
}

juce::File withDefaultExtension (const juce::File& chosen)
{
    // "song" becomes "song.veltro" and "song.xml" stays. "take.2" also stays, because whatever
    // follows the last dot counts as an extension.
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension ("veltro") : chosen;
}

juce::String toFileText (const juce::ValueTree& map)
{
    auto xml = map.createXml();
    if (xml == nullptr)
        return {};

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    // The declared encoding has to match the UTF-8 bytes that writeTextReplacing puts on disk, so
    // the two must change together.
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->toString (format);
}

juce::Result writeTextReplacing (const juce::File& file, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero, which must not end up in the file. The pointer
    // belongs to TEXT and is good only while that string lives.
    return AtomicFile::write (file, utf8.getAddress(), utf8.sizeInBytes() - 1);
}

namespace
{
// A number as JUCE's integer conversion reads it (leading blanks skipped, trailing text
// ignored); whether the controller can hold it is for the range rule to say.
std::optional<int> readInt (const juce::var& v)
{
    // "12abc" gives 12 and text without digits gives 0, so a channel of "abc" is later refused by
    // its range of 1 to 16. A missing property is a void var, matches neither test and gives no
    // value.
    if (v.isString())
        return v.toString().getIntValue();
    if (v.isInt() || v.isInt64() || v.isBool() || v.isDouble())
        return (int) v;
    return {};
}

// Missing reads as the fallback; present but malformed reads as "no value".
std::optional<int> readIntOr (const juce::ValueTree& control, const juce::Identifier& name, int fallback)
{
    return control.hasProperty (name) ? readInt (control[name]) : std::optional<int> (fallback);
}

// No value fails every range, so callers can dereference after this one test.
bool inRange (const std::optional<int>& v, int low, int high) { return v.has_value() && *v >= low && *v <= high; }

// Missing or not a type name: a note.
int typeCodeOf (const juce::ValueTree& control)
{
    return typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString()));
}

void writeRecord (ControlRecord& record, int typeCode, std::optional<int> channel, std::optional<int> value)
{
    // The status byte's type always follows byte 0; a channel or value the controller cannot
    // hold keeps the one it had.
    writeRecordType (record, typeCode);
    // Channel and value are judged separately: with channel 17 and value 64, the type and the
    // value are written and the old channel stays.
    if (inRange (channel, 1, 16))
        writeRecordChannel (record, *channel);
    if (inRange (value, 0, 127))
        writeRecordValue (record, *value);
}
} // namespace

// Works on controls 31 to 35. The keyboard's settings go into the header (channel in byte 0,
// octave in 1, transposition in 2, curve in 3), and the others each go into their own pedal
// record.
void copySharedSettings (const ModeMap& map, DeviceImage& image)
{
    for (int controlId = ControlId::keyboard; controlId <= ControlId::modulationWheel; ++controlId)
    {
        // A file that says nothing of a control leaves it as the controller has it.
        const auto control = map.getControlById (controlId);
        if (! control.isValid())
            continue;
        // Leaving out the channel is not the same as leaving out the control: a control that is
        // present without one is set to channel 1.
        const auto channel = readIntOr (control, MapIds::chan, 1);

        if (isKeyboard (controlId))
        {
            // A file leaves out what the keyboard has as it left the factory.
            auto& header = image.keyboardHeader;
            const auto& factory = FactoryDefaults::keyboardHeader;
            // A file without a curve brings in factory[3], while a file with curve 9 fails the
            // range and leaves header[3] as it was. Octave and transposition follow the same
            // pattern with 4 to 16.
            if (const auto curve = readIntOr (control, MapIds::curve, factory[3]); inRange (curve, 0, 6))
                header[3] = (juce::uint8) *curve;
            if (inRange (channel, 1, 16))
                writeChannelNibble (header[0], *channel);
            if (const auto octave = readIntOr (control, MapIds::octave, factory[1]); inRange (octave, 4, 16))
                header[1] = (juce::uint8) *octave;
            if (const auto shift = readIntOr (control, MapIds::transposition, factory[2]); inRange (shift, 4, 16))
                header[2] = (juce::uint8) *shift;
            continue;
        }

        auto& pedal = image.pedalRecords[(size_t) recordIndexOf (controlId)];
        writeRecord (pedal, typeCodeOf (control), channel, readIntOr (control, MapIds::value, 0));
        // Read without a fallback, unlike the value above: a file that does not mention sustain
        // keeps the bytes the pedal record already has.
        if (const auto sustain = readInt (control[MapIds::sustain]);
            controlId == ControlId::sustainPedal && inRange (sustain, 0, 1))
            writeSustainBytes (pedal, *sustain);
    }
}

void copyUserDefinedSettings (const ModeMap& map, DeviceImage& image)
{
    for (int controlId = 1; controlId <= numControls; ++controlId)
    {
        // No user can edit these: 22 and 26..30 have no record of their own and would
        // overwrite control 1's, and 23 shows a value read from another record.
        if (kindOfControl (controlId) == noKind || isKeyboard (controlId) || isPedalOrWheel (controlId))
            continue;

        // There is no validity check here, unlike in copySharedSettings. A control the map leaves
        // out reads as having no properties, so its record becomes a note on channel 1 with value
        // 0.
        const auto control = map.getControlById (controlId);
        auto& user = image.userDefinedTable()[(size_t) recordIndexOf (controlId)];
        writeRecord (user, typeCodeOf (control), readIntOr (control, MapIds::chan, 1),
                     readIntOr (control, MapIds::value, 0));
        // A missing direction, or one other than 0 or 1, keeps the direction already in the
        // record. The map can then disagree with the table until showClockwiseAsHeld is called.
        if (const auto reversed = readInt (control[MapIds::clockwise]);
            hasClockwise (controlId) && inRange (reversed, 0, 1))
            writeClockwiseBytes (user, *reversed);
    }
}

// The map is const, but its controls are handles to shared nodes, so the caller's tree does
// change. Controls the map lacks are passed over, since an invalid tree cannot take a property.
void showClockwiseAsHeld (const ModeMap& map, const DeviceImage& image)
{
    for (int controlId = 1; controlId <= numControls; ++controlId)
        if (auto control = map.getControlById (controlId); hasClockwise (controlId) && control.isValid())
            control.setProperty (MapIds::clockwise,
                                 recordReversed (image.userDefinedTable()[(size_t) recordIndexOf (controlId)]),
                                 nullptr);
}

juce::ValueTree withSharedSettings (const juce::ValueTree& map, const DeviceImage& image)
{
    if (! map.isValid())
        return {};
    // createCopy detaches the result, so the properties set below do not reach the map being
    // edited.
    auto copy = ModeMap::wrapping (map.createCopy());
    for (int controlId = ControlId::keyboard; controlId <= ControlId::modulationWheel; ++controlId)
    {
        auto control = copy.getControlById (controlId);
        if (! control.isValid())
            continue;

        if (isKeyboard (controlId))
        {
            const auto& header = image.keyboardHeader;
            // The low four bits hold the channel counted from 0, while files count from 1: a
            // nibble of 0 is written as 1 and 15 as 16.
            control.setProperty (MapIds::chan, (header[0] & 0x0F) + 1, nullptr);
            // Written once they are no longer the factory's, as a load reads them missing.
            const std::pair<const juce::Identifier*, size_t> settings[] = { { &MapIds::curve, 3 },
                                                                            { &MapIds::octave, 1 },
                                                                            { &MapIds::transposition, 2 } };
            // A setting the map already has is always refreshed. One it lacks is added only when
            // its byte differs from the factory's, because copySharedSettings fills a missing one
            // with that same factory byte.
            for (const auto& [name, byte] : settings)
                if (control.hasProperty (*name) || header[byte] != FactoryDefaults::keyboardHeader[byte])
                    control.setProperty (*name, (int) header[byte], nullptr);
            continue;
        }

        const auto& pedal = image.pedalRecords[(size_t) recordIndexOf (controlId)];
        control.setProperty (MapIds::type, typeName (recordTypeCode (pedal, typeCodeOf (control))), nullptr);
        // Byte 1 carries the channel in its low four bits and byte 2 is the value, so a byte 1
        // ending in hex 2 is saved as channel 3.
        control.setProperty (MapIds::chan, (pedal[1] & 0x0F) + 1, nullptr);
        control.setProperty (MapIds::value, (int) pedal[2], nullptr);
        // A negative result means there is no sustain setting to report, and the copy then keeps
        // whatever the map had.
        if (const int sustain = recordSustain (pedal); controlId == ControlId::sustainPedal && sustain >= 0)
            control.setProperty (MapIds::sustain, sustain, nullptr);
    }
    return copy.getTree();
}
} // namespace MappingFile
