/*
 * Converts null-terminated text between UTF-8 and UTF-16, asking first for the length and then
 * filling a string of that size.
 */
#pragma once

#include <string>
#include <windows.h>

// Windows' own calls take UTF-16; the program's texts are UTF-8.
namespace Platform
{
inline std::wstring wideText (const char* utf8)
{
    // The -1 makes the length count the terminator: "ab" gives 3, and the resize below cuts it to
    // 2. A failure gives an empty string.
    const int length = MultiByteToWideChar (CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide ((size_t) (length > 0 ? length : 1), L'\0');
    if (length > 0)
        MultiByteToWideChar (CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize (wide.size() - 1);
    return wide;
}

inline std::string utf8Text (const wchar_t* wide)
{
    const int length = WideCharToMultiByte (CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text ((size_t) (length > 0 ? length : 1), '\0');
    if (length > 0)
        WideCharToMultiByte (CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize (text.size() - 1);
    return text;
}
} // namespace Platform
