#include "DescribeCommand.h"
#include "base/Json.h"
#include "base/KeyboardModels.h"
#include "model/ControlBoxes.h"
#include "model/Corvex.h"
#include "model/Surface.h"
#include <ostream>

namespace
{
// The boxes a reader needs for a control: type, channel and value always, the option box
// where the control has one.
juce::Array<const ControlBoxes::Box*> boxesToShow (int controlId, const ControlBoxes::Boxes& boxes)
{
    juce::Array<const ControlBoxes::Box*> shown { &boxes.type, &boxes.channel, &boxes.value };
    if (ControlBoxes::hasOption (controlId))
        shown.add (&boxes.option);
    return shown;
}

// A box with nothing selected shows nothing: printed as "-".
juce::String shownText (const ControlBoxes::Box& box)
{
    return box.selected >= 0 ? box.selectedText() : juce::String ("-");
}
} // namespace

void describeCurrentMapping (const juce::File& file, bool json, std::ostream& out)
{
    auto* engine = Corvex::getInstance();
    const int mode = engine->getCurrentMode();
    const auto map = engine->getCurrentMap();
    const auto modelIndex = keyboardModelIndexOfProduct (engine->getProductId());
    const juce::String model (modelIndex >= 0 ? keyboardModels[(size_t) modelIndex].name : "");

    juce::Array<juce::var> controls;
    juce::StringArray lines;
    const auto shown = Surface::shownControls();
    int nameWidth = 0;
    for (const auto& control : shown)
        nameWidth = juce::jmax (nameWidth, control.name.length());

    for (const auto& control : shown)
    {
        const auto boxes = ControlBoxes::forControl (mode, control.controlId, Surface::kindOf (control.controlId),
                                                     map.getControlById (control.controlId), DeviceImage::get());
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", control.controlId);
        object->setProperty ("legend", control.name);
        juce::StringArray fields;
        for (const auto* box : boxesToShow (control.controlId, boxes))
        {
            object->setProperty (box->caption, shownText (*box));
            fields.add (box->caption + ": " + shownText (*box));
        }
        controls.add (juce::var (object));
        lines.add (control.name.paddedRight (' ', nameWidth + 2) + fields.joinIntoString (" | "));
    }

    if (json)
    {
        auto* root = new juce::DynamicObject();
        root->setProperty ("file", file.getFullPathName());
        root->setProperty ("model", model);
        root->setProperty ("mode", dawModeDisplayName (mode));
        root->setProperty ("controls", controls);
        out << Json::write (juce::var (root)) << "\n";
        return;
    }

    out << "File: " << file.getFullPathName() << "\n"
        << "Model: " << model << "\n"
        << "Mode: " << dawModeDisplayName (mode) << "\n";
    for (const auto& line : lines)
        out << line << "\n";
}
