// The editor's setup commands: Save Setup (Ctrl+Shift+S) and Load Setup (Ctrl+Shift+O), each
// through its chooser, and a setup opened as a file.

#include "ContentComponent.h"
#include "model/SetupFile.h"
#include "model/EditHistory.h"
#include "model/Corvex.h"
#include "base/PrintableText.h"

void ContentComponent::chooseSetupFile (bool loading)
{
    const auto folder = folderForNextChooser();
    chooser = std::make_unique<juce::FileChooser> (loading ? "Load Setup" : "Save Setup",
                                                   folder.isDirectory() ? folder : juce::File(),
                                                   juce::String ("*.") + SetupFile::extension, true);
    const int chooserFlags = loading ? juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                     : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                           | juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<ContentComponent> safeThis (this);
    choosingFile = true;
    chooser->launchAsync (chooserFlags, [safeThis, loading] (const juce::FileChooser& fc) {
        const auto file = fc.getResult();
        if (safeThis == nullptr)
            return;
        safeThis->choosingFile = false;
        if (file == juce::File())
            return; // cancelled
        if (loading)
            safeThis->loadSetupFile (file);
        else
            safeThis->saveChosenSetupFile (file);
    });
}

juce::String ContentComponent::setupSummary() const { return modelBox.getText() + ", " + modeBox.getText(); }

void ContentComponent::loadSetupFile (const juce::File& file)
{
    auto* engine = Corvex::getInstance();
    if (engine == nullptr)
        return;

    auto result = juce::Result::ok();
    performStep ([&] { result = SetupFile::load (*engine, file); }, "load of " + printableText (file.getFileName()));
    if (result.failed())
        showAlert ("Load Setup", result.getErrorMessage() + "\n\n" + SetupFile::loadFailure (file, "not loaded"));

    showRestoredState();
    // A setup brings the model and the mode with it: say which.
    if (result.wasOk())
    {
        engine->getHistory().markSaved();
        engine->setFileFolder (file.getParentDirectory());
        heardLine.show ("Setup loaded from " + printableText (file.getFileName()) + ": " + setupSummary(), false);
    }
}

void ContentComponent::saveSetupFile (const juce::File& file)
{
    if (auto* engine = Corvex::getInstance())
    {
        juce::String why;
        if (const auto result = SetupFile::save (*engine, file, &why); result.failed())
            showAlert ("Save Setup", result.getErrorMessage() + (why.isEmpty() ? "" : "\n\n" + printableText (why)));
        else
        {
            engine->getHistory().markSaved();
            engine->setFileFolder (file.getParentDirectory());
            heardLine.show ("Setup saved to " + printableText (file.getFileName()) + ": " + setupSummary(), false);
        }
    }
}

void ContentComponent::saveChosenSetupFile (const juce::File& chosen)
{
    const auto file = SetupFile::withDefaultExtension (chosen);
    if (file == chosen || ! (file.exists() || file.isSymbolicLink()))
        return saveSetupFile (file);

    juce::Component::SafePointer<ContentComponent> safeThis (this);
    askToReplace (file, [safeThis, file] (bool replace) {
        if (replace && safeThis != nullptr)
            safeThis->saveSetupFile (file);
    });
}
