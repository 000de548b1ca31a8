#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Reporter;
class Corvex;

// One control as the editor's panel shows it in the engine's current mode: its id, its
// legend, each box's caption and what it shows ("-" for nothing), what describe and diff
// print for it (the same, with a message type's JSON name beside it: "2) CC (cc)"), and the
// same typed as JSON.
struct DescribedControl
{
    int controlId;
    juce::String name;
    juce::StringArray captions, shown, printed;
    juce::var json;
};

// Every control of the engine's current map, in the panel's order.
std::vector<DescribedControl> describeControls (const Corvex& engine);

// "Flip (1)": a control's legend with its id, as describe and diff print it.
juce::String legendWithId (const DescribedControl& control);

// start, then the fields apart by " | ", and a newline; where the next field would pass the
// terminal's width, it goes on the next line, indented to where the fields start. A field is
// never cut: one wider than the room stands whole.
juce::String withFields (const juce::String& start, const juce::StringArray& fields);

// Reports what every control of the engine's current map sends, as the editor's boxes show
// it, one line per control in surface order (or one JSON object); for describe. A mapping file
// holds no model: the header says which one was assumed, named by --model or the default. A
// setup's User Defined table is shown too, the engine's mode set back after.
void describeCurrentMapping (Corvex& engine, const juce::File& file, bool modelGiven, Reporter& reporter);
