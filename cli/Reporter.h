#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <ostream>
#include <sstream>

// What every diagnostic starts with.
inline const juce::String diagnosticPrefix { "veltro-cli: " };

// The exit code of arguments that do not fit the command.
inline constexpr int usageExitCode = 2;

// A diagnostic as one writes it: "veltro-cli: ", the message with nothing in it that could
// act on a terminal, and a newline. A message that already ends in a newline gets no second one.
juce::String diagnosticText (const juce::String& message);

// Writes one diagnostic, on standard error or whatever err is.
void writeDiagnostic (std::ostream& err, const juce::String& message);

// From now on, diagnostics written to err are wrapped to width columns (for a terminal; in a
// log or a pipe each stays one line, for grep).
void wrapDiagnostics (std::ostream& err, int width);

// Diagnostics written to to are wrapped as those written to from.
void wrapDiagnosticsAs (std::ostream& to, std::ostream& from);

// From now on, out is taken for a terminal: text passed on from outside reaches it printable.
void markTerminal (std::ostream& out);

// What a command tells its user, chosen once from --json: text for a person, or JSON for a
// script (standard output then holds JSON documents only, errors included).
class Reporter
{
public:
    Reporter (juce::String commandName, std::ostream& out, std::ostream& err);
    virtual ~Reporter() = default;

    // A text reporter, or with json a JSON one.
    static std::unique_ptr<Reporter> make (bool json, const juce::String& commandName, std::ostream& out,
                                           std::ostream& err);

    const juce::String& getCommandName() const noexcept { return commandName; }

    // A result, or one event of a command that reports as it goes: the text a person reads
    // (whole lines, printed as given) and the document a script reads. Either may be empty.
    virtual void report (const juce::String& text, const juce::var& document) = 0;

    // Text from outside that the command passes on as given (what a script displays): on a
    // terminal in its printable form, as every name from outside reaches it; raw into a pipe
    // or a file, where it is data.
    void passOn (const juce::String& text);

    // A failure that ends the command: a diagnostic, or the error document. Returns exitCode.
    int fail (int exitCode, const juce::String& message) { return failWith (exitCode, message, {}); }

    // The same, where the command's own document (holding an "error") says it in JSON.
    virtual int failWith (int exitCode, const juce::String& message, const juce::var& document) = 0;

    // The command has written its diagnostics already and ends with exitCode: JSON still
    // needs its error document, whose message is what was written (or fallback).
    virtual int failed (int exitCode, const juce::String& fallback) = 0;

    // The arguments do not fit the command: one line, and where the help is. Returns
    // usageExitCode.
    virtual int usageError (const juce::String& message) = 0;

    // Running text beside the result (phases, a rehearsal's last line): the person's standard
    // output; standard error with JSON, where standard output is the documents'.
    virtual std::ostream& commentary() = 0;

    // Where a command writes its diagnostics (standard error, in the end).
    virtual std::ostream& diagnostics() = 0;

    // A line a person reads beside the result, kept off standard output so that the result
    // pipes clean (the mode a script's save wrote): standard error. With JSON the command's
    // document says it instead.
    virtual void note (const juce::String& line) = 0;

    // The command has ended: what is still held goes out.
    virtual void finish() {}

    // Whether a person may be asked a question.
    virtual bool mayAsk() const = 0;

    // An object holding "schemaVersion" and the command's name, for report's documents.
    juce::DynamicObject::Ptr document() const;

protected:
    const juce::String commandName;
    std::ostream &out, &err;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Reporter)
};

// Text: results on out, diagnostics on err.
class TextReporter final : public Reporter
{
public:
    using Reporter::Reporter;

    void report (const juce::String& text, const juce::var&) override;
    int failWith (int exitCode, const juce::String& message, const juce::var&) override;
    int failed (int exitCode, const juce::String&) override { return exitCode; }
    int usageError (const juce::String& message) override;
    std::ostream& commentary() override { return out; }
    std::ostream& diagnostics() override { return err; }
    void note (const juce::String& line) override { err << line << "\n" << std::flush; }
    bool mayAsk() const override { return true; }
};

// JSON: one document a line on out. Diagnostics are held until the command ends: then they
// go to err, and failed's error document says them.
class JsonReporter final : public Reporter
{
public:
    JsonReporter (juce::String commandName, std::ostream& out, std::ostream& err);

    void report (const juce::String&, const juce::var& document) override;
    int failWith (int exitCode, const juce::String& message, const juce::var& document) override;
    int failed (int exitCode, const juce::String& fallback) override;
    int usageError (const juce::String& message) override { return fail (usageExitCode, message); }
    std::ostream& commentary() override { return err; }
    std::ostream& diagnostics() override { return held; }
    void note (const juce::String&) override {}
    bool mayAsk() const override { return false; }
    void finish() override;

private:
    std::ostringstream held;
};
