#pragma once

#include <juce_core/juce_core.h>
#include <iosfwd>

// veltro-cli's JSON: every document names its command and the version of its schema
// (cli/schemas/COMMAND.schema.json), so that a script can tell what it reads.
namespace JsonOutput
{
inline constexpr int schemaVersion = 1;

// An object holding "schemaVersion" and "command", to which the command adds its own.
juce::DynamicObject::Ptr document (const juce::String& command);

// {"schemaVersion": 1, "command": C, "error": {"code": EXIT CODE, "message": M}}
juce::var error (const juce::String& command, int exitCode, const juce::String& message);

// One document on one line.
void print (const juce::var& value, std::ostream& out);

// A model of the line by its product id: {"model": N or null, "productId": P, "name": ...}.
juce::var product (int productId);

// A mode as the editor numbers it: {"number": 1..11, "name": "Cubase"}.
juce::var mode (int modeIndex);

// A message type by its code: "note", "cc", "program", "pitch-bend"; null for a code that
// is no type.
juce::var messageType (int typeCode);

// A MIDI message in dump's format ("F0 1D ...") as an array of byte values.
juce::var bytesFromHex (const juce::String& line);

// A MIDI message as an array of byte values.
juce::var bytes (const juce::uint8* data, size_t size);
} // namespace JsonOutput
