// The editor's property boxes: what they show for the selected control, and the edits
// they make through its button.

#include "ContentComponent.h"
#include "FunctionLabels.h"
#include "model/Corvex.h"

namespace
{
// "-4" ... "+8": octave shift or transposition for list index 0..12.
juce::String shiftText (int index)
{
    const int shift = index - 4;
    return shift > 0 ? "+" + juce::String (shift) : juce::String (shift);
}

int typePosition (int typeCode)
{
    for (int i = 0; i < numMessageTypes; ++i)
        if (messageTypeOrder[i] == typeCode)
            return i;
    return -1;
}
} // namespace

void ContentComponent::showEditorFor (MappableButton& button)
{
    const int id = button.controlNumber;
    const auto* engine = Corvex::getInstance();
    const int mode = engine != nullptr ? engine->getCurrentMode() : cubaseMode;

    typeLabel.setText (isKeyboard (id) ? "Velocity Curve" : "Msg Type", juce::dontSendNotification);
    valueLabel.setText (isKeyboard (id) ? "Octave" : "Message", juce::dontSendNotification);
    optionLabel.setText (isKeyboard (id)       ? "Trans"
                         : isPedalOrWheel (id) ? "Sustain"
                                               : "Clockwise",
                         juce::dontSendNotification);

    bool type = false, channel = false, value = false, option = false;
    if (isKeyboard (id))
    {
        type = channel = value = option = true;
    }
    else if (isPedalOrWheel (id))
    {
        type = channel = true;
        value = id != ControlId::pitchWheel;
        option = id == ControlId::sustainPedal;
    }
    else if (mode == userDefinedMode)
    {
        type = id != ControlId::progButton && id != ControlId::jogButton;
        channel = id != ControlId::fader;
        value = true;
        option = hasClockwise (id);
    }
    typeBox.setEnabled (type);
    channelBox.setEnabled (channel);
    valueBox.setEnabled (value);
    optionBox.setEnabled (option);
    // A box that cannot be edited in this mode looks it.
    for (auto* box : { &typeBox, &channelBox, &valueBox, &optionBox })
        box->setAlpha (box->isEnabled() ? 1.0f : 0.5f);

    for (auto* box : { &channelBox, &typeBox, &valueBox, &optionBox })
        fillBox (*box, button);
}

void ContentComponent::fillBox (MapComboBox& box, MappableButton& button)
{
    box.clear (juce::dontSendNotification);
    box.values.clear();

    const int id = button.controlNumber;
    const auto* engine = Corvex::getInstance();
    const int mode = engine != nullptr ? engine->getCurrentMode() : cubaseMode;
    const auto& image = DeviceImage::get();
    const auto& header = image.keyboardHeader;
    const auto record = (size_t) recordIndexOf (id);
    // Only the pedals and wheels have a record in the pedal table.
    const ControlRecord pedalRecord = isPedalOrWheel (id) ? image.pedalRecords[record] : ControlRecord {};
    const auto& modeRecord = image.modeTable (mode)[record];
    const int typeCode = isKeyboard (id) ? noteType : button.getTypeCode();
    int selected = -1;

    auto addShiftItems = [&box] {
        for (int i = 0; i < 13; ++i)
            box.addItem (shiftText (i), i + 1);
    };

    if (&box == &typeBox)
    {
        if (isKeyboard (id))
        {
            for (int i = 0; i < 7; ++i)
                box.addItem ("Curve " + juce::String (i + 1), i + 1);
            selected = header[3];
        }
        else
        {
            const char* names[numMessageTypes] = { "Note", "CC", "Program", "Pitch Bend" };
            for (int i = 0; i < numMessageTypes; ++i)
                box.addItem (juce::String (i + 1) + ") " + names[i], i + 1);
            selected = (! isPedalOrWheel (id) && mode == proToolsMode) ? -1 : typePosition (typeCode);
        }
    }
    else if (&box == &channelBox)
    {
        for (int ch = 1; ch <= 16; ++ch)
            box.addItem (juce::String (ch), ch);
        if (isKeyboard (id))
            selected = header[0] & 0x0F;
        else if (isPedalOrWheel (id))
            selected = pedalRecord[1] & 0x0F;
        else
            selected = mode == proToolsMode ? -1 : modeRecord[1] & 0x0F;
    }
    else if (&box == &valueBox)
    {
        if (isKeyboard (id))
        {
            addShiftItems();
            selected = header[1] - 4;
        }
        else if (isPedalOrWheel (id))
        {
            const auto* names = FunctionLabels::valueNameTable (typeCode);
            for (int n = 0; n < 128; ++n)
            {
                box.addItem (juce::String (n) + ") " + names[n], n + 1);
                box.values.add (n);
            }
            selected = pedalRecord[2];
        }
        else
        {
            for (int n = 0; n < FunctionLabels::valueListCount (mode, button.kind); ++n)
            {
                box.addItem (juce::String (n) + ") " + FunctionLabels::valueListName (mode, button.kind, n, typeCode),
                             n + 1);
                box.values.add (FunctionLabels::valueListItem (mode, button.kind, n));
            }
            const bool shown = mode == userDefinedMode || mode == nuendoMode || mode == cubaseMode || mode == 4;
            selected = shown ? FunctionLabels::valueListPosition (mode, button.kind, modeRecord[2]) : -1;
        }
    }
    else if (&box == &optionBox)
    {
        if (isKeyboard (id))
        {
            addShiftItems();
            selected = header[2] - 4;
        }
        else if (isPedalOrWheel (id))
        {
            box.addItem ("by treading", 1);
            box.addItem ("by loosening", 2);
            selected = id == ControlId::sustainPedal ? button.getSustain() : -1;
        }
        else if (mode == userDefinedMode)
        {
            box.addItem ("1) Yes", 1);
            box.addItem ("2) No", 2);
            selected = hasClockwise (id) ? button.getClockwise() : -1;
        }
    }

    box.setSelectedItemIndex (selected, juce::dontSendNotification);
}

void ContentComponent::propertyBoxChanged (MapComboBox& box, MappableButton& button)
{
    const int id = button.controlNumber;
    const int item = box.getSelectedId();
    if (item <= 0)
        return;

    if (&box == &typeBox)
    {
        if (isKeyboard (id))
        {
            button.setCurve (item - 1);
        }
        else
        {
            button.setType (typeCodeFromIndex (juce::jlimit (1, numMessageTypes, item) - 1));
            fillBox (valueBox, button);
        }
    }
    else if (&box == &channelBox)
    {
        button.setChannel (item);
    }
    else if (&box == &valueBox)
    {
        if (isKeyboard (id))
            button.setOctave (item + 3);
        else
            button.setValue (box.selectedValue());
    }
    else if (&box == &optionBox)
    {
        if (isKeyboard (id))
            button.setTransposition (item - 1);
        else if (id == ControlId::sustainPedal)
            button.setSustain (item - 1);
        else if (hasClockwise (id))
            button.setClockwise (item - 1);
    }
}
