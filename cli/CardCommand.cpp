/*
 * Draws a mapping or setup file as a card and writes it to the file --out names. The options are
 * checked first, then the file is loaded into the engine, and the card is drawn from the engine's
 * state rather than from the file itself. Refused options end in usageError, while a failed load
 * or write ends with exit code 1.
 */
#include "Commands.h"
#include "CommandSupport.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "card/CardFiles.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"

int cardCommand (const Options& given, CommandIo& io)
{
    auto& reporter = io.reporter;
    if (given.file() == juce::File())
        return reporter.usageError ("card needs a mapping or setup file");
    juce::String setupConflict;
    // For a setup file these options carry the file's own model and mode, so the code below reads
    // options and no longer given.
    const auto options = withSetupChoices (given, setupConflict);
    if (setupConflict.isNotEmpty())
        return reporter.usageError (setupConflict);
    const auto out = options.out();
    const auto file = options.file();
    if (out == juce::File())
        return reporter.usageError ("card needs --out CARD.svg or --out CARD.png");
    if (! Card::isCardFile (out))
        return reporter.usageError ("--out names a card by its extension: .svg or .png, not "
                                    + printableText (out.getFileName()));
    // Link targets are compared too, so a link to the input is refused before the write could
    // replace it.
    if (out == file || out.getLinkedTarget() == file.getLinkedTarget())
        return reporter.usageError ("--out names the mapping or setup file itself");
    auto& engine = io.engine;
    if (auto loaded = prepareEngine (engine, options); loaded.failed())
        return reporter.fail (1, loaded.getErrorMessage());
    // This has to follow prepareEngine, as it compares --mode with the mode the file left in the
    // engine.
    if (const auto conflict = modeConflict (engine, options); conflict.isNotEmpty())
        return reporter.usageError (conflict);

    const int mode = engine.getCurrentMode();
    const auto input = Card::inputOf (engine, file.getFileName(),
                                      SetupFile::isSetupFile (file) ? Card::Of::wholeState : Card::Of::oneMode);
    if (auto written = Card::write (Card::draw (input), out); written.failed())
        return reporter.fail (1, written.getErrorMessage());

    auto document = reporter.document();
    document->setProperty ("file", file.getFullPathName());
    document->setProperty ("out", out.getFullPathName());
    // The dot is dropped and the case folded: "Card.SVG" gives "svg".
    document->setProperty ("format", out.getFileExtension().substring (1).toLowerCase());
    document->setProperty ("product", JsonOutput::product (engine.getProductId()));
    document->setProperty ("mode", JsonOutput::mode (mode));
    // The mode as describe names it ("3) Logic Pro (MCP)"), never in brackets of its own.
    reporter.report ("Card of " + dawModeListEntry (mode) + " from " + printableText (file.getFileName())
                         + " written to " + printableText (out.getFullPathName()) + "\n",
                     document.get());
    return 0;
}
