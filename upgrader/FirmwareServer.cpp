#include "FirmwareServer.h"
#include "ProductCatalogue.h"
#include "base/SafeXml.h"

namespace zelvor
{
namespace
{
const juce::String makerServer { "https://firmware.zelvor-audio.example/veltro/" };

bool isHttpsAddress (const juce::String& url)
{
    return url.startsWithIgnoreCase ("https://") && url.length() > 8 && ! url.containsAnyOf (" \t\r\n\"<>\\");
}

juce::String withTrailingSlash (const juce::String& url) { return url.endsWithChar ('/') ? url : url + "/"; }

juce::String& runOverride()
{
    static juce::String value;
    return value;
}
} // namespace

juce::File upgraderSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ZelvorAudio/Tevx/upgrader.settings");
}

juce::String firmwareServerBaseUrl()
{
    if (runOverride().isNotEmpty())
        return runOverride();

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (upgraderSettingsFile(), options);
    const auto configured = settings.getValue ("firmwareServerBaseUrl").trim();
    return isHttpsAddress (configured) ? withTrailingSlash (configured) : makerServer;
}

bool setFirmwareServerBaseUrl (const juce::String& url)
{
    if (! isHttpsAddress (url.trim()))
        return false;
    runOverride() = withTrailingSlash (url.trim());
    return true;
}

HttpsResponse fetchHttps (const juce::URL& start, int timeoutMs, bool readBody, juce::int64 maxBodyBytes)
{
    HttpsResponse response;
    auto url = start;

    for (int redirects = 0; redirects <= 5; ++redirects)
    {
        if (! isHttpsAddress (url.toString (true)))
            return response;

        juce::StringPairArray headers;
        int status = 0;
        auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                 .withConnectionTimeoutMs (timeoutMs)
                                                 .withNumRedirectsToFollow (0)
                                                 .withResponseHeaders (&headers)
                                                 .withStatusCode (&status));
        if (stream == nullptr)
            return response;

        if (status >= 300 && status < 400)
        {
            // Followed here, so that a redirect can never leave https.
            const auto location = headers.getValue ("Location", {}).trim();
            if (location.isEmpty())
                return response;
            const auto current = url.toString (false);
            const int pathStart = current.indexOf (8, "/");
            const auto origin = pathStart < 0 ? current : current.substring (0, pathStart);
            url = location.startsWith ("/") ? juce::URL (origin + location) : juce::URL (location);
            continue;
        }

        response.connected = true;
        response.status = status;
        if (! readBody)
            return response;

        const auto announced = stream->getTotalLength();
        if (announced > maxBodyBytes)
            return response;

        juce::MemoryOutputStream body (response.body, false);
        const auto read = body.writeFromInputStream (*stream, maxBodyBytes + 1);
        body.flush();
        response.complete = read <= maxBodyBytes && (announced < 0 || read == announced);
        return response;
    }
    return response;
}

bool isServerReachable (const juce::URL& url)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto response = fetchHttps (url, 2000, false, 0);
        if (response.connected && response.status >= 200 && response.status <= 299)
            return true;
        if (attempt < 2)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
    return false;
}

bool isSafeFirmwarePath (const juce::String& fw)
{
    if (fw.isEmpty() || fw.startsWithChar ('/') || fw.contains (":") || fw.containsAnyOf ("?#\\%")
        || fw.containsAnyOf (" \t\r\n"))
        return false;

    juce::StringArray parts;
    parts.addTokens (fw, "/", {});
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    return true;
}

juce::Result fetchFirmwareList (int productId, juce::ValueTree& firmwares)
{
    if (productId < 0 || productId == unknownProductId)
        return juce::Result::fail ("Cannot fetch firmware details for Unknown product");

    const auto file = (productId == 94 || productId == 130) ? "firmware-special.xml" : "firmware.xml";
    const juce::URL address (firmwareServerBaseUrl() + file);

    if (! isServerReachable (address))
        return juce::Result::fail ("The firmware server is currently unavailable.");

    const auto response = fetchHttps (address, 5000, true, maxCatalogueBytes);
    const auto text = response.body.toString();
    std::unique_ptr<juce::XmlElement> xml;
    if (response.connected && response.status >= 200 && response.status <= 299 && response.complete)
        xml = SafeXml::parse (text);
    if (xml == nullptr)
        return juce::Result::fail ("Error connecting to server");

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return juce::Result::fail ("Could not read server response");

    firmwares = tree;
    for (int i = firmwares.getNumChildren(); --i >= 0;)
    {
        const auto entry = firmwares.getChild (i);
        // An entry whose file is not a plain path on this server is of no use, and unsafe.
        if (entry["pid"].toString().getIntValue() != productId || ! isSafeFirmwarePath (entry["fw"].toString()))
            firmwares.removeChild (i, nullptr);
    }

    if (firmwares.getNumChildren() == 0)
        return juce::Result::fail ("No firmware matches in the server, please try again manually!");
    return juce::Result::ok();
}
} // namespace zelvor
