#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zelvor
{
class DeviceSelectComponent;

// The wizard's modal boxes and its unit chooser dialog. The program shows them with
// JUCE; tests install a scripted set that records each box and answers the chooser.
class WizardDialogs
{
public:
    virtual ~WizardDialogs() = default;

    virtual void showMessage (juce::MessageBoxIconType icon, const juce::String& title,
                              const juce::String& message) = 0;

    // A synchronous OK / Cancel box; true for OK.
    virtual bool askOkCancel (const juce::String& title, const juce::String& message) = 0;

    // Shows the chooser modally; returns the dialog's modal result.
    virtual int runUnitChooser (DeviceSelectComponent& chooser, juce::Component* centreAround,
                                const juce::String& title) = 0;

    static WizardDialogs& current();
    static void setCurrent (WizardDialogs* dialogs);
};
} // namespace zelvor
