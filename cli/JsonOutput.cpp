/*
 * Builds the JSON values that commands report and writes a finished one as a single line. A
 * command starts from document, which carries the schema version and command name, and adds its
 * own properties; error builds on the same start. The other helpers return values to be set as
 * such properties, looking up names in shared tables where needed.
 */
#include "JsonOutput.h"
#include "Reporter.h"
#include "base/Json.h"
#include "base/KeyboardModels.h"
#include "model/MappingSchema.h"
#include <ostream>

namespace JsonOutput
{
juce::DynamicObject::Ptr document (const juce::String& command)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("schemaVersion", schemaVersion);
    object->setProperty ("command", command);
    return object;
}

juce::var error (const juce::String& command, int exitCode, const juce::String& message)
{
    auto object = document (command);
    auto* detail = new juce::DynamicObject();
    detail->setProperty ("code", exitCode);
    // The diagnostics as a person reads them: a script gets the words on one line, without the
    // program's prefix, and the command that finishes the job also on its own.
    juce::StringArray words;
    juce::String recoverCommand;
    for (auto line : juce::StringArray::fromLines (message))
    {
        // Only the end is trimmed, because two leading spaces are what marks a command line. From
        // "Stopped. Finish with:" and "  veltro-cli recover" the message becomes "Stopped. Finish
        // with: veltro-cli recover", and recoverCommand holds "veltro-cli recover". Only the first
        // such line is taken.
        line = line.trimEnd();
        if (line.startsWith ("  veltro-cli ") && recoverCommand.isEmpty())
            recoverCommand = line.trim();
        if (line.trim().isNotEmpty())
            words.add ((line.startsWith (diagnosticPrefix) ? line.substring (diagnosticPrefix.length()) : line).trim());
    }
    detail->setProperty ("message", words.joinIntoString (" "));
    if (recoverCommand.isNotEmpty())
        detail->setProperty ("recoverCommand", recoverCommand);
    object->setProperty ("error", juce::var (detail));
    return juce::var (object.get());
}

// The flush lets a program reading through a pipe get each document as soon as it is written.
void print (const juce::var& value, std::ostream& out) { out << Json::write (value) << "\n" << std::flush; }

juce::var product (int productId)
{
    const int model = keyboardModelIndexOfProduct (productId);
    auto* object = new juce::DynamicObject();
    // An id without a model gives null for model and name, so the object has the same keys either
    // way.
    object->setProperty ("model", model >= 0 ? juce::var (keyboardModels[(size_t) model].number) : juce::var());
    object->setProperty ("productId", productId);
    object->setProperty ("name", model >= 0 ? juce::var (keyboardModels[(size_t) model].name) : juce::var());
    return juce::var (object);
}

juce::var mode (int modeIndex)
{
    auto* object = new juce::DynamicObject();
    // Modes are indexed from 0 but numbered from 1: index 0 is reported as number 1.
    object->setProperty ("number", modeIndex + 1);
    object->setProperty ("name", dawModeName (modeIndex));
    return juce::var (object);
}

juce::var messageType (int typeCode)
{
    for (const auto& type : messageTypes)
        if (type.code == typeCode)
            return juce::String (type.displayName).toLowerCase().replaceCharacter (' ', '-');
    return {};
}

juce::var bytesFromHex (const juce::String& line)
{
    // Neighbouring spaces produce empty tokens, which are skipped because they would otherwise be
    // added as 0. "F0 1D" gives 240 and 29, and an empty line gives an empty array.
    juce::Array<juce::var> values;
    for (const auto& token : juce::StringArray::fromTokens (line, " ", ""))
        if (token.isNotEmpty())
            values.add (token.getHexValue32());
    return values;
}

juce::var bytes (const juce::uint8* data, size_t size)
{
    juce::Array<juce::var> values;
    for (size_t i = 0; i < size; ++i)
        values.add ((int) data[i]);
    return values;
}
} // namespace JsonOutput
