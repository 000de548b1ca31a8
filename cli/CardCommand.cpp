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
    if (given.file == juce::File() || given.standardInput)
        return reporter.usageError ("card needs a mapping file");
    juce::String setupConflict;
    const auto options = withSetupChoices (given, setupConflict);
    if (setupConflict.isNotEmpty())
        return reporter.usageError (setupConflict);
    if (options.out == juce::File())
        return reporter.usageError ("card needs --out CARD.svg or --out CARD.png");
    if (! Card::isCardFile (options.out))
        return reporter.usageError ("--out names a card by its extension: .svg or .png, not "
                                    + printableText (options.out.getFileName()));
    if (options.out == options.file || options.out.getLinkedTarget() == options.file.getLinkedTarget())
        return reporter.usageError ("--out names the mapping file itself");
    if (auto loaded = prepareEngine (options); loaded.failed())
        return reporter.fail (1, loaded.getErrorMessage());
    if (const auto conflict = modeConflict (options); conflict.isNotEmpty())
        return reporter.usageError (conflict);

    auto* engine = Corvex::getInstance();
    const int mode = engine->getCurrentMode();
    Card::Input input { engine->getProductId(), mode, engine->getCurrentMap(), DeviceImage::get(),
                        options.file.getFileName() };
    // A setup keeps the User Defined table whichever mode it selects: read as that mode shows it.
    if (SetupFile::isSetupFile (options.file) && mode != userDefinedMode)
    {
        engine->setCurrentMode (userDefinedMode);
        for (auto& control : ControlReadout::controlsOf (userDefinedMode, engine->getCurrentMap(), DeviceImage::get()))
            if (ControlReadout::isInUserDefinedTable (control.controlId))
                input.userDefinedTable.push_back (std::move (control));
        engine->setCurrentMode (mode);
    }
    if (auto written = Card::write (Card::draw (input), options.out); written.failed())
        return reporter.fail (1, written.getErrorMessage());

    auto document = reporter.document();
    document->setProperty ("file", options.file.getFullPathName());
    document->setProperty ("out", options.out.getFullPathName());
    document->setProperty ("format", options.out.getFileExtension().substring (1).toLowerCase());
    document->setProperty ("product", JsonOutput::product (engine->getProductId()));
    document->setProperty ("mode", JsonOutput::mode (engine->getCurrentMode()));
    reporter.report ("Card of " + printableText (options.file.getFileName()) + " ("
                         + dawModeListEntry (engine->getCurrentMode()) + ") written to "
                         + printableText (options.out.getFullPathName()) + "\n",
                     document.get());
    return 0;
}
