#include "MappingFile.h"
#include "base/SafeXml.h"
#include "base/BoundedFile.h"
#include "base/AtomicFile.h"
#include "base/PrintableText.h"
#include "FactoryDefaults.h"

namespace MappingFile
{
juce::ValueTree readDocument (const juce::File& file, juce::String* reason)
{
    juce::String ignored;
    auto& why = reason != nullptr ? *reason : ignored;
    juce::MemoryBlock bytes;
    if (const auto read = BoundedFile::readOrWhy (file, SafeXml::maxBytes, bytes); read.failed())
    {
        why = read.getErrorMessage();
        return {};
    }
    return SafeXml::parse (bytes, {}, &why);
}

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

juce::String loadFailure (const juce::File& file, const juce::String& reason)
{
    return printableText (file.getFullPathName()) + ": " + (reason.isNotEmpty() ? reason : "not loaded");
}

juce::ValueTree readMapTree (const juce::File& file, juce::String* reason)
{
    return withRoot (readDocument (file, reason), MapIds::map, "mapping", reason);
}

juce::File withDefaultExtension (const juce::File& chosen)
{
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension ("veltro") : chosen;
}

juce::String toFileText (const juce::ValueTree& map)
{
    auto xml = map.createXml();
    if (xml == nullptr)
        return {};

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->toString (format);
}

juce::Result writeTextReplacing (const juce::File& file, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return AtomicFile::write (file, utf8.getAddress(), utf8.sizeInBytes() - 1);
}

namespace
{
// A number as JUCE's integer conversion reads it (leading blanks skipped, trailing text
// ignored); whether the controller can hold it is for the range rule to say.
std::optional<int> readInt (const juce::var& v)
{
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

bool inRange (const std::optional<int>& v, int low, int high) { return v.has_value() && *v >= low && *v <= high; }

// Missing or not a type name: a note.
int typeCodeOf (const juce::ValueTree& control)
{
    return typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString()));
}

// The keyboard's settings a file keeps beside its channel, and the codes the controller holds.
struct KeyboardSettingInFile
{
    const juce::Identifier* name;
    KeyboardByte byte;
    int low, high;
};
const KeyboardSettingInFile keyboardSettings[] = { { &MapIds::curve, KeyboardByte::curve, 0, numVelocityCurves - 1 },
                                                   { &MapIds::octave, KeyboardByte::octave, 4, 16 },
                                                   { &MapIds::transposition, KeyboardByte::transposition, 4, 16 } };

void writeRecord (ControlRecord& record, int typeCode, std::optional<int> channel, std::optional<int> value)
{
    // The status byte's type always follows byte 0; a channel or value the controller cannot
    // hold keeps the one it had.
    writeRecordType (record, typeCode);
    if (inRange (channel, 1, 16))
        writeRecordChannel (record, *channel);
    if (inRange (value, 0, 127))
        writeRecordValue (record, *value);
}
} // namespace

void copySharedSettings (const ModeMap& map, DeviceImage& image)
{
    for (int controlId = ControlId::keyboard; controlId <= ControlId::modulationWheel; ++controlId)
    {
        // A file that says nothing of a control leaves it as the controller has it.
        const auto control = map.getControlById (controlId);
        if (! control.isValid())
            continue;
        const auto channel = readIntOr (control, MapIds::chan, 1);

        if (isKeyboard (controlId))
        {
            // A file leaves out what the keyboard has as it left the factory.
            auto& header = image.keyboardHeader;
            const auto& factory = FactoryDefaults::keyboardHeader;
            if (inRange (channel, 1, 16))
                writeKeyboardChannel (header, *channel);
            for (const auto& setting : keyboardSettings)
                if (const auto v = readIntOr (control, *setting.name, keyboardSetting (factory, setting.byte));
                    inRange (v, setting.low, setting.high))
                    writeKeyboardSetting (header, setting.byte, *v);
            continue;
        }

        auto& pedal = image.pedalRecords[(size_t) recordIndexOf (controlId)];
        writeRecord (pedal, typeCodeOf (control), channel, readIntOr (control, MapIds::value, 0));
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

        const auto control = map.getControlById (controlId);
        auto& user = image.userDefinedTable()[(size_t) recordIndexOf (controlId)];
        writeRecord (user, typeCodeOf (control), readIntOr (control, MapIds::chan, 1),
                     readIntOr (control, MapIds::value, 0));
        if (const auto reversed = readInt (control[MapIds::clockwise]);
            hasClockwise (controlId) && inRange (reversed, 0, 1))
            writeClockwiseBytes (user, *reversed);
    }
}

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
    auto copy = ModeMap::wrapping (map.createCopy());
    for (int controlId = ControlId::keyboard; controlId <= ControlId::modulationWheel; ++controlId)
    {
        auto control = copy.getControlById (controlId);
        if (! control.isValid())
            continue;

        if (isKeyboard (controlId))
        {
            const auto& header = image.keyboardHeader;
            const auto& factory = FactoryDefaults::keyboardHeader;
            control.setProperty (MapIds::chan, keyboardChannel (header), nullptr);
            // Written once they are no longer the factory's, as a load reads them missing.
            for (const auto& setting : keyboardSettings)
                if (const int held = keyboardSetting (header, setting.byte);
                    control.hasProperty (*setting.name) || held != keyboardSetting (factory, setting.byte))
                    control.setProperty (*setting.name, held, nullptr);
            continue;
        }

        const auto& pedal = image.pedalRecords[(size_t) recordIndexOf (controlId)];
        control.setProperty (MapIds::type, typeName (recordTypeCode (pedal, typeCodeOf (control))), nullptr);
        control.setProperty (MapIds::chan, recordChannel (pedal), nullptr);
        control.setProperty (MapIds::value, recordValue (pedal), nullptr);
        if (const int sustain = recordSustain (pedal); controlId == ControlId::sustainPedal && sustain >= 0)
            control.setProperty (MapIds::sustain, sustain, nullptr);
    }
    return copy.getTree();
}
} // namespace MappingFile
