// Ctrl+P: the card of what the panel shows, written where the user chooses.

#include "ContentComponent.h"
#include "base/PrintableText.h"
#include "card/CardFiles.h"
#include "model/Corvex.h"

void ContentComponent::chooseCardFile()
{
    // The chooser's own question would ask about the name typed, which another extension does
    // not write: the question is asked here, of the file the card is written to.
    launchChooser ("Save Card", "*.svg;*.png", Choosing::nameToSaveAskingHere,
                   [] (ContentComponent& panel, const juce::File& chosen) {
                       const auto file = Card::isCardFile (chosen) ? chosen : chosen.withFileExtension ("svg");
                       panel.saveAfterAsking (file, Asked::notYet, &ContentComponent::saveCard);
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
