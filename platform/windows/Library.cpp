#include "platform/Library.h"
#include <initializer_list>
#include <windows.h>

namespace Platform
{
// The name curl's own Windows build gives its DLL, then the plain one.
void* openCurlLibrary()
{
    for (const auto* name : { L"libcurl-4.dll", L"libcurl-x64.dll", L"libcurl.dll" })
        if (auto library = LoadLibraryW (name))
            return (void*) library;
    return nullptr;
}

void* symbolIn (void* library, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name));
}
} // namespace Platform
