#include "Arguments.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DescribeCommand.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "model/Corvex.h"
#include "model/DeviceImage.h"

namespace
{
// What the editor shows for one file: its mode and every control's boxes.
struct Shown
{
    int mode = 0;
    std::vector<DescribedControl> controls;
};

// Loads the file into an engine of its own, as a new start of the tool has it, so that nothing
// of the other file shows through a box this one leaves alone.
juce::Result show (const Options& options, const juce::File& file, Shown& shown)
{
    Corvex engine;
    Options one (options);
    one.file = file;
    if (auto loaded = prepareEngine (engine, one); loaded.failed())
        return loaded;
    shown = { engine.getCurrentMode(), describeControls (engine) };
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
    if (options.file == juce::File() || options.otherFile == juce::File())
        return io.reporter.usageError ("diff needs two mapping files");
    Shown a, b;
    for (auto [file, shown] : { std::pair (options.file, &a), std::pair (options.otherFile, &b) })
        if (auto loaded = show (options, file, *shown); loaded.failed())
            return io.reporter.fail (2, loaded.getErrorMessage());

    juce::String text;
    juce::Array<juce::var> differences;
    auto root = io.reporter.document();
    root->setProperty ("files",
                       juce::Array<juce::var> { options.file.getFullPathName(), options.otherFile.getFullPathName() });
    root->setProperty ("mode",
                       a.mode == b.mode ? juce::var() : change (dawModeListEntry (a.mode), dawModeListEntry (b.mode)));
    if (a.mode != b.mode)
        text << "Mode: " << dawModeListEntry (a.mode) << " -> " << dawModeListEntry (b.mode) << "\n";

    // Both files show the same panel: the same controls, in the same order, with the same boxes.
    for (size_t c = 0; c < a.controls.size() && c < b.controls.size(); ++c)
    {
        const auto& from = a.controls[c];
        const auto& to = b.controls[c];
        for (int box = 0; box < from.captions.size(); ++box)
        {
            if (from.shown[box] == to.shown[box])
                continue;
            // Where the line would pass the terminal's width, the new value goes under the box's name.
            const auto head = legendWithId (from) + "  ";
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
            differences.add (juce::var (difference));
        }
    }
    const bool same = a.mode == b.mode && differences.isEmpty();
    root->setProperty ("same", same);
    root->setProperty ("differences", differences);
    io.reporter.report (same ? juce::String() : text, root.get());
    return same ? 0 : 1;
}
