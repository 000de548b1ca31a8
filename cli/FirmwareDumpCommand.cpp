#include "Commands.h"
#include "FirmwareDump.h"
#include "JsonOutput.h"
#include "Reporter.h"

int firmwareDumpCommand (const Options& options, CommandIo& io)
{
    auto& reporter = io.reporter;
    if (options.file() == juce::File())
        return reporter.usageError ("firmware-dump needs a firmware file");

    juce::StringArray messages;
    if (auto result = dumpFirmwareTransfer (options.file(), options.productId(), options.force(), messages);
        result.failed())
        return reporter.fail (1, result.getErrorMessage());

    juce::Array<juce::var> bytes;
    for (const auto& message : messages)
        bytes.add (JsonOutput::bytesFromHex (message));
    auto document = reporter.document();
    document->setProperty ("product", JsonOutput::product (options.productId()));
    document->setProperty ("messages", bytes);
    reporter.report (messages.joinIntoString ("\n") + (messages.isEmpty() ? "" : "\n"), document.get());
    return 0;
}
