#include "platform/Library.h"
#include <dlfcn.h>

namespace Platform
{
// The soname the package depends on.
void* openCurlLibrary() { return ::dlopen ("libcurl.so.4", RTLD_NOW | RTLD_LOCAL); }

void* symbolIn (void* library, const char* name) { return ::dlsym (library, name); }
} // namespace Platform
