// The editor's file commands: Load and Save through a chooser, a file dropped on the window,
// and what each says when it is done.

#include "ContentComponent.h"
#include "model/MappingFile.h"
#include "model/SetupFile.h"
#include "model/EditHistory.h"
#include "model/Corvex.h"
#include "base/PrintableText.h"

void ContentComponent::launchChooser (const juce::String& title, const juce::String& patterns, Choosing choosing,
                                      std::function<void (ContentComponent&, const juce::File&)> onChosen)
{
    // Where the last file was loaded or saved, this run or an earlier one; at first, or when
    // that folder is gone, the folder the program started in.
    const auto folder = folderForNextChooser();
    chooser = std::make_unique<juce::FileChooser> (title, folder.isDirectory() ? folder : juce::File(), patterns, true);
    const int chooserFlags =
        juce::FileBrowserComponent::canSelectFiles
        | (choosing == Choosing::fileToOpen ? juce::FileBrowserComponent::openMode
                                            : juce::FileBrowserComponent::saveMode)
        | (choosing == Choosing::nameToSave ? juce::FileBrowserComponent::warnAboutOverwriting : 0);
    juce::Component::SafePointer<ContentComponent> safeThis (this);
    choosingFile = true;
    chooser->launchAsync (chooserFlags, [safeThis, onChosen] (const juce::FileChooser& fc) {
        const auto file = fc.getResult();
        if (safeThis == nullptr)
            return;
        safeThis->choosingFile = false;
        if (file != juce::File()) // else cancelled
            onChosen (*safeThis, file);
    });
}

void ContentComponent::chooseFile (bool loading)
{
    if (loading)
        launchChooser ("Load Mapping", "*.veltro;*." + juce::String (SetupFile::extension), Choosing::fileToOpen,
                       [] (ContentComponent& panel, const juce::File& file) { panel.loadMappingFile (file); });
    else
        launchChooser ("Save Mapping", "*.veltro", Choosing::nameToSave,
                       [] (ContentComponent& panel, const juce::File& file) { panel.saveChosenFile (file); });
}

juce::File ContentComponent::folderForNextChooser() const { return engine.getFileFolder(); }

bool ContentComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1
           && (juce::File (files[0]).hasFileExtension ("veltro") || SetupFile::isSetupFile (juce::File (files[0])));
}

void ContentComponent::filesDropped (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files))
        loadMappingFile (juce::File (files[0]));
}

void ContentComponent::loadMappingFile (const juce::File& file)
{
    if (SetupFile::isSetupFile (file))
        return loadSetupFile (file);
    auto result = juce::Result::ok();
    juce::String why;
    performStep ([&] { result = engine.loadMapping (file, &why); }, "load of " + printableText (file.getFileName()));
    // Below the message, the file and the reason, in the words veltro-cli uses.
    if (result.failed())
        showAlert ("Load Mapping", result.getErrorMessage() + "\n\n" + why);

    showRestoredState();
    // A file holds one mode: say which it brought, over whatever the line said before.
    if (result.wasOk())
    {
        engine.getHistory().markSaved();
        engine.setFileFolder (file.getParentDirectory());
        heardLine.show (modeBox.getText() + " loaded from " + printableText (file.getFileName()), false);
    }
}

void ContentComponent::saveMappingFile (const juce::File& file)
{
    // Below the message, the file and what stopped the write, as with Load.
    juce::String why;
    if (const auto result = engine.saveMapping (file, &why); result.failed())
        showAlert ("Save Mapping", result.getErrorMessage() + (why.isEmpty() ? "" : "\n\n" + printableText (why)));
    else // a mapping file holds one mode: say which
    {
        engine.getHistory().markSaved();
        engine.setFileFolder (file.getParentDirectory());
        heardLine.show (modeBox.getText() + " saved to " + printableText (file.getFileName()), false);
    }
}

void ContentComponent::saveAfterAsking (const juce::File& file, Asked asked,
                                        void (ContentComponent::*save) (const juce::File&))
{
    if (asked == Asked::byChooser || ! (file.exists() || file.isSymbolicLink()))
        return (this->*save) (file);

    juce::Component::SafePointer<ContentComponent> safeThis (this);
    askToReplace (file, [safeThis, file, save] (bool replace) {
        if (replace && safeThis != nullptr)
            (safeThis.getComponent()->*save) (file);
    });
}

void ContentComponent::saveChosenFile (const juce::File& chosen)
{
    const auto file = MappingFile::withDefaultExtension (chosen);
    saveAfterAsking (file, file == chosen ? Asked::byChooser : Asked::notYet, &ContentComponent::saveMappingFile);
}
