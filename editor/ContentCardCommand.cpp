// Ctrl+P: the card of what the panel shows, written where the user chooses.

#include "ContentComponent.h"
#include "base/PrintableText.h"
#include "card/CardFiles.h"
#include "model/Corvex.h"

void ContentComponent::chooseCardFile()
{
    const auto folder = folderForNextChooser();
    chooser = std::make_unique<juce::FileChooser> ("Save Card", folder.isDirectory() ? folder : juce::File(),
                                                   "*.svg;*.png", true);
    juce::Component::SafePointer<ContentComponent> safeThis (this);
    choosingFile = true;
    // The chooser's own question would ask about the name typed, which another extension does
    // not write: the question is asked here, of the file the card is written to.
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [safeThis] (const juce::FileChooser& fc) {
                              const auto chosen = fc.getResult();
                              if (safeThis == nullptr)
                                  return;
                              safeThis->choosingFile = false;
                              if (chosen == juce::File())
                                  return; // cancelled
                              const auto file = Card::isCardFile (chosen) ? chosen : chosen.withFileExtension ("svg");
                              if (! (file.exists() || file.isSymbolicLink()))
                                  return safeThis->saveCard (file);
                              safeThis->askToReplace (file, [safeThis, file] (bool replace) {
                                  if (replace && safeThis != nullptr)
                                      safeThis->saveCard (file);
                              });
                          });
}

void ContentComponent::saveCard (const juce::File& file)
{
    // The model, the mode and the map the panel shows, as the engine holds them.
    const Card::Input input { engine.getProductId(), engine.getCurrentMode(), engine.getCurrentMap(), engine.getImage(),
                              "as the editor shows it" };
    if (const auto written = Card::write (Card::draw (input), file, Card::Existing::replace); written.failed())
        showAlert ("Save Card", printableText (written.getErrorMessage()));
    else
        heardLine.show ("Card of " + modeBox.getText() + " saved to " + printableText (file.getFileName()), false);
}
