#include "WizardDialogs.h"
#include "DeviceSelectComponent.h"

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

    bool askOkCancel (const juce::String& title, const juce::String& message) override
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::InfoIcon, title, message, "OK", "Cancel",
                                                   nullptr, nullptr);
    }

    int runUnitChooser (DeviceSelectComponent& chooser, juce::Component* centreAround, const juce::String& title) override
    {
        juce::DialogWindow::LaunchOptions options;
        options.content.setNonOwned (&chooser);
        options.dialogTitle = title;
        options.componentToCentreAround = centreAround;
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = false;
        options.useBottomRightCornerResizer = false;
        return options.runModal();
    }
};

WizardDialogs* installed = nullptr;
} // namespace

WizardDialogs& WizardDialogs::current()
{
    if (installed != nullptr)
        return *installed;
    static JuceWizardDialogs juceDialogs;
    return juceDialogs;
}

void WizardDialogs::setCurrent (WizardDialogs* dialogs) { installed = dialogs; }
} // namespace zelvor
