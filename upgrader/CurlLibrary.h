#pragma once

#include <curl/curl.h>

namespace zelvor
{
// libcurl, opened the first time a transfer needs it rather than when the program starts:
// with the TLS and authentication libraries it brings, linking it costs every start a few
// milliseconds that only a firmware download uses.
struct CurlLibrary
{
    decltype (&::curl_global_init) globalInit = nullptr;
    decltype (&::curl_easy_init) easyInit = nullptr;
    decltype (&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype (&::curl_easy_setopt) easySetopt = nullptr;
    decltype (&::curl_easy_perform) easyPerform = nullptr;
    decltype (&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype (&::curl_version) version = nullptr;
    decltype (&::curl_easy_strerror) easyStrerror = nullptr;

    // The library, opened and initialised once for the process; nullptr when it cannot be.
    static const CurlLibrary* get();
};
} // namespace zelvor
