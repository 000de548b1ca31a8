/*
 * Gathers, for each control the surface shows, its id, name and filled boxes, ready to be printed.
 * userDefinedTableOf builds the same list for User Defined mode and keeps only the controls that
 * have a record in that table.
 */
#include "ControlReadout.h"
#include "Surface.h"

namespace ControlReadout
{
juce::Array<const ControlBoxes::Box*> Control::boxesToShow() const
{
    // These point into this Control's own boxes, so they hold only while it lives and stays where
    // it is.
    juce::Array<const ControlBoxes::Box*> shown { &boxes.type, &boxes.channel, &boxes.value };
    if (ControlBoxes::hasOption (controlId))
        shown.add (&boxes.option);
    return shown;
}

juce::String shownText (const ControlBoxes::Box& box)
{
    // Nothing selected is -1, which must not reach selectedText as an index.
    return box.selected >= 0 ? box.selectedText() : juce::String ("-");
}

bool isInUserDefinedTable (int controlId) { return ! isKeyboard (controlId) && ! isPedalOrWheel (controlId); }

std::vector<Control> controlsOf (int mode, const ModeMap& map, const DeviceImage& image)
{
    std::vector<Control> controls;
    for (const auto& shown : Surface::shownControls())
    {
        controls.push_back ({ shown.controlId, shown.name,
                              ControlBoxes::forControl (mode, shown.controlId, Surface::kindOf (shown.controlId),
                                                        map.getControlById (shown.controlId), image) });
    }
    return controls;
}

std::vector<Control> userDefinedTableOf (const juce::ValueTree& userDefinedMap, const DeviceImage& image)
{
    std::vector<Control> table;
    // The list is a temporary that lasts as long as the loop, so its controls can be moved out.
    for (auto& control : controlsOf (userDefinedMode, ModeMap::wrapping (userDefinedMap), image))
        if (isInUserDefinedTable (control.controlId))
            table.push_back (std::move (control));
    return table;
}
} // namespace ControlReadout
