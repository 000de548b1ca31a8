#pragma once

#include "FirmwarePackets.h"
#include <juce_data_structures/juce_data_structures.h>

// The maker's firmware server: where it is, its catalogue of firmware files, and safe
// HTTPS requests to it.
namespace zelvor
{
// The server's base address, ending with "/": the chosen one when it is an https address,
// else the configured one. Only https addresses are ever used.
juce::String firmwareServerBaseUrl (const juce::String& chosen);

// The address the settings file names (read within limits; a bad file is put aside), else
// the maker's.
juce::String configuredFirmwareServerBaseUrl();

// An https address as a base address (ending with "/"); empty for any other.
juce::String httpsBaseUrl (const juce::String& url);

// The settings file that may name another server (key "firmwareServerBaseUrl").
juce::File upgraderSettingsFile();

// libcurl's own version line, loading it; empty when it cannot be loaded.
juce::String downloadLibraryVersion();

// An https response: the status and, when asked for, the whole body.
struct HttpsResponse
{
    bool connected = false; // a final answer came from an https server
    int status = 0;
    juce::MemoryBlock body;
    bool complete = false; // the whole body arrived as the server framed it, within the cap
    juce::String failure;  // when no usable answer came, why ("Couldn't connect to server", "answered 404")

    // A 200 answer whose whole, non-empty body arrived: the only kind that may be used. A
    // 206 or any other success code carries something other than the whole file.
    bool isWholeBody() const { return connected && status == 200 && complete && ! body.isEmpty(); }
};

// What a response's headers say about where its body ends.
struct ResponseFraming
{
    juce::StringArray contentLengths, transferEncodings, contentEncodings;
    bool streamFramed = false; // HTTP/2 and later end each stream explicitly

    // True when the body's end was stated by the server and the body met it: one
    // Content-Length (repeated only with the same value) equal to the bytes received, or a
    // chunked body (libcurl fails one that misses its last chunk). No content coding.
    bool endIsKnown (size_t bodyBytes) const;
};

// One GET. Redirects are followed up to five times, to https addresses only; certificates
// and host names are checked against the system's store. The request ends by deadlineMs
// whatever the server does; shouldStop, when given, ends it early. Without readBody only the
// status is taken. A body over maxBodyBytes, or one cut short, is not complete and is dropped.
HttpsResponse fetchHttps (const juce::URL& url, int connectTimeoutMs, int deadlineMs, bool readBody,
                          juce::int64 maxBodyBytes, const std::function<bool()>& shouldStop = {});

// Up to three tries of the address within the deadline; true on a 2xx answer. Otherwise why
// the last try failed goes to why, when given.
bool isServerReachable (const juce::URL& url, int deadlineMs, juce::String* why = nullptr);

// Largest catalogue body read, and how long the catalogue request may take.
inline constexpr juce::int64 maxCatalogueBytes = 1024 * 1024;
inline constexpr int catalogueDeadlineMs = 15000;

// Largest firmware image taken, and how long its download may take.
inline constexpr juce::int64 maxFirmwareBytes = FirmwarePackets::maxImageBytes;
inline constexpr int firmwareDeadlineMs = 60000;

// The catalogue's entries for the product, from the server at that base address.
juce::Result fetchFirmwareList (const juce::String& baseUrl, int productId, juce::ValueTree& firmwares);

// The catalogue's entries for the product from a response body: the part of the fetch
// that reads the server's bytes.
juce::Result parseFirmwareList (const juce::MemoryBlock& body, int productId, juce::ValueTree& firmwares);

// Where a catalogue entry's firmware is downloaded from; empty for an unsafe entry.
juce::URL firmwareDownloadUrl (const juce::String& baseUrl, const juce::ValueTree& entry);

// The version chooser's lines, one per catalogue entry: "name Vversion", printable.
juce::StringArray versionChoices (const juce::ValueTree& firmwares);

// True when a catalogue entry's "fw" is a plain relative path on the server.
bool isSafeFirmwarePath (const juce::String& fw);
} // namespace zelvor
