#include "FirmwareServer.h"
#include "ProductCatalogue.h"
#include "base/SafeXml.h"
#include "base/SettingsFile.h"
#include "base/UserFolders.h"
#include "CurlLibrary.h"
#include "base/PrintableText.h"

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
} // namespace

juce::File upgraderSettingsFile() { return UserFolders::settingsFolder().getChildFile ("upgrader.settings"); }

juce::String firmwareServerBaseUrl (const juce::String& chosen)
{
    const auto base = httpsBaseUrl (chosen);
    return base.isNotEmpty() ? base : configuredFirmwareServerBaseUrl();
}

juce::String configuredFirmwareServerBaseUrl()
{
    // A file that is missing names no server; one that cannot be read safely is put aside.
    const auto file = upgraderSettingsFile();
    if (! file.exists() && ! file.isSymbolicLink())
        return makerServer;
    juce::StringPairArray settings;
    if (const auto read = SettingsFile::read (file, {}, settings); read.failed())
    {
        SettingsFile::setAside (file, read.getErrorMessage());
        return makerServer;
    }
    const auto configured = settings["firmwareServerBaseUrl"].trim();
    return isHttpsAddress (configured) ? withTrailingSlash (configured) : makerServer;
}

juce::String httpsBaseUrl (const juce::String& url)
{
    return isHttpsAddress (url.trim()) ? withTrailingSlash (url.trim()) : juce::String();
}

namespace
{
struct Transfer
{
    HttpsResponse& response;
    bool readBody;
    juce::int64 maxBodyBytes;
    const std::function<bool()>& shouldStop;
    bool stoppedAtBody = false;
    bool bodyStarted = false;
    ResponseFraming framing {}; // of the last response header block seen
};

// Collects what says where the body ends, for the last response only: every redirect or
// interim answer starts a new header block with its status line. Trailers after the body
// are left out.
size_t receiveHeader (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;
    if (transfer.bodyStarted)
        return bytes;
    const juce::String line (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + bytes));
    if (line.startsWith ("HTTP/"))
    {
        transfer.framing = {};
        return bytes;
    }
    const auto name = line.upToFirstOccurrenceOf (":", false, false).trim().toLowerCase();
    const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
    if (name == "content-length")
        transfer.framing.contentLengths.add (value);
    else if (name == "transfer-encoding")
        transfer.framing.transferEncodings.add (value.toLowerCase());
    else if (name == "content-encoding")
        transfer.framing.contentEncodings.add (value.toLowerCase());
    return bytes;
}

size_t receiveBody (char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*> (user);
    const auto bytes = size * count;
    transfer.bodyStarted = true;
    if (! transfer.readBody)
    {
        transfer.stoppedAtBody = true; // the status is all that was asked for
        return 0;
    }
    if ((juce::int64) (transfer.response.body.getSize() + bytes) > transfer.maxBodyBytes)
        return 0; // over the cap: the transfer fails
    transfer.response.body.append (data, bytes);
    return bytes;
}

int onProgress (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& stop = static_cast<Transfer*> (user)->shouldStop;
    return stop != nullptr && stop() ? 1 : 0;
}
} // namespace

HttpsResponse fetchHttps (const juce::URL& url, int connectTimeoutMs, int deadlineMs, bool readBody,
                          juce::int64 maxBodyBytes, const std::function<bool()>& shouldStop)
{
    HttpsResponse response;
    const auto address = url.toString (true);
    if (! isHttpsAddress (address) || deadlineMs <= 0)
        return (response.failure = deadlineMs <= 0 ? "out of time" : "not an https address"), response;

    const auto* lib = CurlLibrary::get();
    if (lib == nullptr)
        return (response.failure = "libcurl cannot be loaded"), response;
    std::unique_ptr<CURL, decltype (lib->easyCleanup)> curl (lib->easyInit(), lib->easyCleanup);
    if (curl == nullptr)
        return response;

    Transfer transfer { response, readBody, maxBodyBytes, shouldStop };
    auto* handle = curl.get();
    bool set = lib->easySetopt (handle, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK;
    // https only, for the request and for every redirect; the certificate and the host are
    // checked against the system's store.
    set = set && lib->easySetopt (handle, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
#if JUCE_WINDOWS
    // Windows keeps no store OpenSSL reads: the authorities are the bundle installed beside
    // the program (Debian's), and none other.
    const auto bundle = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getSiblingFile ("curl-ca-bundle.crt")
                            .getFullPathName();
    set = set && lib->easySetopt (handle, CURLOPT_CAINFO, bundle.toRawUTF8()) == CURLE_OK;
#endif
    set = set && lib->easySetopt (handle, CURLOPT_CONNECTTIMEOUT_MS, (long) connectTimeoutMs) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_TIMEOUT_MS, (long) deadlineMs) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) maxBodyBytes) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_WRITEFUNCTION, receiveBody) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_HEADERFUNCTION, receiveHeader) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_XFERINFOFUNCTION, onProgress) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
    set = set && lib->easySetopt (handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (! set)
        return response;

    const auto result = lib->easyPerform (handle);
    long status = 0, httpVersion = 0;
    lib->easyGetinfo (handle, CURLINFO_RESPONSE_CODE, &status);
    lib->easyGetinfo (handle, CURLINFO_HTTP_VERSION, &httpVersion);

    // A final answer came when curl took a status for the last address it was sent to; a
    // redirect that could not be followed leaves a 3xx status and no connection.
    const bool answered = result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.stoppedAtBody);
    const bool redirectLeft = status >= 300 && status < 400;
    response.connected = status > 0 && ! redirectLeft && (answered || readBody);
    response.status = (int) status;
    // Complete only when curl saw the whole body arrive and the server said where it ends:
    // a body that simply stops when the connection closes may have been cut anywhere.
    transfer.framing.streamFramed = httpVersion >= CURL_HTTP_VERSION_2_0;
    response.complete = readBody && result == CURLE_OK && transfer.framing.endIsKnown (response.body.getSize());
    if (! response.complete)
        response.body.reset();
    if (! answered)
        response.failure = juce::String (lib->easyStrerror (result));
    else if (redirectLeft)
        response.failure = "a redirect away from https";
    else if (status < 200 || status > 299)
        response.failure = "answered " + juce::String (status);
    return response;
}

bool ResponseFraming::endIsKnown (size_t bodyBytes) const
{
    // Nothing was asked to be encoded, so any content coding is not the file itself.
    for (const auto& coding : contentEncodings)
        if (coding.isNotEmpty() && coding != "identity")
            return false;

    if (! transferEncodings.isEmpty())
        return transferEncodings.size() == 1 && transferEncodings[0] == "chunked";

    if (contentLengths.isEmpty())
        return streamFramed;

    const auto& first = contentLengths[0];
    if (first.isEmpty() || ! first.containsOnly ("0123456789") || first.length() > 12)
        return false;
    for (const auto& length : contentLengths)
        if (length != first)
            return false;
    return (juce::uint64) first.getLargeIntValue() == (juce::uint64) bodyBytes;
}

bool isServerReachable (const juce::URL& url, int deadlineMs, juce::String* why)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + deadlineMs;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());
        const auto response = fetchHttps (url, 2000, juce::jmin (left, 5000), false, 0);
        if (response.connected && response.status >= 200 && response.status <= 299)
            return true;
        if (why != nullptr)
            *why = response.failure;
        if (attempt < 2)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
    return false;
}

bool isSafeFirmwarePath (const juce::String& fw)
{
    // Letters, digits and the few marks a plain URL path holds as they are; no control
    // characters, blanks, quotes, angle brackets, percent escapes, queries or schemes.
    static const juce::String pathCharacters (
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/!$&()*+,;=@");
    if (fw.isEmpty() || fw.startsWithChar ('/') || ! fw.containsOnly (pathCharacters))
        return false;

    juce::StringArray parts;
    parts.addTokens (fw, "/", {});
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    return true;
}

juce::Result fetchFirmwareList (const juce::String& baseUrl, int productId, juce::ValueTree& firmwares)
{
    if (productId < 0 || productId == unknownProductId)
        return juce::Result::fail ("Cannot fetch firmware details for Unknown product");

    const auto file = (productId == 94 || productId == 130) ? "firmware-special.xml" : "firmware.xml";
    const juce::URL address (baseUrl + file);

    // One deadline for the whole request, so that a slow server cannot hold the wizard.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + catalogueDeadlineMs;
    // After the message, why, in libcurl's words: a certificate, no network, a time-out.
    juce::String why;
    if (! isServerReachable (address, catalogueDeadlineMs, &why))
        return juce::Result::fail ("The firmware server is currently unavailable."
                                   + (why.isNotEmpty() ? " (" + printableText (why) + ")" : juce::String()));

    const auto left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());
    const auto response = fetchHttps (address, 5000, left, true, maxCatalogueBytes);
    if (! (response.connected && response.status == 200 && response.complete))
        return juce::Result::fail ("Error connecting to server");

    return parseFirmwareList (response.body, productId, firmwares);
}

juce::URL firmwareDownloadUrl (const juce::String& baseUrl, const juce::ValueTree& entry)
{
    const auto fw = entry["fw"].toString();
    return isSafeFirmwarePath (fw) ? juce::URL (baseUrl + fw) : juce::URL();
}

juce::StringArray versionChoices (const juce::ValueTree& firmwares)
{
    juce::StringArray lines;
    for (const auto& entry : firmwares)
        lines.add (printableText (entry["name"].toString() + " V" + entry["version"].toString()));
    return lines;
}

juce::Result parseFirmwareList (const juce::MemoryBlock& body, int productId, juce::ValueTree& firmwares)
{
    const auto tree = SafeXml::parse (body);
    if (! tree.isValid())
        return juce::Result::fail ("Error connecting to server");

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
