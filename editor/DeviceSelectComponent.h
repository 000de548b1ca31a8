#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// True when the port name looks like a Tevrak controller's.
bool isControllerPort (const juce::String& portName);

// The controller output ports, without empty names or case-insensitive repeats, in system order.
juce::StringArray listControllerPorts();

// The "Select your device" chooser: a list of controller ports with Connect and Cancel.
// While open it looks at the ports about once a second, so that a controller plugged in
// meanwhile shows up.
class DeviceSelectComponent final : public juce::Component,
                                    private juce::Button::Listener,
                                    private juce::ComboBox::Listener,
                                    private juce::Timer
{
public:
    DeviceSelectComponent();
    ~DeviceSelectComponent() override;

    // Looks at the ports again, keeping the chosen one (shown as gone when it has gone).
    void refresh();

    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::String selectedPort;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getConnectButton() noexcept { return connectButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    const juce::Label& getEmptyNote() const noexcept { return emptyNote; }

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override { refresh(); }
    void showWhetherListed();

    juce::ComboBox comboBox;
    juce::StringArray listed; // the port each entry of the box stands for
    juce::TextButton cancelButton { "Cancel" }, connectButton { "Connect" };
    // What an empty list means, and what to do about it.
    static inline const juce::String noControllerNote { "No Tevrak X controller found. Plug one in: it appears here." };
    juce::Label emptyNote { "EmptyNote", noControllerNote };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
