#include "CurlLibrary.h"
#include "FirmwareServer.h"
#include "platform/Library.h"

namespace zelvor
{
namespace
{
template <typename Function>
bool resolve (void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function> (Platform::symbolIn (library, name));
    return function != nullptr;
}

const CurlLibrary* open()
{
    void* library = Platform::openCurlLibrary();
    if (library == nullptr)
        return nullptr;
    static CurlLibrary curl;
    const bool found =
        resolve (library, "curl_global_init", curl.globalInit) && resolve (library, "curl_easy_init", curl.easyInit)
        && resolve (library, "curl_easy_cleanup", curl.easyCleanup)
        && resolve (library, "curl_easy_setopt", curl.easySetopt)
        && resolve (library, "curl_easy_perform", curl.easyPerform)
        && resolve (library, "curl_easy_getinfo", curl.easyGetinfo) && resolve (library, "curl_version", curl.version)
        && resolve (library, "curl_easy_strerror", curl.easyStrerror);
    return found && curl.globalInit (CURL_GLOBAL_DEFAULT) == CURLE_OK ? &curl : nullptr;
}
} // namespace

const CurlLibrary* CurlLibrary::get()
{
    // Initialised once, even with several threads calling. A failure is kept too: later calls get
    // null without another attempt.
    static const CurlLibrary* const library = open();
    return library;
}

juce::String downloadLibraryVersion()
{
    const auto* curl = CurlLibrary::get();
    return curl != nullptr ? juce::String (curl->version()) : juce::String();
}
} // namespace zelvor
