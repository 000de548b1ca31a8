#pragma once

#include "model/ControlEdits.h"
#include "model/DeviceImage.h"
#include "model/ModeMap.h"
#include <juce_gui_basics/juce_gui_basics.h>

class Corvex;

// The clickable stand-in for one hardware control on the surface picture. It is bound to
// that control's tree in the current map, and it is the one place where edits are made:
// each setter writes the device image first and then the tree property.
class MappableButton final : public juce::TextButton
{
public:
    // Edits the engine's current map and image; the engine outlives the button.
    explicit MappableButton (Corvex& engine, const juce::String& name = {});

    void setControl (const juce::ValueTree& control);

    // The control's name, its id and what it sends now, asked each time it shows.
    juce::String getTooltip() override;

    int getTypeCode() const;
    int getValue() const { return (int) valueValue.getValue(); }
    int getClockwise() const { return (int) clockwiseValue.getValue(); }
    int getSustain() const { return (int) sustainValue.getValue(); }

    // Every edit of the control: the model writes the image's bytes first, then the property.
    void apply (ControlEdits::Edit edit);
    void setChannel (int channel);
    void setCurve (int curve);
    void setOctave (int octaveCode);
    void setTransposition (int listIndex);
    void setType (int typeCode);
    void setValue (int value);
    void setSustain (int byLoosening);
    void setClockwise (int reversed);

    // The shared transport button stands for control 24 (state 1, text "2") or 25 (state 0, "1").
    static inline juce::uint8 sharedButtonState = 1;
    void flipSharedButton (const ModeMap& map);

    int controlNumber = -1;
    int kind = -1;
    // The control the surface shows it for, even where the map lacks that control (a file may
    // leave it out: then controlNumber is 0); 0 for the buttons without a control.
    int surfaceControl = -1;

private:
    int currentMode() const;
    Corvex& engine;
    juce::ValueTree controlTree;

    juce::Value typeValue { juce::var (0) }, channelValue, valueValue { juce::var (0) }, clockwiseValue, sustainValue,
        curveValue, octaveValue, transpositionValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};

// A combo box that remembers one number per item.
class MapComboBox final : public juce::ComboBox
{
public:
    MapComboBox() = default;

    juce::Array<int> values;
    int selectedValue() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapComboBox)
};

// Lists the eleven host modes as "1) Nuendo (MCP)" ... with the engine's mode selected.
class CtModeComboBox final : public juce::ComboBox
{
public:
    explicit CtModeComboBox (const Corvex& engine);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CtModeComboBox)
};

// A command button of the editor's bottom row.
class CommandButton final : public juce::TextButton
{
public:
    explicit CommandButton (const juce::String& buttonText) : juce::TextButton (buttonText) {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandButton)
};
