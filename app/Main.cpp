#include "MainApp.h"
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <iostream>

namespace
{
// JUCE crashes when it finds no display; look first, through libX11 as JUCE loads it.
bool displayIsUsable()
{
    void* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto open = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay> (::dlsym (x11, "XCloseDisplay"));
    void* display = open != nullptr && close != nullptr ? open (nullptr) : nullptr;
    if (display != nullptr)
        close (display);
    return display != nullptr; // the library stays loaded for JUCE
}

// ALSA prints its own errors (no sequencer on the machine, for one) on the terminal, once for
// every port scan; the program reports what matters itself.
void silentAlsaErrors (const char*, int, const char*, int, const char*, ...) {}
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (MainApp)

int main (int argc, char* argv[])
{
    if (! displayIsUsable())
    {
        const auto* name = std::getenv ("DISPLAY");
        std::cerr << "tevrak-x-veltro: cannot open the display "
                  << (name != nullptr && *name != 0 ? "\"" + std::string (name) + "\""
                                                    : std::string ("(DISPLAY is not set)"))
                  << "; it needs a desktop session. veltro-cli works without one.\n";
        return 1;
    }
    snd_lib_error_set_handler (silentAlsaErrors);
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
