#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The maker's firmware server: where it is, its catalogue of firmware files, and safe
// HTTPS requests to it.
namespace zelvor
{
// The server's base address, ending with "/". The maker's address unless the settings
// name another https address; only https addresses are ever used.
juce::String firmwareServerBaseUrl();

// Sets the address for this run; false (and nothing changes) unless it is an https address.
bool setFirmwareServerBaseUrl (const juce::String& url);

// The settings file that may name another server (key "firmwareServerBaseUrl").
juce::File upgraderSettingsFile();

// An https response: status, headers and the whole body. Redirects are followed up to
// five times, to https addresses only; certificates are checked by the system's store.
struct HttpsResponse
{
    bool connected = false;
    int status = 0;
    juce::MemoryBlock body;
    bool complete = false; // the body is as long as the server announced
};

HttpsResponse fetchHttps (const juce::URL& url, int timeoutMs, bool readBody, juce::int64 maxBodyBytes);

bool isServerReachable (const juce::URL& url);

// Largest catalogue body read, and deepest nesting accepted in it.
inline constexpr juce::int64 maxCatalogueBytes = 1024 * 1024;

juce::Result fetchFirmwareList (int productId, juce::ValueTree& firmwares);

// True when a catalogue entry's "fw" is a plain relative path on the server.
bool isSafeFirmwarePath (const juce::String& fw);
} // namespace zelvor
