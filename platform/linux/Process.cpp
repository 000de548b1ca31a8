#include "platform/Process.h"
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <dlfcn.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

namespace Platform
{
int processId() { return (int) ::getpid(); }

bool runsUnderWine() { return false; }

bool hasDisplay()
{
    // Without DISPLAY, JUCE would try ":0" on its own.
    const auto* name = std::getenv ("DISPLAY");
    return name != nullptr && *name != 0;
}

std::vector<std::string> programArguments (int argc, char* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back (argv[i] != nullptr ? argv[i] : "");
    return arguments;
}

int runApplication (int argc, char* argv[]) { return juce::JUCEApplicationBase::main (argc, (const char**) argv); }

namespace
{
void silentAlsaErrors (const char*, int, const char*, int, const char*, ...) {}
} // namespace

void quietSoundLibrary() { snd_lib_error_set_handler (silentAlsaErrors); }

bool midiServiceAvailable()
{
    // Opened as JUCE opens it ("default", both ways), without blocking, and let go at once.
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0 || sequencer == nullptr)
        return false;
    snd_seq_close (sequencer);
    return true;
}

namespace
{
void (*whenLost)() = nullptr;
} // namespace

void onDisplayLost (void (*onLost)())
{
    // The X library is JUCE's, loaded at the display's opening: its handler is set there.
    void* x11 = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    whenLost = onLost;
    using Handler = int (*) (void*);
    using SetHandler = Handler (*) (Handler);
    if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetIOErrorHandler")))
        set ([] (void*) -> int {
            whenLost();
            ::_exit (1);
        });
    ::dlclose (x11);
}
} // namespace Platform
