#pragma once

// Libraries loaded while the program runs, so that it starts without them.
namespace Platform
{
// libcurl, as the system names it (libcurl.so.4; libcurl-4.dll beside the program), or
// nullptr. Never unloaded, as curl's global state may not be.
void* openCurlLibrary();

// A function a loaded library exports, or nullptr.
void* symbolIn (void* library, const char* name);
} // namespace Platform
