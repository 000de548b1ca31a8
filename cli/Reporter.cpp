#include "Reporter.h"
#include "JsonOutput.h"
#include "base/PrintableText.h"
#include <string>
#include <utility>
#include <vector>

juce::String diagnosticText (const juce::String& message)
{
    // Messages name ports and files from outside: nothing in them may act on the terminal.
    const auto text = message.endsWithChar ('\n') ? message.dropLastCharacters (1) : message;
    return diagnosticPrefix + printableLines (text) + "\n";
}

namespace
{
// The width a stream's diagnostics are wrapped to, kept with the stream: 0, unwrapped, unless set.
const int wrapWidthSlot = std::ios_base::xalloc();

// One line of a diagnostic in lines of at most width, the later ones indented. A break falls
// only after ", ", "; ", ": " or ". " outside double quotes and brackets, so a quoted value or
// a path stays whole, never right after the prefix and never before a command one would copy;
// a piece longer than the width breaks between its words, unless it names a path.
juce::String wrappedLine (const juce::String& text, int width)
{
    // As characters, each step in constant time: a message may echo a value of any length.
    using Text = std::basic_string<juce::juce_wchar>;
    Text line;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        line.push_back (p.getAndAdvance());
    const auto asText = [] (const juce::String& s) { return Text (s.toUTF32().getAddress()); };
    const auto prefix = asText (diagnosticPrefix), tool = asText ("veltro-cli");
    const auto startsAt = [&line] (size_t at, const Text& word) { return line.compare (at, word.size(), word) == 0; };

    // The prefix is laid out with the first piece: a line never breaks right after it.
    const size_t bodyStart = startsAt (0, prefix) ? prefix.size() : 0;
    std::vector<Text> pieces;
    bool quoted = false;
    int bracketed = 0;
    size_t start = bodyStart;
    for (size_t i = bodyStart; i + 1 < line.size(); ++i)
    {
        const auto c = line[i];
        if (c == '"')
            quoted = ! quoted;
        else if (c == '(')
            ++bracketed;
        else if (c == ')')
            bracketed = juce::jmax (0, bracketed - 1);
        else if (! quoted && bracketed == 0 && line[i + 1] == ' ' && (c == ',' || c == ';' || c == ':' || c == '.')
                 && ! startsAt (i + 2, tool))
        {
            pieces.push_back (line.substr (start, i + 1 - start));
            start = i + 2;
        }
    }
    pieces.push_back (line.substr (start));

    std::vector<Text> fitted;
    for (const auto& piece : pieces)
    {
        const auto besidePrefix = fitted.empty() ? bodyStart : 0;
        if ((int) (piece.size() + besidePrefix) + 2 <= width || piece.find ('/') != Text::npos)
        {
            fitted.push_back (piece);
            continue;
        }
        Text word;
        bool inQuotes = false;
        for (const auto c : piece)
        {
            inQuotes = c == '"' ? ! inQuotes : inQuotes;
            if (c != ' ' || inQuotes)
                word.push_back (c);
            else if (! word.empty())
                fitted.push_back (std::exchange (word, {}));
        }
        if (! word.empty())
            fitted.push_back (word);
    }

    if (bodyStart > 0)
    {
        if (fitted.empty())
            fitted.emplace_back();
        fitted.front() = line.substr (0, bodyStart) + fitted.front();
    }

    Text result, current;
    bool currentHasText = false;
    for (const auto& piece : fitted)
    {
        if (currentHasText && current.size() + 1 + piece.size() > (size_t) width)
        {
            result += current + (juce::juce_wchar) '\n';
            current = asText ("  ");
            currentHasText = false;
        }
        if (currentHasText)
            current.push_back (' ');
        current += piece;
        currentHasText = true;
    }
    result += current;
    return juce::String (juce::CharPointer_UTF32 (result.c_str()));
}
} // namespace

void wrapDiagnostics (std::ostream& err, int width) { err.iword (wrapWidthSlot) = width; }

void wrapDiagnosticsAs (std::ostream& to, std::ostream& from) { to.iword (wrapWidthSlot) = from.iword (wrapWidthSlot); }

namespace
{
const int terminalSlot = std::ios_base::xalloc();
}

void markTerminal (std::ostream& out) { out.iword (terminalSlot) = 1; }

void Reporter::passOn (const juce::String& text)
{
    report (out.iword (terminalSlot) != 0 ? printableLines (text) : text, {});
}

void writeDiagnostic (std::ostream& err, const juce::String& message)
{
    auto text = diagnosticText (message);
    if (const auto width = (int) err.iword (wrapWidthSlot); width > 0)
    {
        // Lines laid out already (a command, a list of ports) start with a space and stay as they are.
        auto lines = juce::StringArray::fromLines (text.trimCharactersAtEnd ("\n"));
        for (auto& line : lines)
            if (! line.startsWithChar (' ') && line.length() > width)
                line = wrappedLine (line, width);
        text = lines.joinIntoString ("\n") + "\n";
    }
    err << text << std::flush;
}

Reporter::Reporter (juce::String name, std::ostream& output, std::ostream& errors)
    : commandName (std::move (name)), out (output), err (errors)
{
}

std::unique_ptr<Reporter> Reporter::make (bool json, const juce::String& name, std::ostream& output,
                                          std::ostream& errors)
{
    if (json)
        return std::make_unique<JsonReporter> (name, output, errors);
    return std::make_unique<TextReporter> (name, output, errors);
}

juce::DynamicObject::Ptr Reporter::document() const { return JsonOutput::document (commandName); }

void TextReporter::report (const juce::String& text, const juce::var&)
{
    if (text.isNotEmpty())
        out << text << std::flush;
}

int TextReporter::failWith (int exitCode, const juce::String& message, const juce::var&)
{
    writeDiagnostic (err, message);
    return exitCode;
}

int TextReporter::usageError (const juce::String& message)
{
    writeDiagnostic (err, message);
    err << "Run 'veltro-cli " << (commandName.isEmpty() ? juce::String ("--help") : commandName + " --help") << "'.\n";
    return usageExitCode;
}

JsonReporter::JsonReporter (juce::String name, std::ostream& output, std::ostream& errors)
    : Reporter (std::move (name), output, errors)
{
    // What is held reaches err in the end, wrapped as err wraps.
    held.iword (wrapWidthSlot) = errors.iword (wrapWidthSlot);
}

void JsonReporter::report (const juce::String&, const juce::var& document)
{
    // Callers pass a void document for running text, which must leave no trace among the JSON
    // documents.
    if (! document.isVoid())
        JsonOutput::print (document, out);
}

int JsonReporter::failWith (int exitCode, const juce::String& message, const juce::var& document)
{
    JsonOutput::print (document.isVoid() ? JsonOutput::error (commandName, exitCode, message) : document, out);
    return exitCode;
}

int JsonReporter::failed (int exitCode, const juce::String& fallback)
{
    // The buffer is read before finish() empties it; otherwise the error document would always
    // carry the fallback.
    const auto written = juce::String (held.str()).trim();
    finish();
    return fail (exitCode, written.isEmpty() ? fallback : written);
}

void JsonReporter::finish()
{
    err << held.str() << std::flush;
    // Emptied so that a second finish(), after failed() has called it, does not repeat the
    // diagnostics.
    held.str ({});
}
