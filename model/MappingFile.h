#pragma once

#include "ModeMap.h"
#include "DeviceImage.h"

// Reading and writing ".veltro" mapping files, and what a file brings into the image.
namespace MappingFile
{
// The file's "map" tree; invalid when the file is missing, not a regular file, unreadable,
// beyond the reader's limits, not well-formed UTF-8 XML, or its root is not "map". REASON,
// when given, then says which, in a few words.
juce::ValueTree readMapTree (const juce::File& file, juce::String* reason = nullptr);

// The file's document as the safe reader gives it, whatever its root; invalid, with REASON
// as above, when it cannot be read.
juce::ValueTree readDocument (const juce::File& file, juce::String* reason = nullptr);

// The document when its root element is ROOT; otherwise invalid, and REASON (for a valid
// document) says "not a WHAT: the root element is <x>, not <ROOT>".
juce::ValueTree withRoot (const juce::ValueTree& document, const juce::Identifier& root, const char* what,
                          juce::String* reason);

// Which file failed to load and why, as "PATH: reason", read again now that it failed;
// FALLBACK stands in for a reason the reader did not give.
juce::String loadFailure (const juce::File& file, const juce::String& fallback);

// Writes the text atomically (see AtomicFile): through a symbolic link to the file it names,
// in place for a file with several hard links; fails, naming the file and why, unless the whole
// text was written.
juce::Result writeTextReplacing (const juce::File& file, const juce::String& text);

// The file a Save of this name writes: ".veltro" added when the name has no extension, so
// that Load, which lists "*.veltro", finds it. Another extension is kept as typed.
juce::File withDefaultExtension (const juce::File& chosen);

// The XML text of a map tree as it is saved; empty when the tree has no XML.
juce::String toFileText (const juce::ValueTree& map);

// The keyboard (31), the pedals and the wheels (32 to 35) are one set of settings on the
// controller, shared by every mode: a map of any mode brings its own into the image. A
// control the map leaves out keeps its bytes; a curve, octave or transposition it leaves out
// is the factory's; values the controller cannot hold are skipped, leaving those bytes.
void copySharedSettings (const ModeMap& map, DeviceImage& image);

// Copies a User Defined map's buttons, jog wheel and fader into the User Defined table, with
// the same rule for values the controller cannot hold.
void copyUserDefinedSettings (const ModeMap& map, DeviceImage& image);

// Sets the map's Clockwise boxes to the direction the User Defined table holds, which a file
// that leaves it out, or gives one the controller cannot hold, did not change.
void showClockwiseAsHeld (const ModeMap& map, const DeviceImage& image);

// A copy of the map as a file holds it: controls 31 to 35 as the image has them, which is
// what the editor's boxes show and the controller receives, whichever mode the map is.
juce::ValueTree withSharedSettings (const juce::ValueTree& map, const DeviceImage& image);
} // namespace MappingFile
