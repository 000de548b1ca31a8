#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One line of a recording (see RecordingMidiPorts), read by a JSON parser made for outside
// bytes (simdjson: strict UTF-8, a depth limit, numbers checked for their range), into what
// a recording's lines hold and nothing else.
namespace RecordingLine
{
// A recording spans at most a week: a time past it, as a time that is not a number, is refused,
// so that no replay waits for ever.
constexpr double maxTimeMs = 7.0 * 24 * 60 * 60 * 1000;

struct Line
{
    bool isHeader = false;                  // {"format":"veltro-recording","version":1,...}
    std::optional<double> timeMs;           // "t": finite, 0 to maxTimeMs
    std::string event;                      // "event"
    std::string port;                       // "port"
    std::vector<juce::uint8> bytes;         // "bytes": 1 or more, each 0 to 255; empty when absent or not so
    std::optional<juce::StringArray> names; // "names": strings

    // Empty again, keeping the room its texts had: lines are read by the hundred thousand.
    void clear();
};

// Reads lines one after another, keeping the parser's buffers between them.
class Reader final
{
public:
    Reader();
    ~Reader();

    // Fails, saying why, for a line that is not one JSON object of this shape: "not a line of a
    // recording (...)" for JSON that is not well-formed, nests deeper than a recording, holds a
    // string that is not UTF-8 or a number no field takes; "not a JSON object"; or the field
    // whose value is of the wrong kind or out of range ("t: ...").
    juce::Result read (const char* text, size_t length, Line& line);

private:
    struct Parser;
    std::unique_ptr<Parser> parser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Reader)
};
// How many bytes past the end of the text readLines may look at (allocated; any content).
constexpr size_t paddingBytes = 64;

// Reads every line of a recording's text (a whole file, already found to be UTF-8 without
// NUL bytes) in order, at the speed of many lines at a time: onLine gets each line that holds
// something, with its number. Stops at the first line that is not one, with the words read
// gives for it, or at the first failure onLine returns; failedLine then says which line.
using LineHandler = std::function<juce::Result (int number, Line& line)>;
juce::Result readLines (const char* text, size_t size, int& failedLine, const LineHandler& onLine);
} // namespace RecordingLine
