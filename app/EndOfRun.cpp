#include "EndOfRun.h"
#include "model/Corvex.h"
#include "base/AtomicFile.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int wakePipe[2] = { -1, -1 };
volatile std::sig_atomic_t signalsSeen = 0;

void onSignal (int number)
{
    // Only what is safe in a signal handler: the message thread does the rest.
    const int interruptedErrno = errno; // a handler leaves errno as it found it
    if (signalsSeen++ > 0)
    {
        AtomicFile::removeUnfinished(); // a session write cut short leaves nothing beside it
        std::signal (number, SIG_DFL);
        std::raise (number);
    }
    else
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);
    }
    errno = interruptedErrno;
}

void saveSession()
{
    // After the usual shutdown the engine is gone and has written the session itself.
    if (auto* engine = Corvex::getInstanceWithoutCreating())
        engine->saveSessionNow();
}
} // namespace

namespace EndOfRun
{
void quitOnSignals()
{
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [] (int fd) {
        char bytes[16];
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {
        }
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction (number, &action, nullptr);
}

void saveSessionWhenTheDisplayGoes()
{
    // The X library is JUCE's, loaded at the display's opening: its handler is set there.
    void* x11 = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return;
    using Handler = int (*) (void*);
    using SetHandler = Handler (*) (Handler);
    if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetIOErrorHandler")))
        set ([] (void*) -> int {
            saveSession();
            ::_exit (1);
        });
    ::dlclose (x11);
}
} // namespace EndOfRun
