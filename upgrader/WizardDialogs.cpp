/*
 * Shows the wizard's boxes and choosers through one replaceable set of dialogs. The static
 * inform() and warn() go through current(), which returns the set given to setCurrent(), or a JUCE
 * one when there is none. The JUCE calls are modal, so each returns only after the user has
 * answered.
 */
#include "WizardDialogs.h"
#include "DeviceSelectComponent.h"
#include "FirmwareSelectComponent.h"
#include "ui/ChooserDialog.h"

namespace zelvor
{
namespace
{
class JuceWizardDialogs final : public WizardDialogs
{
public:
    void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBox (icon, title, message);
    }

    bool askOkCancel (const juce::String& title, const juce::String& message, const juce::String& okText,
                      const juce::String& cancelText) override
    {
        // With no callback passed, JUCE runs the box modally and returns the answer itself.
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, title, message, okText,
                                                   cancelText, nullptr, nullptr);
    }

    int runUnitChooser (DeviceSelectComponent& chooser, juce::Component* centreAround,
                        const juce::String& title) override
    {
        return ChooserDialog::runModal (chooser, centreAround, title);
    }

    int runVersionChooser (FirmwareSelectComponent& chooser, juce::Component* centreAround) override
    {
        return ChooserDialog::runModal (chooser, centreAround, "Firmware Version");
    }

    juce::File chooseFirmwareFile (const juce::File& start) override
    {
        juce::FileChooser chooser ("Choose The Firmware File", start, "*.bin", true);
        return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
    }
};

// A borrowed pointer: an installed set must stay alive until setCurrent (nullptr) or another set
// replaces it.
WizardDialogs* installed = nullptr;
} // namespace

WizardDialogs& WizardDialogs::current()
{
    if (installed != nullptr)
        return *installed;
    // Built the first time no set is installed, then kept for the rest of the run.
    static JuceWizardDialogs juceDialogs;
    return juceDialogs;
}

void WizardDialogs::inform (const juce::String& title, const juce::String& message)
{
    current().showMessage (juce::MessageBoxIconType::InfoIcon, title, message);
}

void WizardDialogs::warn (const juce::String& title, const juce::String& message)
{
    current().showMessage (juce::MessageBoxIconType::WarningIcon, title, message);
}

void WizardDialogs::setCurrent (WizardDialogs* dialogs) { installed = dialogs; }
} // namespace zelvor
