/*
 * Sends what a command has to say to a person or to a script. Both reporters take the same calls:
 * the text one prints the text and ignores the document, the JSON one does the reverse. The JSON
 * reporter also collects diagnostics in a buffer, which goes to the error stream when the command
 * finishes or fails through failed().
 */
#include "Reporter.h"
#include "JsonOutput.h"
#include "base/PrintableText.h"

juce::String diagnosticText (const juce::String& message)
{
    // Messages name ports and files from outside: nothing in them may act on the terminal.
    const auto text = message.endsWithChar ('\n') ? message.dropLastCharacters (1) : message;
    return diagnosticPrefix + printableLines (text) + "\n";
}

void writeDiagnostic (std::ostream& err, const juce::String& message) { err << diagnosticText (message) << std::flush; }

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
    // Without a command name the hint is 'veltro-cli --help'.
    err << "Run 'veltro-cli " << (commandName.isEmpty() ? juce::String ("--help") : commandName + " --help") << "'.\n";
    return 2;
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
