/*
 * Turns a juce::var into JSON text by recursion: write picks the form by the value's type, calls
 * itself for array items and property values, and passes strings and property names through
 * quoted.
 */
#include "Json.h"
#include "Utf8.h"
#include <string>
#include <cmath>

namespace Json
{
juce::String quoted (const juce::String& text)
{
    // A JUCE string measures itself on every append: the text is built where appending is cheap.
    std::string out;
    // Room for the text and its two quotes; escapes make it grow past that.
    out.reserve (text.getNumBytesAsUTF8() + 2);
    out += '"';
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // JSON would let DEL (0x7F) stand as it is, but it is escaped with the control
                // characters. Other characters go out as UTF-8, not as escapes.
                if (c < 0x20 || c == 0x7F)
                    appendUnicodeEscape (out, (unsigned int) c);
                else
                    appendUtf8 (out, (unsigned int) c);
        }
    }
    out += '"';
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String write (const juce::var& value)
{
    if (value.isString())
        return quoted (value.toString());
    if (value.isBool())
        return (bool) value ? "true" : "false";
    if (value.isInt() || value.isInt64())
        return juce::String ((juce::int64) value);
    // JSON has no word for NaN or an infinity, so these become null and the text stays parseable.
    if (value.isDouble())
        return std::isfinite ((double) value) ? juce::JSON::toString (value) : "null";
    if (auto* array = value.getArray())
    {
        juce::StringArray items;
        for (const auto& item : *array)
            items.add (write (item));
        return "[" + items.joinIntoString (",") + "]";
    }
    if (auto* object = value.getDynamicObject())
    {
        juce::StringArray members;
        for (const auto& property : object->getProperties())
            members.add (quoted (property.name.toString()) + ":" + write (property.value));
        return "{" + members.joinIntoString (",") + "}";
    }
    // Whatever matched no case above ends here, void and undefined included.
    return "null";
}
} // namespace Json
