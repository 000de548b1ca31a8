/*
 * Carries one edit into two places: the bytes of the device image and a property of the control's
 * tree. set hands the edit to the setter its setting names, and each setter writes the bytes
 * before the property, so whoever listens to the tree finds the image already changed.
 * recordToWrite decides whether a type, channel, value or direction has bytes to change; where it
 * has none, the tree alone changes. The properties are set without an undo manager.
 */
#include "ControlEdits.h"

namespace ControlEdits
{
ControlRecord* recordToWrite (int controlId, int mode, DeviceImage& image)
{
    // Answered before the index is taken, since neither table below holds a record for the
    // keyboard.
    if (isKeyboard (controlId))
        return nullptr;
    const auto record = (size_t) recordIndexOf (controlId);
    // One index serves two tables, so the kind of control must pick the table: a pedal gets its
    // record in any mode, while a button in Cubase mode gets nullptr.
    if (isPedalOrWheel (controlId))
        return &image.pedalRecords[record];
    // Buttons, the jog wheel and the fader reach the controller only through User Defined.
    return mode == userDefinedMode ? &image.userDefinedTable()[record] : nullptr;
}

void setType (juce::ValueTree control, int mode, int typeCode, DeviceImage& image)
{
    if (auto* record = recordToWrite (control[MapIds::id], mode, image))
        writeRecordType (*record, typeCode);
    // The tree keeps the type's name, while the record above takes its code.
    control.setProperty (MapIds::type, typeName (typeCode), nullptr);
}

void setChannel (juce::ValueTree control, int mode, int channel, DeviceImage& image)
{
    const int id = control[MapIds::id];
    // The keyboard is asked about first: recordToWrite gives nullptr for it, and its channel would
    // then reach only the tree.
    if (isKeyboard (id))
        writeKeyboardChannel (image.keyboardHeader, channel);
    else if (auto* record = recordToWrite (id, mode, image))
        writeRecordChannel (*record, channel);
    control.setProperty (MapIds::chan, channel, nullptr);
}

void setValue (juce::ValueTree control, int mode, int value, DeviceImage& image)
{
    if (auto* record = recordToWrite (control[MapIds::id], mode, image))
        writeRecordValue (*record, value);
    control.setProperty (MapIds::value, value, nullptr);
}

void setCurve (juce::ValueTree keyboard, int curve, DeviceImage& image)
{
    writeKeyboardSetting (image.keyboardHeader, KeyboardByte::curve, curve);
    keyboard.setProperty (MapIds::curve, curve, nullptr);
}

void setOctave (juce::ValueTree keyboard, int octaveCode, DeviceImage& image)
{
    writeKeyboardSetting (image.keyboardHeader, KeyboardByte::octave, octaveCode);
    keyboard.setProperty (MapIds::octave, octaveCode, nullptr);
}

void setTransposition (juce::ValueTree keyboard, int transpositionCode, DeviceImage& image)
{
    writeKeyboardSetting (image.keyboardHeader, KeyboardByte::transposition, transpositionCode);
    keyboard.setProperty (MapIds::transposition, transpositionCode, nullptr);
}

void setSustain (juce::ValueTree pedal, int byLoosening, DeviceImage& image)
{
    // No mode is asked for, because the pedal has the same record in every mode.
    writeSustainBytes (image.pedalRecords[(size_t) recordIndexOf (ControlId::sustainPedal)], byLoosening);
    pedal.setProperty (MapIds::sustain, byLoosening, nullptr);
}

void setClockwise (juce::ValueTree control, int mode, int reversed, DeviceImage& image)
{
    if (auto* record = recordToWrite (control[MapIds::id], mode, image))
        writeClockwiseBytes (*record, reversed);
    control.setProperty (MapIds::clockwise, reversed, nullptr);
}
void set (juce::ValueTree control, int mode, Edit edit, DeviceImage& image)
{
    // The four cases that pass no mode on write bytes that the modes share: the keyboard's header
    // and the sustain pedal's record.
    switch (edit.setting)
    {
        case Setting::type: return setType (control, mode, edit.value, image);
        case Setting::channel: return setChannel (control, mode, edit.value, image);
        case Setting::value: return setValue (control, mode, edit.value, image);
        case Setting::curve: return setCurve (control, edit.value, image);
        case Setting::octave: return setOctave (control, edit.value, image);
        case Setting::transposition: return setTransposition (control, edit.value, image);
        case Setting::sustain: return setSustain (control, edit.value, image);
        case Setting::clockwise: return setClockwise (control, mode, edit.value, image);
    }
}
} // namespace ControlEdits
