#include "ScriptCommand.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Reporter.h"
#include "base/BoundedFile.h"
#include "base/DiskPath.h"
#include "base/Utf8.h"
#include "Arguments.h"
#include "JsonOutput.h"
#include "base/PrintableText.h"
#include "script/Script.h"
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/Corvex.h"
#include "model/MappingFile.h"
#include "model/Surface.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "ports/Wire.h"
#include "ports/RecordingFile.h"

namespace
{
using Script::Interpreter;
using Script::Value;
using Args = std::vector<Value>;

// Scripts name the message types as veltro-cli's JSON does.
juce::String scriptNameOfType (int typeCode) { return JsonOutput::messageType (typeCode).toString(); }

int typeCodeFromScriptName (const juce::String& name)
{
    for (const auto& type : messageTypes)
        if (name == scriptNameOfType (type.code))
            return type.code;
    return -1;
}

// A number or a name, as --model and --mode take them.
juce::String argumentText (const Value& v)
{
    return Interpreter::isInteger (v) ? juce::String (Interpreter::integerOf (v)) : Interpreter::textOf (v);
}

juce::File fileArgument (const Value& v)
{
    return DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), Interpreter::textOf (v));
}

// The control a legend names, as the panel prints it ("Flip", "Pan 1"); in another case only
// when that names one control ("Rec" and "REC" are two). -1 for none.
int controlIdOfLegend (const juce::String& legend)
{
    juce::Array<int> inAnyCase;
    for (const auto& control : Surface::shownControls())
    {
        if (control.name == legend)
            return control.controlId;
        if (control.name.equalsIgnoreCase (legend))
            inAnyCase.add (control.controlId);
    }
    return inAnyCase.size() == 1 ? inAnyCase[0] : -1;
}

juce::String legends()
{
    juce::StringArray names;
    for (const auto& control : Surface::shownControls())
        names.add (control.name.quoted());
    return names.joinIntoString (", ");
}

// The control's tree in the current mode, or an error that names what is wrong.
juce::ValueTree controlArgument (Interpreter& in, const char* function, const Value& id, int& controlId)
{
    if (Interpreter::isString (id))
    {
        controlId = controlIdOfLegend (Interpreter::textOf (id));
        if (controlId < 0)
            return in.fail (juce::String (function) + ": no control has the legend " + in.describe (id)
                            + " (argument 1); the legends are " + legends()),
                   juce::ValueTree();
        return Corvex::getInstance()->getCurrentMap().getControlById (controlId);
    }
    if (! Interpreter::isInteger (id))
        return in.fail (juce::String (function) + ": a control is named by its number or its legend, not "
                        + in.describe (id) + " (argument 1)"),
               juce::ValueTree();
    // Checked at full width: a number past 32 bits must not wrap onto a control.
    if (const auto number = Interpreter::integerOf (id); number < 1 || number > numControls)
        return in.fail (juce::String (function) + ": there is no control " + juce::String (number)
                        + " (controls are 1 to " + juce::String (numControls) + ")"),
               juce::ValueTree();
    controlId = (int) Interpreter::integerOf (id);
    const auto control = Corvex::getInstance()->getCurrentMap().getControlById (controlId);
    if (! control.isValid())
        in.fail (juce::String (function) + ": there is no control " + juce::String (controlId));
    return control;
}

// What the editor's boxes let a user choose for the control in the current mode; the
// returned text is empty when the edit is one the boxes allow.
juce::String refusal (int id, int mode, const juce::ValueTree& control, int typeCode, juce::int64 channel,
                      juce::int64 value)
{
    const auto prefix = "control " + juce::String (id) + " in mode " + dawModeListEntry (mode) + ": ";
    if (isKeyboard (id))
        return prefix + "the keyboard sends its notes; its boxes set curve, octave and transposition";
    if (! Surface::isSelectable (id))
        return prefix + "the editor cannot select it, so nothing sets it";
    const auto boxes = ControlBoxes::forControl (mode, id, kindOfControl (id), control, DeviceImage::get());
    if (! boxes.type.editable && ! boxes.channel.editable && ! boxes.value.editable)
        return prefix + "it can be set only in mode " + dawModeListEntry (userDefinedMode);

    const int currentType = typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString()));
    if (typeCode < 0)
        return prefix + "the type is one of \"note\", \"cc\", \"program\" and \"pitch-bend\" (argument 2)";
    if (! boxes.type.editable && typeCode != currentType)
        return prefix + "its type stays " + scriptNameOfType (currentType).quoted() + " (argument 2)";
    if (channel < 1 || channel > 16)
        return prefix + "the channel " + juce::String (channel) + " is not 1 to 16 (argument 3)";
    if (! boxes.channel.editable && channel != (int) control[MapIds::chan])
        return prefix + "its channel stays " + control[MapIds::chan].toString() + " (argument 3)";
    if (! boxes.value.editable && value != (int) control[MapIds::value])
        return prefix + "its value stays " + control[MapIds::value].toString() + " (argument 4)";
    if (boxes.value.editable && ! boxes.value.values.contains ((int) juce::jlimit<juce::int64> (-1, 1000, value)))
        return prefix + "the value " + juce::String (value) + " is not one its Message box offers ("
               + juce::String (boxes.value.values.getFirst()) + " to " + juce::String (boxes.value.values.getLast())
               + ") (argument 4)";
    return {};
}

// Why the text cannot name a file to save, or empty: names that are folders would put
// ".veltro" after the folder's own name, beside it.
juce::String notAFileName (const juce::String& name)
{
    if (name.isEmpty())
        return "is empty: the file needs a name";
    const auto last = name.fromLastOccurrenceOf ("/", false, false);
    if (last.isEmpty() || last == "." || last == "..")
        return "names a folder, not a file";
    return {};
}

void defineMappingFunctions (Interpreter& in, const ScriptSaved& onSaved, const juce::File& programFile)
{
    in.defineBuiltin ("model", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        const int productId = productIdForModel (argumentText (a[0]));
        if (productId < 0)
            return i.fail ("model: the model is " + juce::String (keyboardModelNumbers (", ", " or ")) + ", not "
                           + i.describe (a[0]));
        Corvex::getInstance()->setProductId (productId);
        return i.unspecified();
    });

    in.defineBuiltin ("mode", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        const int mode = modeFromArgument (argumentText (a[0]));
        if (mode < 0)
            return i.fail ("mode: the mode is a number from 1 to " + juce::String (numDawModes)
                           + " or a mode name, not " + i.describe (a[0]));
        Corvex::getInstance()->setCurrentMode (mode);
        return i.unspecified();
    });

    in.defineBuiltin ("set-control!", 4, 4, [] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        auto control = controlArgument (i, "set-control!", a[0], id);
        if (! control.isValid())
            return {};
        if (! Interpreter::isString (a[1]) && ! Interpreter::isSymbol (a[1]))
            return i.fail ("set-control!: the type is a string such as \"note\", not " + i.describe (a[1])
                           + " (argument 2)");
        if (! Interpreter::isInteger (a[2]) || ! Interpreter::isInteger (a[3]))
            return i.fail ("set-control!: the channel and the value are integers (argument "
                           + juce::String (Interpreter::isInteger (a[2]) ? 4 : 3) + ")");
        const int mode = Corvex::getInstance()->getCurrentMode();
        const int typeCode = typeCodeFromScriptName (Interpreter::textOf (a[1]));
        const auto channel = Interpreter::integerOf (a[2]);
        const auto value = Interpreter::integerOf (a[3]);
        if (const auto why = refusal (id, mode, control, typeCode, channel, value); why.isNotEmpty())
            return i.fail ("set-control!: " + why);
        auto& image = DeviceImage::get();
        ControlEdits::setType (control, mode, typeCode, image);
        ControlEdits::setChannel (control, mode, (int) channel, image);
        ControlEdits::setValue (control, mode, (int) value, image);
        return i.unspecified();
    });

    in.defineBuiltin ("control", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        const auto control = controlArgument (i, "control", a[0], id);
        if (! control.isValid())
            return {};
        // What the editor's boxes show: the type from the map, the channel and the value from the
        // device image where the boxes read them (a pedal's, from the settings all modes share).
        const int mode = Corvex::getInstance()->getCurrentMode();
        const auto boxes = ControlBoxes::forControl (mode, id, Surface::kindOf (id), control, DeviceImage::get());
        const int typeCode = typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString()));
        const bool read = ! isKeyboard (id);
        const int channel =
            read && boxes.channel.selected >= 0 ? boxes.channel.selected + 1 : (int) control[MapIds::chan];
        const int value =
            read && boxes.value.selected >= 0 ? boxes.value.values[boxes.value.selected] : (int) control[MapIds::value];
        return i.list ({ i.string (scriptNameOfType (typeCode)), i.integer (channel), i.integer (value) });
    });

    in.defineBuiltin ("controls", 0, 0, [] (Interpreter& i, const Args&) -> Value {
        std::vector<Value> pairs;
        for (const auto& control : Surface::shownControls())
            pairs.push_back (i.list ({ i.integer (control.controlId), i.string (control.name) }));
        return i.list (pairs);
    });

    in.defineBuiltin ("load", 1, 1, [] (Interpreter& i, const Args& a) -> Value {
        if (! Interpreter::isString (a[0]))
            return i.fail ("load: the file is a string, not " + i.describe (a[0]));
        if (auto loaded = loadMappingExplained (fileArgument (a[0])); loaded.failed())
            return i.fail ("load: " + loaded.getErrorMessage());
        return i.unspecified();
    });

    in.defineBuiltin ("save", 1, 2, [onSaved, programFile] (Interpreter& i, const Args& a) -> Value {
        if (! Interpreter::isString (a[0]))
            return i.fail ("save: the file is a string, not " + i.describe (a[0]));
        const bool replace = a.size() == 2 && Interpreter::isSymbol (a[1]) && Interpreter::textOf (a[1]) == "replace";
        if (a.size() == 2 && ! replace)
            return i.fail ("save: the only word after the file is 'replace");
        if (const auto why = notAFileName (Interpreter::textOf (a[0])); why.isNotEmpty())
            return i.fail ("save: " + Interpreter::textOf (a[0]).quoted() + " " + why);
        // As the editor's Save: a mapping file always has its extension.
        const auto file = MappingFile::withDefaultExtension (fileArgument (a[0]));
        // A dangling link is a file too: saving writes where it points.
        if ((file.exists() || file.isSymbolicLink()) && ! replace)
            return i.fail ("save: " + file.getFullPathName() + " exists; (save \"" + Interpreter::textOf (a[0])
                           + "\" 'replace) replaces it");
        if (file.isDirectory())
            return i.fail ("save: " + file.getFullPathName() + " is a folder");
        // 'replace is for an earlier mapping, never for the program itself.
        if (programFile != juce::File() && RecordingFile::sameFile (file, programFile))
            return i.fail ("save: " + file.getFullPathName() + " is the program being run");
        auto* engine = Corvex::getInstance();
        juce::String why;
        if (auto saved = engine->saveMapping (file, &why); saved.failed())
            return i.fail ("save: "
                           + (why.isNotEmpty() ? why : file.getFullPathName() + ": " + saved.getErrorMessage()));
        if (onSaved)
            onSaved (file, engine->getCurrentMode());
        return i.unspecified();
    });

    in.defineBuiltin ("dump", 0, 0, [] (Interpreter& i, const Args&) -> Value {
        std::vector<Wire::Bytes> messages;
        if (auto sent = dumpCurrentMapping (messages); sent.failed())
            return i.fail ("dump: " + sent.getErrorMessage());
        for (const auto& message : messages)
            if (! i.emit (Wire::toHex (message) + "\n"))
                return {};
        return i.unspecified();
    });
}
} // namespace

juce::Result loadMappingExplained (const juce::File& file)
{
    const auto loaded = Corvex::getInstance()->loadMapping (file);
    if (loaded.wasOk())
        return loaded;
    // A terminal says which file and why, instead of only that it failed.
    return juce::Result::fail (MappingFile::loadFailure (file, loaded.getErrorMessage()));
}

juce::Result dumpCurrentMapping (std::vector<Wire::Bytes>& messages)
{
    // The real send path, into an emulated unit, so what is printed is what went out.
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, "Tevrak X dump");
    ScopedMidiPortSystem useEmulatedPorts (ports);
    auto* engine = Corvex::getInstance();
    engine->setDeviceName (unit.getPortName());
    if (auto sent = engine->sendMapping(); sent.failed())
        return sent;
    for (const auto& message : unit.getReceived())
        messages.push_back (message.bytes);
    return juce::Result::ok();
}

juce::Result runScript (std::string_view source, bool printValues, const ScriptOutput& onOutput,
                        const ScriptOutput& onValue, const ScriptSaved& onSaved, const Script::Limits& limits,
                        const juce::File& programFile)
{
    Interpreter interpreter (limits);
    interpreter.onOutput = onOutput;
    defineMappingFunctions (interpreter, onSaved, programFile);
    return interpreter.run (source, printValues ? onValue : ScriptOutput());
}

juce::Result runScript (std::string_view source, bool printValues, std::ostream& out, const Script::Limits& limits)
{
    return runScript (
        source, printValues, [&out] (const juce::String& text) { out << text << std::flush; },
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
    if (const auto at = message.indexOf ("line ");
        at >= 0 && message.substring (at).matchesWildcard ("line *, column *", false))
    {
        const auto where = message.substring (at + 5);
        line = where.getIntValue();
        column = where.fromFirstOccurrenceOf ("column ", false, false).getIntValue();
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

int scriptCommand (const Options& options, CommandIo& io)
{
    auto& reporter = io.reporter;
    const auto maxScriptBytes = Script::Limits().sourceBytes;
    juce::MemoryBlock bytes;
    juce::String source = "-e"; // the file's path, or where else the program came from
    juce::Array<juce::var> values, saved;
    juce::String output;
    const auto document = [&] {
        auto made = reporter.document();
        made->setProperty ("source", source);
        made->setProperty ("values", values);
        made->setProperty ("output", output);
        made->setProperty ("saved", saved);
        return made;
    };
    // Both forms: the text says where in front, the document says what and where apart.
    const auto fail = [&] (const juce::String& message) {
        auto failed = document();
        failed->setProperty ("error", typedScriptError (message));
        return reporter.failWith (1, printableText (source) + ": " + message, failed.get());
    };
    if (options.expressionGiven)
    {
        bytes.append (options.expression.toRawUTF8(), options.expression.getNumBytesAsUTF8());
    }
    else if (options.standardInput)
    {
        source = "standard input";
        if (! readWithLimit (io.in, maxScriptBytes, bytes))
            return fail ("over " + byteSize (maxScriptBytes));
    }
    else if (options.file != juce::File())
    {
        source = options.file.getFullPathName();
        if (! BoundedFile::read (options.file, maxScriptBytes, bytes))
            return fail (BoundedFile::whyNotRead (options.file, maxScriptBytes));
    }
    else
    {
        return reporter.usageError ("script needs a FILE, - for standard input, or -e EXPR");
    }
    if (! isValidUtf8 (static_cast<const char*> (bytes.getData()), bytes.getSize()))
        return fail ("not UTF-8 text");

    const std::string_view program (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto ran = runScript (
        program, options.expressionGiven,
        [&] (const juce::String& text) {
            output << text;
            reporter.report (text, {});
        },
        [&] (const juce::String& value) {
            values.add (value);
            reporter.report (value + "\n", {});
        },
        [&] (const juce::File& file, int mode) {
            // A mapping file holds one mode: say which, as the editor's Save does, off the
            // output the program displays.
            auto* written = new juce::DynamicObject();
            written->setProperty ("file", file.getFullPathName());
            written->setProperty ("mode", JsonOutput::mode (mode));
            saved.add (juce::var (written));
            reporter.note (dawModeListEntry (mode) + " saved to " + printableText (file.getFullPathName()));
        },
        {}, options.standardInput ? juce::File() : options.file);
    if (ran.failed())
        return fail (ran.getErrorMessage());
    reporter.report ({}, document().get());
    return 0;
}
