// The editor's property boxes: what they show for the selected control, and the edits
// they make through its button.

#include "ContentComponent.h"
#include "model/ControlBoxes.h"
#include "model/Corvex.h"

namespace
{
// Looks the control up afresh by number in the engine's current map, mode and image, so a call
// after an edit sees the edit.
ControlBoxes::Boxes boxesFor (const Corvex& engine, MappableButton& button)
{
    const auto control = engine.getCurrentMap().getControlById (button.controlNumber);
    return ControlBoxes::forControl (engine.getCurrentMode(), button.controlNumber, button.kind, control,
                                     engine.getImage());
}

// Replaces the box's entries silently: a notification here could be taken for a choice by the user
// and start another edit.
void showBox (MapComboBox& box, const ControlBoxes::Box& contents)
{
    box.clear (juce::dontSendNotification);
    // Entries and values run in parallel: the third entry has index 2, item id 3 and the number
    // values[2]. A change to one list must be matched in the other, or selectedValue returns
    // another entry's number.
    box.values = contents.values;
    for (int i = 0; i < contents.entries.size(); ++i)
        box.addItem (contents.entries[i], i + 1);
    box.setSelectedItemIndex (contents.selected, juce::dontSendNotification);
}
} // namespace

void ContentComponent::showEditorFor (MappableButton& button)
{
    // One computed set serves all four boxes, so captions, enabled states and lists describe the
    // same moment.
    const auto boxes = boxesFor (engine, button);
    typeLabel.setText (boxes.type.caption, juce::dontSendNotification);
    valueLabel.setText (boxes.value.caption, juce::dontSendNotification);
    optionLabel.setText (boxes.option.caption, juce::dontSendNotification);

    typeBox.setEnabled (boxes.type.editable);
    channelBox.setEnabled (boxes.channel.editable);
    valueBox.setEnabled (boxes.value.editable);
    optionBox.setEnabled (boxes.option.editable);
    // A box that cannot be edited in this mode looks it.
    for (auto* box : { &typeBox, &channelBox, &valueBox, &optionBox })
        box->setAlpha (box->isEnabled() ? 1.0f : 0.5f);

    showBox (channelBox, boxes.channel);
    showBox (typeBox, boxes.type);
    showBox (valueBox, boxes.value);
    showBox (optionBox, boxes.option);
}

void ContentComponent::fillBox (MapComboBox& box, MappableButton& button)
{
    // Computes all four boxes but shows one. The box is recognised by its address, and whichever
    // is not the type, channel or value box gets the option contents.
    const auto boxes = boxesFor (engine, button);
    showBox (box, &box == &typeBox      ? boxes.type
                  : &box == &channelBox ? boxes.channel
                  : &box == &valueBox   ? boxes.value
                                        : boxes.option);
}

void ContentComponent::propertyBoxChanged (MapComboBox& box, MappableButton& button)
{
    using ControlBoxes::Which;
    const auto which = &box == &typeBox      ? Which::type
                       : &box == &channelBox ? Which::channel
                       : &box == &valueBox   ? Which::value
                                             : Which::option;
    // Both the item id and the number behind the entry go along, since the kind of box decides how
    // a choice is read. No edit back means the choice changes nothing, and control and boxes stay
    // as they are.
    const auto edit = ControlBoxes::editFor (which, button.controlNumber, box.getSelectedId(), box.selectedValue());
    if (! edit.has_value())
        return;
    // The edit must be applied before the value box is refilled, because the refill reads the type
    // back from the map and the image.
    button.apply (*edit);
    // Another type names the values otherwise.
    if (edit->setting == ControlEdits::Setting::type)
        fillBox (valueBox, button);
}
