/*
 * Prints what each control of a loaded mapping or setup sends, as text for people and as typed
 * JSON. describeCommand settles the model and mode, loads the file into the engine and hands over
 * to describeCurrentMapping. That asks describeControls for rows, each holding a control's
 * captions, texts and JSON taken from the same boxes, and withFields wraps them to the terminal's
 * width. The rows depend on the engine's current mode, so the mode has to be set before they are
 * read; for a setup it is switched for a second table and then put back.
 */
#include "DescribeCommand.h"
#include "Arguments.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Reporter.h"
#include "JsonOutput.h"
#include "base/KeyboardModels.h"
#include "base/PrintableText.h"
#include "model/ControlReadout.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"
#include "model/Surface.h"
#include <ostream>

namespace
{
// What a person reads for a box: what it shows and, beside a message type, the name the JSON
// and scripts give it ("4) Pitch Bend (pitch-bend)"), so that the two words meet somewhere.
juce::String printedText (int controlId, const ControlBoxes::Boxes& boxes, const ControlBoxes::Box& box)
{
    // The type box is recognised by its address, so box must be a member of this boxes and not a
    // copy. A keyboard has its curve in that box, and a negative selection would index
    // messageTypes out of range; both take the plain text.
    if (&box != &boxes.type || isKeyboard (controlId) || box.selected < 0)
        return ControlReadout::shownText (box);
    return box.selectedText() + " (" + JsonOutput::messageType (messageTypes[box.selected].code).toString() + ")";
}

// The text after "N) " of an entry: its label.
juce::String labelOf (const juce::String& entry)
{
    // Only digits before the first ")" count as a number: "7) Volume" gives "Volume", while "Pan
    // (left)" stays whole.
    return entry.containsChar (')') && entry.upToFirstOccurrenceOf (")", false, false).containsOnly ("0123456789")
               ? entry.fromFirstOccurrenceOf (")", false, false).trim()
               : entry.trim();
}

// The caller works out value before the test here, so its expression must be harmless even when
// nothing is selected.
juce::var orNull (const ControlBoxes::Box& box, const juce::var& value)
{
    return box.selected >= 0 ? value : juce::var();
}

// What a control sends, typed: numbers as numbers, the message type by name, the value's
// number apart from its label; null where the editor's box shows nothing.
juce::var controlJson (int controlId, const juce::String& name, const ControlBoxes::Boxes& boxes)
{
    // Bound by position: the names must follow the order of the members in Boxes.
    const auto& [type, channel, value, option] = boxes;
    auto* object = new juce::DynamicObject();
    object->setProperty ("id", controlId);
    object->setProperty ("name", name);
    object->setProperty ("channel", orNull (channel, channel.selected + 1));
    if (isKeyboard (controlId))
    {
        object->setProperty ("curve", orNull (type, type.selected + 1));
        // The boxes show a sign, so "+2" has its plus removed and becomes the number 2.
        object->setProperty ("octave", orNull (value, value.selectedText().removeCharacters ("+").getIntValue()));
        object->setProperty ("transposition",
                             orNull (option, option.selectedText().removeCharacters ("+").getIntValue()));
        return juce::var (object);
    }
    // jmax keeps the index legal when nothing is selected (-1); orNull then discards the name
    // found for entry 0.
    object->setProperty ("type",
                         orNull (type, JsonOutput::messageType (messageTypes[juce::jmax (0, type.selected)].code)));
    juce::var sent;
    if (value.selected >= 0)
    {
        auto* number = new juce::DynamicObject();
        number->setProperty ("number", value.values[value.selected]);
        number->setProperty ("label", labelOf (value.selectedText()));
        sent = juce::var (number);
    }
    object->setProperty ("value", sent);
    if (controlId == ControlId::sustainPedal)
        object->setProperty ("sustain", orNull (option, option.selectedText()));
    else if (hasClockwise (controlId))
        object->setProperty ("clockwise", orNull (option, option.selected == 0));
    return juce::var (object);
}
} // namespace

std::vector<DescribedControl> describeControls (const Corvex& engine)
{
    std::vector<DescribedControl> described;
    for (const auto& control :
         ControlReadout::controlsOf (engine.getCurrentMode(), engine.getCurrentMap(), engine.getImage()))
    {
        DescribedControl row {
            control.controlId, control.name, {}, {}, {}, controlJson (control.controlId, control.name, control.boxes)
        };
        // captions, shown and printed grow together, so one index fits all three.
        for (const auto* box : control.boxesToShow())
        {
            row.captions.add (box->caption);
            row.shown.add (ControlReadout::shownText (*box));
            row.printed.add (printedText (control.controlId, control.boxes, *box));
        }
        described.push_back (row);
    }
    return described;
}

juce::String withFields (const juce::String& start, const juce::StringArray& fields)
{
    const juce::String separator (" | ");
    const auto indent = juce::String::repeatedString (" ", start.length());
    juce::String text, line (start);
    for (int i = 0; i < fields.size(); ++i)
    {
        // The first field stays beside the start however long it is, as breaking there would leave
        // a line with only the legend. With a terminalWidth of 80, a line of 60 takes a field of
        // 17 (60 + 3 + 17 = 80), but one of 18 goes to the next line.
        if (i > 0 && line.length() + separator.length() + fields[i].length() > terminalWidth)
        {
            text << line << "\n";
            line = indent + fields[i];
        }
        else
            line << (i > 0 ? separator : juce::String()) << fields[i];
    }
    return text + line + "\n";
}

juce::String legendWithId (const DescribedControl& control)
{
    return control.name + " (" + juce::String (control.controlId) + ")";
}

void describeCurrentMapping (Corvex& engine, const juce::File& file, bool modelGiven, Reporter& reporter)
{
    const int mode = engine.getCurrentMode();
    const auto modelIndex = keyboardModelIndexOfProduct (engine.getProductId());
    const juce::String model (modelIndex >= 0 ? keyboardModels[(size_t) modelIndex].name : "");

    juce::Array<juce::var> controls;
    juce::String text;
    // A setup holds its model; a mapping file holds none.
    const bool stored = SetupFile::isSetupFile (file);
    text << "File: " << printableText (file.getFullPathName()) << "\n"
         << "Model: " << model
         << (stored       ? " (from the setup)"
             : modelGiven ? " (from --model: the file holds no model)"
                          : " (assumed: the file holds no model; --model names one)")
         << "\n"
         << "Mode: " << dawModeListEntry (mode) << "\n";
    const auto described = describeControls (engine);
    // The widest legend is found first so that the fields of every control begin in the same
    // column; the table of a setup below reuses this width.
    int nameWidth = 0;
    for (const auto& control : described)
        nameWidth = juce::jmax (nameWidth, legendWithId (control).length());

    for (const auto& control : described)
    {
        juce::StringArray fields;
        for (int i = 0; i < control.captions.size(); ++i)
            fields.add (control.captions[i] + ": " + control.printed[i]);
        controls.add (control.json);
        text << withFields (legendWithId (control).paddedRight (' ', nameWidth + 2), fields);
    }

    // A setup keeps the User Defined table whichever mode it selects: show it too.
    juce::Array<juce::var> table;
    // When the setup selects User Defined itself, the controls above already are that table.
    if (stored && mode != userDefinedMode)
    {
        // describeControls reads the engine's current mode, so the engine is switched for this
        // loop and set back after it; the caller would otherwise be left with another mode than
        // the file's.
        engine.setCurrentMode (userDefinedMode);
        text << "User Defined table (kept for " << dawModeListEntry (userDefinedMode) << "):\n";
        for (const auto& control : describeControls (engine))
        {
            if (! ControlReadout::isInUserDefinedTable (control.controlId))
                continue; // shared by every mode: shown above
            juce::StringArray fields;
            for (int i = 0; i < control.captions.size(); ++i)
                fields.add (control.captions[i] + ": " + control.printed[i]);
            table.add (control.json);
            text << withFields (legendWithId (control).paddedRight (' ', nameWidth + 2), fields);
        }
        engine.setCurrentMode (mode);
    }

    auto root = reporter.document();
    root->setProperty ("file", file.getFullPathName());
    root->setProperty ("product", JsonOutput::product (engine.getProductId()));
    root->setProperty ("modelStored", stored);
    // stored is tested first, as in the text above, so a setup reads "file" even when --model was
    // given too.
    root->setProperty ("modelFrom", stored ? "file" : modelGiven ? "--model" : "default");
    root->setProperty ("mode", JsonOutput::mode (mode));
    root->setProperty ("controls", controls);
    // The property is left out, not empty, when there is no second table.
    if (stored && mode != userDefinedMode)
        root->setProperty ("userDefinedTable", table);
    reporter.report (text, root.get());
}

int describeCommand (const Options& given, CommandIo& io)
{
    if (given.file() == juce::File())
        return io.reporter.usageError ("describe needs a mapping or setup file");
    juce::String setupConflict;
    // From here on use options, not given: it carries the model and mode that a setup brings. A
    // clash with the command line is a usage error and is reported before the engine is touched.
    const auto options = withSetupChoices (given, setupConflict);
    if (setupConflict.isNotEmpty())
        return io.reporter.usageError (setupConflict);
    if (auto loaded = prepareEngine (io.engine, options); loaded.failed())
        return io.reporter.fail (1, loaded.getErrorMessage());
    describeCurrentMapping (io.engine, options.file(), options.productId.given(), io.reporter);
    return 0;
}
