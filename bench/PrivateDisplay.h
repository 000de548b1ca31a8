#pragma once

// A private Xvfb server for a benchmark's windows, started with -noreset: a desktop's server
// never resets between programs (its other clients stay connected); without it Xvfb resets
// whenever its last client leaves, and each new connection then waits for that.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class PrivateDisplay final
{
public:
    explicit PrivateDisplay (int firstNumber) : name (":" + std::to_string (firstNumber + getpid() % 300))
    {
        server = fork();
        if (server == 0)
        {
            const int devNull = open ("/dev/null", O_WRONLY);
            dup2 (devNull, 1);
            dup2 (devNull, 2);
            execlp ("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
                    (char*) nullptr);
            _exit (127);
        }
        for (int i = 0; i < 100 && ! ready; ++i)
        {
            usleep (100000);
            ready = std::system (("DISPLAY=" + name + " xprop -root >/dev/null 2>&1").c_str()) == 0;
        }
        if (! ready)
        {
            std::fprintf (stderr, "Xvfb did not start (install xvfb and x11-utils)\n");
            return;
        }
        // Without a window manager nobody interns these; JUCE expects them to exist.
        for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_TAKE_FOCUS",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_PING",
                                  "_NET_WM_PID", "_NET_WM_NAME", "_NET_WM_ICON", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED",
                                  "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS", "UTF8_STRING" })
            if (std::system (("DISPLAY=" + name + " xprop -root -set " + atom + " '' >/dev/null 2>&1").c_str()) != 0)
                std::fprintf (stderr, "could not set %s on the private display\n", atom);
    }

    ~PrivateDisplay()
    {
        if (server > 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }
    }

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    const std::string name;
    bool ready = false;

private:
    pid_t server = -1;
};
