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
    // The panel shows the whole state the unit keeps, as a setup holds it: the mode's map and
    // the User Defined table, which Send sends whichever mode is shown.
    const auto input = Card::inputOf (engine, "as the editor shows it", Card::Of::wholeState);
    if (const auto written = Card::write (Card::draw (input), file, Card::Existing::replace); written.failed())
        showAlert ("Save Card", printableText (written.getErrorMessage()));
    else
        heardLine.show ("Card of " + modeBox.getText() + " saved to " + printableText (file.getFileName()), false);
}
