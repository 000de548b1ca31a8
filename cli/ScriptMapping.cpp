/*
 * Gives a script interpreter the functions that read, edit, load, save and dump the engine's
 * mapping. Each function checks its arguments, reports a problem through the interpreter's fail,
 * and otherwise works on the engine they all share, so model, mode and load change what later
 * calls see. Edits are held to what the editor's boxes allow: boxesOf works out the boxes for the
 * current mode, shownSettings reads them and refusal compares a wanted edit with them. Arguments
 * are checked before the first edit, so a refused call leaves the mapping as it was.
 */
#include "ScriptMapping.h"
#include "base/DiskPath.h"
#include "Arguments.h"
#include "JsonOutput.h"
#include "base/KeyboardModels.h"
#include "model/ControlBoxes.h"
#include "model/ControlEdits.h"
#include "model/Corvex.h"
#include "model/MappingFile.h"
#include "model/SetupFile.h"
#include "model/Surface.h"
#include "ports/RecordingFile.h"
#include "ports/Wire.h"

namespace
{
using Script::Interpreter;
using Script::Value;
using Args = std::vector<Value>;

// Scripts name the message types as veltro-cli's JSON does.
juce::String scriptNameOfType (int typeCode) { return JsonOutput::messageType (typeCode).toString(); }

// Found by producing each type's script name and comparing, so reading and printing cannot drift
// apart. The match is case-sensitive, and -1 stands for no match; refusal turns that into the
// message.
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
    // The integer 5 and the string "5" both give "5", so the lookups behind model and mode handle
    // one form.
    return Interpreter::isInteger (v) ? juce::String (Interpreter::integerOf (v)) : Interpreter::textOf (v);
}

// The working directory is read at each call, not once when the functions are defined.
juce::File fileArgument (const Value& v)
{
    return DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), Interpreter::textOf (v));
}

// The controls a legend names, as the panel prints it ("Flip", "Pan 1"): the one written so, or
// else each written so in another case ("rec": Rec and REC).
std::vector<Surface::ShownControl> controlsOfLegend (const juce::String& legend)
{
    // An exact match returns alone at once, even if others were collected before it: "REC" gives
    // just REC, while "rec" gives both Rec and REC. An unknown legend gives an empty list.
    std::vector<Surface::ShownControl> inAnyCase;
    for (const auto& control : Surface::shownControls())
    {
        if (control.name == legend)
            return { control };
        if (control.name.equalsIgnoreCase (legend))
            inAnyCase.push_back (control);
    }
    return inAnyCase;
}

// Every legend, quoted, for the error that a legend nobody has produces.
juce::String legends()
{
    juce::StringArray names;
    for (const auto& control : Surface::shownControls())
        names.add (control.name.quoted());
    return names.joinIntoString (", ");
}

// "Jog Wheel (18)": a control as describe prints it.
juce::String legendOf (int controlId)
{
    // A number that no shown control has still gets a usable text, "control N".
    for (const auto& control : Surface::shownControls())
        if (control.controlId == controlId)
            return control.name + " (" + juce::String (controlId) + ")";
    return "control " + juce::String (controlId);
}

// The control's tree in the current mode, or an error that names what is wrong.
juce::ValueTree controlArgument (const Corvex& engine, Interpreter& in, const char* function, const Value& id,
                                 int& controlId)
{
    // On an error the interpreter has been told and an invalid tree comes back, so a caller tests
    // isValid and returns an empty value without a second message. controlId is to be used only
    // when the tree is valid.
    if (Interpreter::isString (id))
    {
        const auto named = controlsOfLegend (Interpreter::textOf (id));
        if (named.size() > 1)
        {
            juce::StringArray matches;
            for (const auto& control : named)
                matches.add (control.name.quoted() + " (" + juce::String (control.controlId) + ")");
            // Taken off the list so that three matches read "A, B and C". More than one match is
            // certain here, so the joined part is never empty.
            const auto last = matches.strings.removeAndReturn (matches.size() - 1);
            // The comma operator runs fail for its effect, discards its value and returns the
            // empty tree.
            return in.fail (juce::String (function) + ": " + in.describe (id) + " matches "
                            + matches.joinIntoString (", ") + " and " + last + " (argument 1)"),
                   juce::ValueTree();
        }
        if (named.empty())
            return in.fail (juce::String (function) + ": no control has the legend " + in.describe (id)
                            + " (argument 1); the legends are " + legends()),
                   juce::ValueTree();
        controlId = named.front().controlId;
        return engine.getCurrentMap().getControlById (controlId);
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
    // Set before the lookup, so the caller's variable changes even when the map turns out to have
    // no such control.
    controlId = (int) Interpreter::integerOf (id);
    const auto control = engine.getCurrentMap().getControlById (controlId);
    if (! control.isValid())
        in.fail (juce::String (function) + ": there is no control " + juce::String (controlId));
    return control;
}

// What the editor's boxes hold for the control in the current mode.
ControlBoxes::Boxes boxesOf (const Corvex& engine, int id, const juce::ValueTree& control)
{
    // Computed anew from the engine's current mode and image at each call; boxes taken before an
    // edit or a mode change do not follow it.
    return ControlBoxes::forControl (engine.getCurrentMode(), id, Surface::kindOf (id), control, engine.getImage());
}

// "control 5 in mode 2) Cubase (MCP): ", in front of what a box does not allow.
juce::String inMode (const Corvex& engine, int id)
{
    return "control " + juce::String (id) + " in mode " + dawModeListEntry (engine.getCurrentMode()) + ": ";
}

// A type, channel and value as the editor's boxes show them (a pedal's from the settings all
// modes share); the map's own where a box shows nothing (the buttons in Pro Tools).
struct Settings
{
    // type is a message type's code, not its index, and channel counts from 1.
    int type, channel, value;
};

Settings shownSettings (int id, const juce::ValueTree& control, const ControlBoxes::Boxes& boxes)
{
    // Start from the map's own settings; a box that shows something then overrides its field.
    Settings shown { typeCodeFromIndex (typeIndexFromName (control[MapIds::type].toString())),
                     (int) control[MapIds::chan], (int) control[MapIds::value] };
    // The keyboard is left out because its type box holds the velocity curve and its value box the
    // octave, neither of which is a message type or value.
    if (! isKeyboard (id) && boxes.type.selected >= 0)
        shown.type = messageTypes[boxes.type.selected].code;
    // The box counts from 0: entry 0 is channel 1 and entry 15 is channel 16.
    if (boxes.channel.selected >= 0)
        shown.channel = boxes.channel.selected + 1;
    // selected is a position in values, not the value itself, so it has to be looked up.
    if (! isKeyboard (id) && boxes.value.selected >= 0)
        shown.value = boxes.value.values[boxes.value.selected];
    return shown;
}

// What the editor's boxes let a user choose for the control in the current mode; the
// returned text is empty when the edit is one the boxes allow.
juce::String refusal (const Corvex& engine, int id, const juce::ValueTree& control, int typeCode, juce::int64 channel,
                      juce::int64 value)
{
    // The checks run from the general to the particular: first whether the control can be set at
    // all, then argument by argument, so the message names the first obstacle.
    const auto prefix = inMode (engine, id);
    if (isKeyboard (id))
        return prefix + "the keyboard sends its notes; set-keyboard! sets its channel, curve, octave and transposition";
    if (! Surface::isSelectable (id))
        return prefix + "the editor cannot select it, so nothing sets it";
    const auto boxes = boxesOf (engine, id, control);
    // With all three boxes locked, no argument could help, so the message names the mode where
    // editing works. With some locked, each is judged on its own below.
    if (! boxes.type.editable && ! boxes.channel.editable && ! boxes.value.editable)
        return prefix + "it can be set only in mode " + dawModeListEntry (userDefinedMode);

    // A locked box still accepts what it already shows. If the type is fixed at "cc", a call that
    // passes "cc" goes on to the channel, and one that passes "note" is refused.
    const auto shown = shownSettings (id, control, boxes);
    if (typeCode < 0)
        return prefix + "the type is one of \"note\", \"cc\", \"program\" and \"pitch-bend\" (argument 2)";
    if (! boxes.type.editable && typeCode != shown.type)
        return prefix + "its type stays " + scriptNameOfType (shown.type).quoted() + " (argument 2)";
    // Compared at 64 bits: 4294967297 would become 1 if it were cut to an int first, and pass as a
    // channel.
    if (channel < 1 || channel > 16)
        return prefix + "the channel " + juce::String (channel) + " is not 1 to 16 (argument 3)";
    if (! boxes.channel.editable && channel != shown.channel)
        return prefix + "its channel stays " + juce::String (shown.channel) + " (argument 3)";
    if (! boxes.value.editable && value != shown.value)
        return prefix + "its value stays " + juce::String (shown.value) + " (argument 4)";
    // The list holds ints, so the value is clamped before it is narrowed: 4294967297 becomes 1000
    // instead of wrapping to 1. This works as long as no box offers -1 or 1000, the two ends that
    // stand for everything outside.
    if (boxes.value.editable && ! boxes.value.values.contains ((int) juce::jlimit<juce::int64> (-1, 1000, value)))
        return prefix + "the value " + juce::String (value) + " is not one its Message box offers ("
               + juce::String (boxes.value.values.getFirst()) + " to " + juce::String (boxes.value.values.getLast())
               + ") (argument 4)";
    // Empty means allowed; callers test for that and not for a flag.
    return {};
}

// The keyboard's octave and transposition boxes offer -4 to +8: codes 4 to 16.
constexpr int shiftCodeOffset = 8;

// The keyboard's boxes in set-keyboard!'s order, numbered as describe --json numbers them.
struct KeyboardBox
{
    // The name used in error messages; low and high are both allowed, in the numbers a script
    // writes.
    const char* what;
    int low, high;
};
// The position in this table is the argument's position in set-keyboard!, which indexes both with
// the same n. A reordered or added entry needs the same change in the function's argument count
// and in its four edits.
constexpr KeyboardBox keyboardBoxes[] = {
    { "channel", 1, 16 }, { "curve", 1, numVelocityCurves }, { "octave", -4, 8 }, { "transposition", -4, 8 }
};

// Why the text cannot name a file to save, or empty: names that are folders would put
// ".veltro" after the folder's own name, beside it.
juce::String notAFileName (const juce::String& name)
{
    // The returned text continues a sentence that starts with the quoted name. "songs/" leaves
    // nothing after the last slash and counts as a folder, as do "." and "songs/.."; "songs/a"
    // leaves "a" and passes. A name without a slash is looked at whole.
    if (name.isEmpty())
        return "is empty: the file needs a name";
    const auto last = name.fromLastOccurrenceOf ("/", false, false);
    if (last.isEmpty() || last == "." || last == "..")
        return "names a folder, not a file";
    return {};
}

void defineKeyboardAndOptionFunctions (Interpreter& in, Corvex& engine)
{
    in.defineBuiltin ("set-keyboard!", 4, 4, [&engine] (Interpreter& i, const Args& a) -> Value {
        // All four arguments are checked before the first edit, so a wrong transposition does not
        // leave a changed channel behind.
        for (size_t n = 0; n < std::size (keyboardBoxes); ++n)
        {
            const auto& box = keyboardBoxes[n];
            const auto argument = " (argument " + juce::String ((int) n + 1) + ")";
            if (! Interpreter::isInteger (a[n]))
                return i.fail ("set-keyboard!: the channel, curve, octave and transposition are integers" + argument);
            if (const auto number = Interpreter::integerOf (a[n]); number < box.low || number > box.high)
                return i.fail ("set-keyboard!: the " + juce::String (box.what) + " " + juce::String (number)
                               + " is not " + juce::String (box.low) + " to " + juce::String (box.high) + argument);
        }
        // Fetched at the call, so it belongs to the mode chosen last. The edits below are given
        // both this tree and the engine's image.
        auto keyboard = engine.getCurrentMap().getControlById (ControlId::keyboard);
        auto& image = engine.getImage();
        const int mode = engine.getCurrentMode();
        ControlEdits::setChannel (keyboard, mode, (int) Interpreter::integerOf (a[0]), image);
        // Scripts count curves from 1 and the edit from 0: curve 1 is passed as 0.
        ControlEdits::setCurve (keyboard, (int) Interpreter::integerOf (a[1]) - 1, image);
        // The offset turns the script's range into codes: -4 becomes 4, 0 becomes 8 and 8 becomes
        // 16.
        ControlEdits::setOctave (keyboard, (int) Interpreter::integerOf (a[2]) + shiftCodeOffset, image);
        ControlEdits::setTransposition (keyboard, (int) Interpreter::integerOf (a[3]) + shiftCodeOffset, image);
        return i.unspecified();
    });

    in.defineBuiltin ("keyboard", 0, 0, [&engine] (Interpreter& i, const Args&) -> Value {
        // The keyboard's boxes, numbered as describe --json numbers them.
        const auto boxes =
            boxesOf (engine, ControlId::keyboard, engine.getCurrentMap().getControlById (ControlId::keyboard));
        // A box that shows nothing (a header byte no entry stands for) gives ().
        const auto shown = [&i] (const ControlBoxes::Box& box, int first) {
            // first is the number of the box's first entry. In the octave box, which starts at -4,
            // position 0 gives -4 and position 4 gives 0.
            return box.selected >= 0 ? i.integer (box.selected + first) : i.list ({});
        };
        // For the keyboard the general boxes carry other things: type is the curve, value the
        // octave and option the transposition. The list has set-keyboard!'s argument order, so it
        // can be passed back when no element is ().
        return i.list (
            { shown (boxes.channel, 1), shown (boxes.type, 1), shown (boxes.value, -4), shown (boxes.option, -4) });
    });

    in.defineBuiltin ("set-sustain!", 2, 2, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        auto control = controlArgument (engine, i, "set-sustain!", a[0], id);
        // controlArgument has already reported the error, so the empty value just ends the call.
        if (! control.isValid())
            return {};
        const auto boxes = boxesOf (engine, id, control);
        if (id != ControlId::sustainPedal)
            return i.fail ("set-sustain!: " + inMode (engine, id) + "only " + legendOf (ControlId::sustainPedal)
                           + " has a Sustain box (argument 1)");
        // The polarity is the entry's position in the Sustain box, found by its exact text.
        // Anything but a string becomes -1 too, so both mistakes share one message.
        const int polarity =
            Interpreter::isString (a[1]) ? boxes.option.entries.indexOf (Interpreter::textOf (a[1])) : -1;
        if (polarity < 0)
            return i.fail ("set-sustain!: the polarity is " + boxes.option.entries[0].quoted() + " or "
                           + boxes.option.entries[1].quoted() + ", not " + i.describe (a[1]) + " (argument 2)");
        ControlEdits::setSustain (control, polarity, engine.getImage());
        return i.unspecified();
    });

    in.defineBuiltin ("sustain", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        const auto control = controlArgument (engine, i, "sustain", a[0], id);
        if (! control.isValid())
            return {};
        if (id != ControlId::sustainPedal)
            return i.fail ("sustain: only " + legendOf (ControlId::sustainPedal) + " has a Sustain box (argument 1)");
        const auto boxes = boxesOf (engine, id, control);
        // The text is one of the box's entries, so set-sustain! accepts it back; a box that shows
        // nothing gives ().
        return boxes.option.selected >= 0 ? i.string (boxes.option.selectedText()) : i.list ({});
    });

    in.defineBuiltin ("set-clockwise!", 2, 2, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        auto control = controlArgument (engine, i, "set-clockwise!", a[0], id);
        if (! control.isValid())
            return {};
        // Two controls have this box, so the message names both by legend and number.
        if (! hasClockwise (id))
            return i.fail ("set-clockwise!: " + inMode (engine, id) + "only " + legendOf (ControlId::jogWheel) + " and "
                           + legendOf (ControlId::jogButton) + " have a Clockwise box (argument 1)");
        // The box may exist and still be locked in this mode, which is why this is a separate
        // check with a message of its own.
        if (! boxesOf (engine, id, control).option.editable)
            return i.fail ("set-clockwise!: " + inMode (engine, id) + "it can be set only in mode "
                           + dawModeListEntry (userDefinedMode));
        if (! Interpreter::isBoolean (a[1]))
            return i.fail ("set-clockwise!: the direction is #t (Yes) or #f (No), not " + i.describe (a[1])
                           + " (argument 2)");
        // The box's first entry, "Yes", is the factory direction.
        ControlEdits::setClockwise (control, engine.getCurrentMode(), Interpreter::isTrue (a[1]) ? 0 : 1,
                                    engine.getImage());
        return i.unspecified();
    });

    in.defineBuiltin ("clockwise", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        const auto control = controlArgument (engine, i, "clockwise", a[0], id);
        if (! control.isValid())
            return {};
        if (! hasClockwise (id))
            return i.fail ("clockwise: only " + legendOf (ControlId::jogWheel) + " and "
                           + legendOf (ControlId::jogButton) + " have a Clockwise box (argument 1)");
        const auto boxes = boxesOf (engine, id, control);
        // The reverse of set-clockwise!: entry 0 is #t, any other selected entry is #f, and
        // nothing selected gives ().
        return boxes.option.selected >= 0 ? i.boolean (boxes.option.selected == 0) : i.list ({});
    });
}
} // namespace

// The functions keep a reference to engine, so it must outlive the interpreter. onSaved and
// programFile are copied into the save functions and need not last.
void defineMappingFunctions (Interpreter& in, Corvex& engine, const ScriptSaved& onSaved, const juce::File& programFile)
{
    in.defineBuiltin ("model", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        const int productId = productIdForModel (argumentText (a[0]));
        if (productId < 0)
            return i.fail ("model: the model is " + juce::String (keyboardModelNumbers (", ", " or ")) + ", not "
                           + i.describe (a[0]));
        engine.setProductId (productId);
        return i.unspecified();
    });

    in.defineBuiltin ("mode", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        const int mode = modeFromArgument (argumentText (a[0]));
        if (mode < 0)
            return i.fail ("mode: the mode is a number from 1 to " + juce::String (numDawModes)
                           + " or a mode name, not " + i.describe (a[0]));
        // The functions that work on a control look up the current mode when they are called, so
        // this decides which mode's map later calls read and edit.
        engine.setCurrentMode (mode);
        return i.unspecified();
    });

    in.defineBuiltin ("set-control!", 4, 4, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        auto control = controlArgument (engine, i, "set-control!", a[0], id);
        if (! control.isValid())
            return {};
        // A symbol is accepted as well as a string: 'note and "note" name the same type.
        if (! Interpreter::isString (a[1]) && ! Interpreter::isSymbol (a[1]))
            return i.fail ("set-control!: the type is a string such as \"note\", not " + i.describe (a[1])
                           + " (argument 2)");
        // If the channel is an integer, the value must be the wrong one, hence argument 4;
        // otherwise the channel is named, even when both are wrong.
        if (! Interpreter::isInteger (a[2]) || ! Interpreter::isInteger (a[3]))
            return i.fail ("set-control!: the channel and the value are integers (argument "
                           + juce::String (Interpreter::isInteger (a[2]) ? 4 : 3) + ")");
        const int mode = engine.getCurrentMode();
        const int typeCode = typeCodeFromScriptName (Interpreter::textOf (a[1]));
        // Channel and value stay at 64 bits until refusal has seen them, so that an oversized
        // number is refused and not wrapped.
        const auto channel = Interpreter::integerOf (a[2]);
        const auto value = Interpreter::integerOf (a[3]);
        if (const auto why = refusal (engine, id, control, typeCode, channel, value); why.isNotEmpty())
            return i.fail ("set-control!: " + why);
        auto& image = engine.getImage();
        // All three are written even where a box is locked; refusal has made sure that a locked
        // one equals what is shown. It has also bounded channel and value, so the casts to int
        // lose nothing.
        ControlEdits::setType (control, mode, typeCode, image);
        ControlEdits::setChannel (control, mode, (int) channel, image);
        ControlEdits::setValue (control, mode, (int) value, image);
        return i.unspecified();
    });

    in.defineBuiltin ("control", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        int id = 0;
        const auto control = controlArgument (engine, i, "control", a[0], id);
        if (! control.isValid())
            return {};
        // Reports what the boxes show, not the bare map, in set-control!'s argument order: type,
        // channel, value.
        const auto shown = shownSettings (id, control, boxesOf (engine, id, control));
        return i.list (
            { i.string (scriptNameOfType (shown.type)), i.integer (shown.channel), i.integer (shown.value) });
    });

    defineKeyboardAndOptionFunctions (in, engine);

    in.defineBuiltin ("controls", 0, 0, [&engine] (Interpreter& i, const Args&) -> Value {
        std::vector<Value> pairs;
        // Each element is a two-item list, number first and then legend; either item can be given
        // to the functions that take a control.
        for (const auto& control : Surface::shownControls())
            pairs.push_back (i.list ({ i.integer (control.controlId), i.string (control.name) }));
        return i.list (pairs);
    });

    in.defineBuiltin ("load", 1, 1, [&engine] (Interpreter& i, const Args& a) -> Value {
        if (! Interpreter::isString (a[0]))
            return i.fail ("load: the file is a string, not " + i.describe (a[0]));
        juce::String why;
        // Takes a mapping or a setup file. The script is told the text in why, not the result's
        // own message.
        if (auto loaded = SetupFile::loadEitherKind (engine, fileArgument (a[0]), &why); loaded.failed())
            return i.fail ("load: " + why);
        return i.unspecified();
    });

    // (save "F.veltro") writes the current mode's mapping, (save-setup "F.veltroset") the whole
    // setup; both as the editor's Save and Save Setup, with the same care for what is there.
    struct Saving
    {
        // What differs between the two save functions; the checks before writing are shared. The
        // lambdas capture nothing, which is what lets them convert to plain function pointers.
        const char* name;
        bool setup;
        juce::File (*withExtension) (const juce::File&);
        juce::Result (*write) (Corvex&, const juce::File&, juce::String*);
    };
    const Saving savings[] = {
        { "save", false, MappingFile::withDefaultExtension,
          [] (Corvex& saved, const juce::File& file, juce::String* why) { return saved.saveMapping (file, why); } },
        { "save-setup", true, SetupFile::withDefaultExtension,
          [] (Corvex& saved, const juce::File& file, juce::String* why) {
              return SetupFile::save (saved, file, why);
          } },
    };
    // Each function captures its own copy of saving, since the savings array is gone once
    // defineMappingFunctions returns.
    for (const auto& saving : savings)
        in.defineBuiltin (
            saving.name, 1, 2, [&engine, onSaved, programFile, saving] (Interpreter& i, const Args& a) -> Value {
                const juce::String name (saving.name);
                if (! Interpreter::isString (a[0]))
                    return i.fail (name + ": the file is a string, not " + i.describe (a[0]));
                // Just the symbol counts: the string "replace" is refused by the next check.
                const bool replace =
                    a.size() == 2 && Interpreter::isSymbol (a[1]) && Interpreter::textOf (a[1]) == "replace";
                if (a.size() == 2 && ! replace)
                    return i.fail (name + ": the only word after the file is 'replace");
                // Checked on the text as the script wrote it, before an extension is added that
                // would turn "songs/" into a file name.
                if (const auto why = notAFileName (Interpreter::textOf (a[0])); why.isNotEmpty())
                    return i.fail (name + ": " + Interpreter::textOf (a[0]).quoted() + " " + why);
                // As the editor's Save: a file always has its extension.
                const auto file = saving.withExtension (fileArgument (a[0]));
                // A dangling link is a file too: saving writes where it points.
                if ((file.exists() || file.isSymbolicLink()) && ! replace)
                    return i.fail (name + ": " + file.getFullPathName() + " exists; (" + name + " \""
                                   + Interpreter::textOf (a[0]) + "\" 'replace) replaces it");
                // An existing folder gets this far only with 'replace, since without it the check
                // above has already stopped the call. Replacing applies to files, never to a
                // folder.
                if (file.isDirectory())
                    return i.fail (name + ": " + file.getFullPathName() + " is a folder");
                // 'replace is for an earlier mapping, never for the program itself.
                if (programFile != juce::File() && RecordingFile::sameFile (file, programFile))
                    return i.fail (name + ": " + file.getFullPathName() + " is the program being run");
                juce::String why;
                if (auto saved = saving.write (engine, file, &why); saved.failed())
                    return i.fail (
                        name + ": "
                        + (why.isNotEmpty() ? why : file.getFullPathName() + ": " + saved.getErrorMessage()));
                // Called after a successful write and only if the caller wants to know. A setup
                // passes the current mode as well, with the flag that tells it from a mapping.
                if (onSaved)
                    onSaved (file, engine.getCurrentMode(), saving.setup);
                return i.unspecified();
            });

    in.defineBuiltin ("dump", 0, 0, [&engine] (Interpreter& i, const Args&) -> Value {
        // All messages are gathered before the first is printed, so a failed send prints none of
        // them.
        std::vector<Wire::Bytes> messages;
        if (auto sent = dumpCurrentMapping (engine, messages); sent.failed())
            return i.fail ("dump: " + sent.getErrorMessage());
        // One line of hex for each message. When emit returns false the loop stops at once and the
        // call ends without a message of its own.
        for (const auto& message : messages)
            if (! i.emit (Wire::toHex (message) + "\n"))
                return {};
        return i.unspecified();
    });
}
