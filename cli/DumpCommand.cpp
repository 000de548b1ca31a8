#include "Commands.h"
#include "CommandSupport.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "ScriptCommand.h"
#include "model/Corvex.h"

int dumpCommand (const Options& given, CommandIo& io)
{
    auto& reporter = io.reporter;
    juce::String setupConflict;
    const auto options = withSetupChoices (given, setupConflict);
    if (setupConflict.isNotEmpty())
        return reporter.usageError (setupConflict);
    if (auto loaded = prepareEngine (options); loaded.failed())
        return reporter.fail (1, loaded.getErrorMessage());
    if (const auto conflict = modeConflict (options); conflict.isNotEmpty())
        return reporter.usageError (conflict);
    std::vector<Wire::Bytes> messages;
    if (auto sent = dumpCurrentMapping (messages); sent.failed())
        return reporter.fail (1, sent.getErrorMessage());

    juce::String text;
    juce::Array<juce::var> list;
    for (const auto& message : messages)
    {
        text << Wire::toHex (message) << "\n";
        list.add (JsonOutput::bytes (message.data(), message.size()));
    }
    auto document = reporter.document();
    document->setProperty ("product", JsonOutput::product (options.productId));
    document->setProperty ("mode", JsonOutput::mode (Corvex::getInstance()->getCurrentMode()));
    document->setProperty ("messages", list);
    reporter.report (text, document.get());
    return 0;
}
