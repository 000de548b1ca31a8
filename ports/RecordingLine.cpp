#include "RecordingLine.h"
#include "RecordingFile.h"
#include "base/Utf8.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <simdjson.h>

namespace RecordingLine
{
void Line::clear()
{
    isHeader = false;
    timeMs.reset();
    event.clear();
    port.clear();
    bytes.clear();
    names.reset();
}

namespace
{
// An object of arrays of scalars is as deep as a recording's lines go.
constexpr size_t maxDepth = 3;

juce::String fromUtf8 (std::string_view s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }

juce::Result notALine (const char* why)
{
    return juce::Result::fail ("not a line of a recording (" + juce::String (why) + ")");
}

const char* parseProblem (simdjson::error_code error)
{
    if (error == simdjson::DEPTH_ERROR)
        return "nested deeper than a recording";
    if (error == simdjson::UTF8_ERROR)
        return "a string that is not UTF-8";
    if (error == simdjson::STRING_ERROR)
        return "a string with an escape JSON does not have, or half a surrogate pair";
    if (error == simdjson::UNESCAPED_CHARS)
        return "a string with a control character in it";
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE)
        return "a number out of range";
    return "not JSON";
}

// A string as strict UTF-8: a lone surrogate written as an escape must not come out as text.
bool readText (simdjson::dom::element value, std::string_view& text)
{
    return value.get_string().get (text) == simdjson::SUCCESS && isValidUtf8 (text.data(), text.size());
}

// The keys a line may hold, in the order of Key.
enum class Key
{
    t,
    event,
    port,
    bytes,
    names,
    format,
    version,
    other
};
constexpr std::string_view keyNames[] = { "t", "event", "port", "bytes", "names", "format", "version" };

// By length first, then a compare of a length known here: every line names four keys, and
// finding them was a good part of the time a line took.
Key keyOf (std::string_view key)
{
    const auto is = [&key] (Key k) {
        const auto name = keyNames[(size_t) k];
        return key.size() == name.size() && std::equal (name.begin(), name.end(), key.begin());
    };
    switch (key.size())
    {
        case 1: return is (Key::t) ? Key::t : Key::other;
        case 4: return is (Key::port) ? Key::port : Key::other;
        case 5:
            return is (Key::event)   ? Key::event
                   : is (Key::bytes) ? Key::bytes
                   : is (Key::names) ? Key::names
                                     : Key::other;
        case 6: return is (Key::format) ? Key::format : Key::other;
        case 7: return is (Key::version) ? Key::version : Key::other;
        default: return Key::other;
    }
}

bool failWith (juce::String& why, const juce::String& words)
{
    why = words;
    return false;
}

// False, with the words in why, for a field whose value is of the wrong kind or out of range.
// No Result for each field: a line has four, and they were a good part of its time.
bool readField (Key key, simdjson::dom::element value, Line& line, juce::String& why)
{
    using Type = simdjson::dom::element_type;
    const auto type = value.type();
    if (key == Key::t)
    {
        double t = 0;
        if ((type != Type::INT64 && type != Type::UINT64 && type != Type::DOUBLE) || value.get_double().get (t)
            || ! std::isfinite (t) || t < 0 || t > maxTimeMs)
            return failWith (why, "t: not a time from 0 to " + juce::String ((juce::int64) maxTimeMs) + " ms");
        line.timeMs = t;
    }
    else if (key == Key::event || key == Key::port)
    {
        std::string_view text;
        if (! readText (value, text))
            return failWith (why, fromUtf8 (keyNames[(size_t) key]) + ": not a string");
        (key == Key::event ? line.event : line.port).assign (text);
    }
    else if (key == Key::bytes)
    {
        simdjson::dom::array array;
        auto& bytes = line.bytes; // its room kept from line to line
        if (value.get_array().get (array) == simdjson::SUCCESS && array.size() <= (size_t) RecordingFile::maxLineBytes)
        {
            for (auto byte : array)
            {
                int64_t b = -1;
                if (byte.type() != Type::INT64 || byte.get_int64().get (b) || b < 0 || b > 255)
                {
                    bytes.clear(); // no bytes: the caller names the message
                    return true;
                }
                bytes.push_back ((juce::uint8) b);
            }
        }
    }
    else if (key == Key::names)
    {
        simdjson::dom::array array;
        if (value.get_array().get (array) != simdjson::SUCCESS)
            return true;
        juce::StringArray names;
        for (auto name : array)
        {
            std::string_view text;
            if (! readText (name, text))
                return failWith (why, "names: not a list of strings");
            names.add (fromUtf8 (text));
        }
        line.names = std::move (names);
    }
    else if (key == Key::format)
    {
        std::string_view format;
        line.isHeader = value.get_string().get (format) == simdjson::SUCCESS && format == RecordingFile::formatName;
    }
    return true;
}
} // namespace

struct Reader::Parser
{
    simdjson::dom::parser dom;
    bool allocated = false;
};

Reader::Reader() : parser (std::make_unique<Parser>())
{
    // Room for the longest line, once, with the depth of a recording's lines.
    parser->allocated = parser->dom.allocate ((size_t) RecordingFile::maxLineBytes, maxDepth) == simdjson::SUCCESS;
}

Reader::~Reader() = default;

namespace
{
juce::Result fill (simdjson::dom::element document, Line& line)
{
    line.clear();
    simdjson::dom::object object;
    if (document.get_object().get (object) != simdjson::SUCCESS)
        return juce::Result::fail ("not a JSON object");

    bool formatSeen = false, versionOne = false;
    // Each key once: the known ones by a bit each, others (a header's) by a look back.
    unsigned seen = 0;
    std::vector<std::string_view> others;
    juce::String why;
    for (auto field : object)
    {
        const auto key = keyOf (field.key);
        const bool repeated = key != Key::other ? (seen & (1u << (unsigned) key)) != 0
                                                : std::find (others.begin(), others.end(), field.key) != others.end();
        if (repeated)
            return notALine ("a key given twice");
        if (key != Key::other)
            seen |= 1u << (unsigned) key;
        else if (others.size() == 16)
            return notALine ("more keys than a recording's lines hold");
        else
            others.push_back (field.key);
        if (key == Key::version)
        {
            int64_t version = 0;
            // The whole number 1: not 1.0, "1" or true.
            versionOne = field.value.type() == simdjson::dom::element_type::INT64
                         && field.value.get_int64().get (version) == simdjson::SUCCESS
                         && version == RecordingFile::formatVersion;
            continue;
        }
        formatSeen = formatSeen || key == Key::format;
        if (! readField (key, field.value, line, why))
            return juce::Result::fail (why);
    }
    line.isHeader = formatSeen && line.isHeader && versionOne;
    return juce::Result::ok();
}

bool isJsonSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The most bytes read ahead at once; a line is never longer.
constexpr size_t batchBytes = 1024 * 1024;
static_assert (batchBytes > (size_t) RecordingFile::maxLineBytes);
} // namespace

juce::Result Reader::read (const char* text, size_t length, Line& line)
{
    line.clear();
    if (! parser->allocated)
        return notALine ("no memory to read it");
    if (length > (size_t) RecordingFile::maxLineBytes)
        return notALine ("longer than a recording's lines");

    simdjson::dom::element document;
    if (const auto error = parser->dom.parse (text, length).get (document); error != simdjson::SUCCESS)
        return notALine (parseProblem (error));
    return fill (document, line);
}

juce::Result readLines (const char* text, size_t size, int& failedLine, const LineHandler& onLine)
{
    static_assert (paddingBytes >= simdjson::SIMDJSON_PADDING);

    // Many lines at a time, as one stream of JSON values: a line the stream cannot vouch for
    // (two values on it, one value over two lines, or anything the stream refuses) is read
    // on its own from there on, which gives the words of its failure.
    simdjson::dom::parser streamParser;
    simdjson::dom::document_stream stream;
    bool streaming = streamParser.allocate (batchBytes, maxDepth) == simdjson::SUCCESS
                     && streamParser.parse_many (text, size, batchBytes).get (stream) == simdjson::SUCCESS;
    auto next = streaming ? stream.begin() : simdjson::dom::document_stream::iterator();
    Reader reader;
    Line line;
    int number = 0;
    for (size_t start = 0; start < size;)
    {
        const auto* newline = static_cast<const char*> (std::memchr (text + start, '\n', size - start));
        const auto end = newline != nullptr ? (size_t) (newline - text) : size;
        const auto length = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
        const auto lineStart = start;
        start = end + 1;
        ++number;
        if (length == 0)
            continue;

        auto first = lineStart;
        while (first < end && isJsonSpace (text[first]))
            ++first;
        bool vouched = false;
        auto read = juce::Result::ok();
        if (streaming && length <= (size_t) RecordingFile::maxLineBytes && next != stream.end())
        {
            // Only a value the stream read whole has a source to look at.
            simdjson::dom::element document;
            const bool whole = (*next).get (document) == simdjson::SUCCESS && next.current_index() == first;
            auto source = whole ? next.source() : std::string_view();
            while (! source.empty() && isJsonSpace (source.back()))
                source.remove_suffix (1);
            if (whole && source.find ('\n') == std::string_view::npos && first + source.size() <= end)
            {
                read = fill (document, line); // before the stream moves on and reuses it
                ++next;
                simdjson::dom::element following;
                vouched = ! (next != stream.end())
                          || ((*next).get (following) == simdjson::SUCCESS && next.current_index() > end);
            }
        }
        if (! vouched)
        {
            streaming = false;
            read = reader.read (text + lineStart, length, line);
        }
        if (read.failed() || (read = onLine (number, line)).failed())
        {
            failedLine = number;
            return read;
        }
    }
    return juce::Result::ok();
}
} // namespace RecordingLine
