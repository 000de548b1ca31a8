#include "Reporter.h"
#include "JsonOutput.h"
#include "base/PrintableText.h"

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
// a piece longer than the width stays whole.
juce::String wrappedLine (const juce::String& line, int width)
{
    juce::StringArray pieces;
    bool quoted = false;
    int bracketed = 0, start = 0;
    for (int i = line.startsWith (diagnosticPrefix) ? diagnosticPrefix.length() : 0; i + 1 < line.length(); ++i)
    {
        const auto c = line[i];
        if (c == '"')
            quoted = ! quoted;
        else if (c == '(')
            ++bracketed;
        else if (c == ')')
            bracketed = juce::jmax (0, bracketed - 1);
        else if (! quoted && bracketed == 0 && line[i + 1] == ' ' && juce::String (",;:.").containsChar (c)
                 && ! line.substring (i + 2).startsWith ("veltro-cli"))
        {
            pieces.add (line.substring (start, i + 1));
            start = i + 2;
        }
    }
    pieces.add (line.substring (start));

    // A piece too long for a line of its own breaks between its words, unless it names a path.
    juce::StringArray fitted;
    for (const auto& piece : pieces)
    {
        if (piece.length() + 2 > width && ! piece.containsChar ('/'))
            fitted.addTokens (piece, " ", "\"");
        else
            fitted.add (piece);
    }
    pieces = fitted;

    const juce::String indent ("  ");
    juce::String result, current;
    for (const auto& piece : pieces)
    {
        if (current.trim().isNotEmpty() && current.length() + 1 + piece.length() > width)
        {
            result << current << "\n";
            current = indent;
        }
        current << (current.trim().isEmpty() ? "" : " ") << piece;
    }
    return result + current;
}
} // namespace

void wrapDiagnostics (std::ostream& err, int width) { err.iword (wrapWidthSlot) = width; }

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
    return 2;
}

JsonReporter::JsonReporter (juce::String name, std::ostream& output, std::ostream& errors)
    : Reporter (std::move (name), output, errors)
{
    // What is held reaches err in the end, wrapped as err wraps.
    held.iword (wrapWidthSlot) = errors.iword (wrapWidthSlot);
}

void JsonReporter::report (const juce::String&, const juce::var& document)
{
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
    const auto written = juce::String (held.str()).trim();
    finish();
    return fail (exitCode, written.isEmpty() ? fallback : written);
}

void JsonReporter::finish()
{
    err << held.str() << std::flush;
    held.str ({});
}
