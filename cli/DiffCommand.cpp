#include "Arguments.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DescribeCommand.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "model/Corvex.h"
#include "model/DeviceImage.h"
#include "model/SetupFile.h"

namespace
{
// What the editor shows for one file: its model (a setup's own), its mode and every control's boxes.
struct Shown
{
    int productId = 0;
    int mode = 0;
    std::vector<DescribedControl> controls;
    // A setup's User Defined table, which it keeps whichever mode it selects; empty for a
    // mapping file, or a setup that selects User Defined (controls shows it then).
    std::vector<DescribedControl> userDefined;
};

// Loads the file into an engine of its own, as a new start of the tool has it, so that nothing
// of the other file shows through a box this one leaves alone.
// A setup whose model or mode --model or --mode contradicts gives, in conflict, why.
juce::Result show (const Options& options, const juce::File& file, Shown& shown, juce::String& conflict)
{
    Corvex engine;
    Options named (options);
    named.file = file;
    const auto one = withSetupChoices (named, conflict);
    if (conflict.isNotEmpty())
        return juce::Result::fail (conflict);
    if (auto loaded = prepareEngine (engine, one); loaded.failed())
        return loaded;
    shown = { engine.getProductId(), engine.getCurrentMode(), describeControls (engine), {} };
    if (SetupFile::isSetupFile (file) && shown.mode != userDefinedMode)
    {
        engine.setCurrentMode (userDefinedMode);
        shown.userDefined = describeControls (engine);
        engine.setCurrentMode (shown.mode);
    }
    return juce::Result::ok();
}

juce::var change (const juce::String& from, const juce::String& to)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("from", from);
    object->setProperty ("to", to);
    return juce::var (object);
}
} // namespace

int diffCommand (const Options& options, CommandIo& io)
{
    if (options.file() == juce::File() || options.otherFile() == juce::File())
        return io.reporter.usageError ("diff needs two mapping or setup files");
    Shown a, b;
    for (auto [file, shown] : { std::pair (options.file(), &a), std::pair (options.otherFile(), &b) })
    {
        juce::String conflict;
        if (auto loaded = show (options, file, *shown, conflict); conflict.isNotEmpty())
            return io.reporter.usageError (conflict);
        else if (loaded.failed())
            return io.reporter.fail (2, loaded.getErrorMessage());
    }

    juce::String text;
    juce::Array<juce::var> differences;
    auto root = io.reporter.document();
    root->setProperty (
        "files", juce::Array<juce::var> { options.file().getFullPathName(), options.otherFile().getFullPathName() });
    const auto modelName = modelNameOf;
    // Only setups hold a model: two mapping files are read as the same one.
    root->setProperty ("model", a.productId == b.productId ? juce::var()
                                                           : change (modelName (a.productId), modelName (b.productId)));
    if (a.productId != b.productId)
        text << "Model: " << modelName (a.productId) << " -> " << modelName (b.productId) << "\n";
    root->setProperty ("mode",
                       a.mode == b.mode ? juce::var() : change (dawModeListEntry (a.mode), dawModeListEntry (b.mode)));
    if (a.mode != b.mode)
        text << "Mode: " << dawModeListEntry (a.mode) << " -> " << dawModeListEntry (b.mode) << "\n";

    // Both files show the same panel: the same controls, in the same order, with the same boxes.
    // A setup's User Defined table is compared too, named so, where the panel shows another mode.
    const auto compare = [&] (const std::vector<DescribedControl>& fromList,
                              const std::vector<DescribedControl>& toList, bool userDefinedTable) {
        for (size_t c = 0; c < fromList.size() && c < toList.size(); ++c)
        {
            const auto& from = fromList[c];
            const auto& to = toList[c];
            // The keyboard, pedals and wheels are every mode's: compared once, on the panel.
            if (userDefinedTable && (isKeyboard (from.controlId) || isPedalOrWheel (from.controlId)))
                continue;
            for (int box = 0; box < from.captions.size(); ++box)
            {
                if (from.shown[box] == to.shown[box])
                    continue;
                // Where the line would pass the terminal's width, the new value goes under the box's name.
                const auto head = (userDefinedTable ? dawModeDisplayName (userDefinedMode) + ": " : juce::String())
                                  + legendWithId (from) + "  ";
                auto line = head + from.captions[box] + ": " + from.printed[box] + " -> " + to.printed[box];
                if (line.length() > terminalWidth)
                    line = head + from.captions[box] + ": " + from.printed[box] + "\n"
                           + juce::String::repeatedString (" ", head.length()) + "-> " + to.printed[box];
                text << line << "\n";
                auto* difference = new juce::DynamicObject();
                difference->setProperty ("id", from.controlId);
                difference->setProperty ("name", from.name);
                difference->setProperty ("box", from.captions[box]);
                difference->setProperty ("from", from.shown[box]);
                difference->setProperty ("to", to.shown[box]);
                difference->setProperty ("userDefinedTable", userDefinedTable);
                differences.add (juce::var (difference));
            }
        }
    };
    compare (a.controls, b.controls, false);
    // Against a setup of User Defined mode, its panel is its table.
    const auto& tableOfA = a.userDefined.empty() && a.mode == userDefinedMode ? a.controls : a.userDefined;
    const auto& tableOfB = b.userDefined.empty() && b.mode == userDefinedMode ? b.controls : b.userDefined;
    if (! a.userDefined.empty() || ! b.userDefined.empty())
        compare (tableOfA, tableOfB, true);
    const bool same = a.productId == b.productId && a.mode == b.mode && differences.isEmpty();
    root->setProperty ("same", same);
    root->setProperty ("differences", differences);
    io.reporter.report (same ? juce::String() : text, root.get());
    return same ? 0 : 1;
}
