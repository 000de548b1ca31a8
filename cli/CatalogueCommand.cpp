/*
 * Fetches one product's firmware list and reports it in two forms built side by side,
 * tab-separated text and a JSON array. Both entry points end in reportCatalogue, one with a
 * Reporter made for its streams and the other with the command's own. A failed fetch ends with
 * exit code 1 before anything is listed.
 */
#include "Commands.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "UpgradeCommand.h"
#include "base/PrintableText.h"
#include "upgrader/FirmwareServer.h"
#include "upgrader/ProductCatalogue.h"

namespace
{
int reportCatalogue (int productId, const juce::String& serverUrl, Reporter& reporter)
{
    using namespace zelvor;
    juce::ValueTree firmwares ("firmwares");
    const auto serverBaseUrl = firmwareServerBaseUrl (serverUrl);
    if (const auto result = fetchFirmwareList (serverBaseUrl, productId, firmwares); result.failed())
        return reporter.fail (1, result.getErrorMessage());

    const auto versions = versionChoices (firmwares);
    juce::String text;
    juce::Array<juce::var> offered;
    for (int i = 0; i < versions.size(); ++i)
    {
        // Choice i is paired with child i, so versionChoices has to keep the children's order and
        // number, or a version would stand beside another's address.
        const auto entry = firmwares.getChild (i);
        const auto url = firmwareDownloadUrl (serverBaseUrl, entry).toString (false);
        text << versions[i] << "\t" << printableText (url) << "\n";
        // The object is reference counted: the var added below keeps it alive, so nothing deletes
        // it here.
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", entry["name"].toString());
        object->setProperty ("version", entry["version"].toString());
        object->setProperty ("shown", versions[i]);
        object->setProperty ("url", url);
        offered.add (juce::var (object));
    }
    auto document = reporter.document();
    document->setProperty ("product", JsonOutput::product (productId));
    document->setProperty ("firmwares", offered);
    reporter.report (text, document.get());
    return 0;
}
} // namespace

int runCatalogue (int productId, const juce::String& serverUrl, bool json, std::ostream& out, std::ostream& err)
{
    // The temporary Reporter lives until the whole return expression is evaluated, so it outlasts
    // the call.
    return reportCatalogue (productId, serverUrl, *Reporter::make (json, "catalogue", out, err));
}

int catalogueCommand (const Options& options, CommandIo& io)
{
    return reportCatalogue (options.productId(), options.serverUrl(), io.reporter);
}
