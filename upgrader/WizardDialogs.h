#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zelvor
{
class DeviceSelectComponent;
class FirmwareSelectComponent;

// The wizard's modal boxes and its unit chooser dialog. The program shows them with
// JUCE; tests install a scripted set that records each box and answers the chooser.
class WizardDialogs
{
public:
    virtual ~WizardDialogs() = default;

    virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title,
                              const juce::String& message) = 0;

    // A synchronous two-button box; true for the first button.
    virtual bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText = "OK",
                              const juce::String& cancelText = "Cancel") = 0;

    // The version chooser, modal; returns the dialog's modal result.
    virtual int runVersionChooser (FirmwareSelectComponent& chooser, juce::Component* centreAround) = 0;

    // A native chooser for a "*.bin" file starting at the given file; an empty file when cancelled.
    virtual juce::File chooseFirmwareFile (const juce::File& start) = 0;

    // Shows the chooser modally; returns the dialog's modal result.
    virtual int runUnitChooser (DeviceSelectComponent& chooser, juce::Component* centreAround,
                                const juce::String& title) = 0;

    // An information box and a warning box through the current set.
    static void inform (const juce::String& title, const juce::String& message);
    static void warn (const juce::String& title, const juce::String& message);

    static WizardDialogs& current();
    static void setCurrent (WizardDialogs* dialogs);
};
} // namespace zelvor
