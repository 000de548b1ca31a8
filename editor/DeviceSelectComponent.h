#pragma once

#include "ui/ChooserComponent.h"

// True when the port name looks like a Tevrak controller's.
bool isControllerPort (const juce::String& portName);

// The controller output ports, without empty names or case-insensitive repeats, in system order.
juce::StringArray listControllerPorts();

// The "Select your device" chooser: a list of controller ports with Connect and Cancel.
// While open it looks at the ports about once a second, so that a controller plugged in
// meanwhile shows up.
class DeviceSelectComponent final : public ChooserComponent,
                                    private juce::Timer
{
public:
    DeviceSelectComponent();
    ~DeviceSelectComponent() override;

    // Looks at the ports again, keeping the chosen one (shown as gone when it has gone).
    void refresh();

    juce::String selectedPort;

    juce::TextButton& getConnectButton() noexcept { return getConfirmButton(); }

private:
    bool mayConfirm() override;
    void selectionChanged() override;
    void timerCallback() override { refresh(); }
    void explainIfEmpty();

    juce::StringArray listed; // the port each entry of the box stands for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};
