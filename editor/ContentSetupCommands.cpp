// The editor's setup commands: Save Setup (Ctrl+Shift+S) and Load Setup (Ctrl+Shift+O), each
// through its chooser, and a setup opened as a file.

#include "ContentComponent.h"
#include "model/SetupFile.h"
#include "model/EditHistory.h"
#include "model/Corvex.h"
#include "base/PrintableText.h"

// Carries a whole setup between the engine and the disk. A name chosen for loading goes straight
// to loadSetupFile, where loadMappingFile also sends files that are setups, while a name chosen
// for saving first passes through saveChosenSetupFile. Either way a failure ends in showAlert, and
// a success marks the history saved and keeps the folder for the next chooser.
void ContentComponent::chooseSetupFile (bool loading)
{
    const auto patterns = juce::String ("*.") + SetupFile::extension;
    if (loading)
        launchChooser ("Load Setup", patterns, Choosing::fileToOpen,
                       [] (ContentComponent& panel, const juce::File& file) { panel.loadSetupFile (file); });
    else
        launchChooser ("Save Setup", patterns, Choosing::nameToSave,
                       [] (ContentComponent& panel, const juce::File& file) { panel.saveChosenSetupFile (file); });
}

// Reads the boxes, not the engine, so they must already show the current state.
juce::String ContentComponent::setupSummary() const { return modelBox.getText() + ", " + modeBox.getText(); }

void ContentComponent::loadSetupFile (const juce::File& file)
{
    auto result = juce::Result::ok();
    juce::String why;
    performStep ([&] { result = SetupFile::load (engine, file, &why); },
                 "load of " + printableText (file.getFileName()));
    if (result.failed())
        showAlert ("Load Setup", result.getErrorMessage() + "\n\n" + why);

    // Has to come before setupSummary, which would otherwise name the model and mode from before
    // the load.
    showRestoredState();
    // A setup brings the model and the mode with it: say which.
    if (result.wasOk())
    {
        engine.getHistory().markSaved();
        engine.setFileFolder (file.getParentDirectory());
        heardLine.show ("Setup loaded from " + printableText (file.getFileName()) + ": " + setupSummary(), false);
    }
}

void ContentComponent::saveSetupFile (const juce::File& file)
{
    // May stay empty on failure; the message then stands without a trailing gap.
    juce::String why;
    if (const auto result = SetupFile::save (engine, file, &why); result.failed())
        showAlert ("Save Setup", result.getErrorMessage() + (why.isEmpty() ? "" : "\n\n" + printableText (why)));
    else
    {
        engine.getHistory().markSaved();
        engine.setFileFolder (file.getParentDirectory());
        heardLine.show ("Setup saved to " + printableText (file.getFileName()) + ": " + setupSummary(), false);
    }
}

void ContentComponent::saveChosenSetupFile (const juce::File& chosen)
{
    const auto file = SetupFile::withDefaultExtension (chosen);
    // Typing "desk" gives "desk.veltroset", a name the chooser never asked about, so the question
    // comes here; "desk.veltroset" typed in full is unchanged and not asked about twice.
    saveAfterAsking (file, file == chosen ? Asked::byChooser : Asked::notYet, &ContentComponent::saveSetupFile);
}
