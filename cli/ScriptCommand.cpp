/*
 * Runs a script against the mapping engine and reports what it displayed, returned and saved.
 * scriptCommand reads the program from an expression, standard input or a file, checks it, and
 * passes it to runScript with callbacks that both show the results and collect them for the JSON
 * document. runScript gives an interpreter the mapping functions before running the source. A
 * failure's message is split by typedScriptError into kind, position and text, while a person gets
 * it whole behind the source's name.
 */
#include "ScriptCommand.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Reporter.h"
#include "base/BoundedFile.h"
#include "base/Utf8.h"
#include "Arguments.h"
#include "JsonOutput.h"
#include "base/PrintableText.h"
#include "script/Script.h"
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/Corvex.h"
#include "model/Surface.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "device/MappingTransmission.h"
#include "ports/Wire.h"
#include "ports/RecordingFile.h"
#include "ScriptMapping.h"

using Script::Interpreter;

// Appends to messages without clearing it first, and leaves it as it was when the send fails.
juce::Result dumpCurrentMapping (const Corvex& engine, std::vector<Wire::Bytes>& messages)
{
    // The real send path, into an emulated unit, so what is printed is what went out.
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, "Tevrak X dump");
    if (auto sent = MappingTransmission::send (ports, unit.getPortName(), engine.getProductId(),
                                               engine.getCurrentMap().getModeIndex(), engine.getImage());
        sent.failed())
        return sent;
    for (const auto& message : unit.getReceived())
        messages.push_back (message.bytes);
    return juce::Result::ok();
}

juce::Result runScript (Corvex& engine, std::string_view source, bool printValues, const ScriptOutput& onOutput,
                        const ScriptOutput& onValue, const ScriptSaved& onSaved, const Script::Limits& limits,
                        const juce::File& programFile)
{
    // The interpreter lives for one run, so a script's definitions do not reach the next one. The
    // engine belongs to the caller: edits made before an error stay in it.
    Interpreter interpreter (limits);
    interpreter.onOutput = onOutput;
    // The functions have to be defined before run, which executes the source.
    defineMappingFunctions (interpreter, engine, onSaved, programFile);
    return interpreter.run (source, printValues ? onValue : ScriptOutput());
}

juce::Result runScript (Corvex& engine, std::string_view source, bool printValues, std::ostream& out,
                        const Script::Limits& limits)
{
    // The empty onSaved makes the save functions tell nobody, and the default programFile leaves
    // out their check against overwriting the running program.
    return runScript (
        engine, source, printValues, [&out] (const juce::String& text) { out << text << std::flush; },
        [&out] (const juce::String& value) { out << value << "\n"; }, {}, limits);
}

juce::var typedScriptError (const juce::String& interpreterMessage)
{
    // The interpreter puts where it stopped in front: "line L, column C: " when reading, "in
    // the expression at line L, column C: " or "in FUNCTION at ..." when running, and after
    // it the calls that waited, a line each. A NUL byte is one "at line L, column C";
    // anything else is about the source as a whole.
    auto lines = juce::StringArray::fromLines (interpreterMessage);
    juce::String kind ("input"), message (lines[0]), in;
    lines.remove (0);
    if (message.startsWith ("in ") && message.upToFirstOccurrenceOf (": ", false, false).contains (" at line "))
    {
        kind = "evaluation";
        in = message.substring (3).upToFirstOccurrenceOf (" at line ", false, false);
        message = message.fromFirstOccurrenceOf (" at ", false, false);
    }
    else if (message.startsWith ("line "))
        kind = "syntax";
    juce::var line, column;
    // The wildcard must match from "line " onwards, so a message that merely contains that word
    // keeps a void line and column.
    if (const auto at = message.indexOf ("line ");
        at >= 0 && message.substring (at).matchesWildcard ("line *, column *", false))
    {
        const auto where = message.substring (at + 5);
        // getIntValue reads the leading digits and stops at the comma, so "3, column 7: ..." gives
        // 3.
        line = where.getIntValue();
        column = where.fromFirstOccurrenceOf ("column ", false, false).getIntValue();
        // An "input" message has its position at the end and may have no ": " at all, in which
        // case fromFirstOccurrenceOf would return an empty string and lose the message.
        if (kind != "input")
            message = message.fromFirstOccurrenceOf (": ", false, false);
    }
    auto* error = new juce::DynamicObject();
    error->setProperty ("code", 1);
    error->setProperty ("kind", kind);
    error->setProperty ("message", message);
    error->setProperty ("line", line);
    error->setProperty ("column", column);
    if (kind == "evaluation")
    {
        // Code outside a function has no name to give, so the property is void there instead of
        // the interpreter's wording.
        error->setProperty ("function", in == "the expression" ? juce::var() : juce::var (in));
        juce::Array<juce::var> calls;
        for (const auto& call : lines)
            calls.add (call.trim());
        error->setProperty ("calls", calls);
    }
    return juce::var (error);
}

juce::String byteSize (juce::int64 bytes) { return BoundedFile::sizeText (bytes); }

juce::String withScriptFacts (const juce::String& text)
{
    // These are the default limits, not scriptCommandLimits(), so a caller that lowers the latter
    // does not change the text.
    const Script::Limits limits;
    const auto source = byteSize (limits.sourceBytes), output = byteSize (limits.outputBytes);
    return text.replace ("{scriptFunctions}", Interpreter().builtinNames().joinIntoString (" "))
        .replace ("{readerDepth}", juce::String (limits.readerDepth))
        .replace ("{evaluationDepth}", juce::String (limits.evaluationDepth))
        .replace ("{steps}", juce::String (limits.steps))
        .replace ("{memoryBytes}", byteSize (limits.memoryBytes))
        .replace ("{stringBytes}", byteSize (limits.stringBytes))
        .replace ("{sourceAndOutputBytes}", source == output ? source + " of source and of output"
                                                             : source + " of source, " + output + " of output")
        .replace ("{valueDepth}", juce::String (Script::maxValueDepth));
}

Script::Limits& scriptCommandLimits()
{
    // Handed out by reference and kept for the whole process, so a change made by a caller holds
    // for each later scriptCommand.
    static Script::Limits limits;
    return limits;
}

int scriptCommand (const Options& options, CommandIo& io)
{
    auto& reporter = io.reporter;
    const auto& limits = scriptCommandLimits();
    const auto maxScriptBytes = limits.sourceBytes;
    juce::MemoryBlock bytes;
    juce::String source = "-e"; // the file's path, or where else the program came from
    juce::Array<juce::var> values, saved;
    juce::MemoryOutputStream output; // a String appended to would copy itself at every display
    // Captures by reference and builds a new document at each call, so a failure's document still
    // holds the values, output and saves that came before the error.
    const auto document = [&] {
        auto made = reporter.document();
        made->setProperty ("source", source);
        made->setProperty ("values", values);
        made->setProperty ("output", output.toString());
        made->setProperty ("saved", saved);
        return made;
    };
    // Both forms: the text says where in front, the document says what and where apart.
    const auto fail = [&] (const juce::String& message) {
        auto failed = document();
        failed->setProperty ("error", typedScriptError (message));
        return reporter.failWith (1, printableText (source) + ": " + message, failed.get());
    };
    // The first source given wins: an expression, then standard input, then a file. bytes and
    // source are both set here, and fail puts source in front of its message.
    if (options.expression.given())
    {
        bytes.append (options.expression().toRawUTF8(), options.expression().getNumBytesAsUTF8());
    }
    else if (options.standardInput())
    {
        source = "standard input";
        if (! readWithLimit (io.in, maxScriptBytes, bytes))
            return fail (BoundedFile::tooLarge (maxScriptBytes));
    }
    else if (options.file() != juce::File())
    {
        source = options.file().getFullPathName();
        if (const auto read = BoundedFile::readOrWhy (options.file(), maxScriptBytes, bytes); read.failed())
            return fail (read.getErrorMessage());
    }
    else
    {
        return reporter.usageError ("script needs a FILE, - for standard input, or -e EXPR");
    }
    if (! isValidUtf8 (static_cast<const char*> (bytes.getData()), bytes.getSize()))
        return fail ("not UTF-8 text");

    // The view does not own its text: bytes must stay alive and unchanged until runScript returns.
    const std::string_view program (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto ran = runScript (
        io.engine, program, options.expression.given(),
        [&] (const juce::String& text) {
            // Kept for the document and shown at once. passOn reports with a void document, which
            // the JSON reporter ignores, so no text strays between the JSON documents.
            output << text;
            reporter.passOn (text);
        },
        [&] (const juce::String& value) {
            values.add (value);
            reporter.passOn (value + "\n");
        },
        [&] (const juce::File& file, int mode, bool setup) {
            // A mapping file holds one mode: say which, as the editor's Save does, off the
            // output the program displays. A setup holds a model too.
            const int product = io.engine.getProductId();
            auto* written = new juce::DynamicObject();
            written->setProperty ("file", file.getFullPathName());
            written->setProperty ("kind", setup ? "setup" : "mapping");
            written->setProperty ("mode", JsonOutput::mode (mode));
            if (setup)
                written->setProperty ("product", JsonOutput::product (product));
            // The var takes a counted reference to the object, which is what frees it later.
            saved.add (juce::var (written));
            reporter.note ((setup ? "Setup of " + modelNameOf (product) + ", " : juce::String())
                           + dawModeListEntry (mode) + " saved to " + printableText (file.getFullPathName()));
        },
        limits, options.standardInput() ? juce::File() : options.file());
    if (ran.failed())
        return fail (ran.getErrorMessage());
    // The text was already shown while the program ran, so just the document is left; a text
    // reporter prints nothing for an empty text.
    reporter.report ({}, document().get());
    return 0;
}
