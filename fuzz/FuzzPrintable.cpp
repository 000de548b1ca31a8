// Any text as a name from outside: its printable form holds nothing that acts on a terminal,
// Json::quoted makes a JSON string the strict reader reads back as the same text, and a
// diagnostic wrapped to a narrow width keeps every word of the unwrapped one.

#include "base/Json.h"
#include "base/PrintableText.h"
#include "base/Utf8.h"
#include "cli/Reporter.h"
#include "ports/RecordingLine.h"
#include <sstream>

namespace
{
[[noreturn]] void stop (const char* why, const juce::String& text)
{
    std::fprintf (stderr, "FuzzPrintable: %s: %s\n", why, text.toRawUTF8());
    std::abort();
}

bool actsOnATerminal (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2066 && c <= 0x2069);
}

juce::StringArray wordsOf (const juce::String& text)
{
    auto words = juce::StringArray::fromTokens (text, " \n", "");
    words.removeEmptyStrings();
    return words;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    // The first byte is the width; text reaches these only as UTF-8 (every reader checks).
    if (size == 0 || ! isValidUtf8 (bytes + 1, size - 1))
        return 0;
    const auto width = 20 + data[0] % 60;
    const auto text = juce::String::fromUTF8 (bytes + 1, (int) size - 1);

    for (const auto c : printableText (text))
        if (actsOnATerminal (c))
            stop ("printableText left a control character", text);

    const auto line = "{\"t\":0,\"event\":\"out\",\"port\":" + Json::quoted (text) + "}";
    RecordingLine::Reader reader;
    RecordingLine::Line read;
    if (const auto parsed = reader.read (line.toRawUTF8(), line.getNumBytesAsUTF8(), read); parsed.failed())
        stop (("Json::quoted is not read back (" + parsed.getErrorMessage() + ")").toRawUTF8(), text);
    if (juce::String::fromUTF8 (read.port.data(), (int) read.port.size()) != text)
        stop ("Json::quoted reads back as another text", text);

    std::ostringstream plain, wrapped;
    wrapDiagnostics (wrapped, width);
    writeDiagnostic (plain, text);
    writeDiagnostic (wrapped, text);
    const auto plainText = juce::String::fromUTF8 (plain.str().data(), (int) plain.str().size());
    const auto wrappedText = juce::String::fromUTF8 (wrapped.str().data(), (int) wrapped.str().size());
    if (wordsOf (plainText) != wordsOf (wrappedText))
        stop ("the wrapped diagnostic lost or changed words", wrappedText);
    if (! wrappedText.startsWith (diagnosticPrefix) || ! wrappedText.endsWithChar ('\n'))
        stop ("the wrapped diagnostic lost its prefix or its line end", wrappedText);
    return 0;
}
