// Starts the program and an empty JUCE window of the same size, built by the same build,
// many times each on a private X server, and prints the median time from process start to
// the first paint of the main window, the resident memory then, and the program's ratios.

#include "PrivateDisplay.h"
#include "base/StartupProbe.h"
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct Run
{
    double ms = 0;
    long long rssKiB = 0;
    bool ok = false;
};

// One start: the clock is read just before the process is made; the program reports the same
// clock at its first paint, then quits.
Run startOnce (const std::string& program, const std::string& display, const std::string& home)
{
    int pipeFds[2];
    if (pipe (pipeFds) != 0)
        return {};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose (&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env { "DISPLAY=" + display, "HOME=" + home, "VELTRO_STARTUP_PROBE=1",
                                   "PATH=/usr/bin:/bin" };
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    std::string path = program;
    char* argv[] = { path.data(), nullptr };

    const auto start = StartupProbe::monotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy (&actions);
    close (pipeFds[1]);
    if (spawned != 0)
    {
        close (pipeFds[0]);
        return {};
    }

    Run run;
    if (auto* out = fdopen (pipeFds[0], "r"))
    {
        long long paintedNs = 0, rss = 0;
        if (std::fscanf (out, "painted %lld %lld", &paintedNs, &rss) == 2)
            run = { (double) (paintedNs - start) / 1.0e6, rss, true };
        std::fclose (out);
    }
    else
    {
        close (pipeFds[0]);
    }

    int status = 0;
    for (int i = 0; i < 200 && waitpid (pid, &status, WNOHANG) == 0; ++i)
        usleep (50000);
    if (waitpid (pid, &status, WNOHANG) == 0)
    {
        kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
    }
    return run;
}

template <typename T>
T median (std::vector<T> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? T() : values[values.size() / 2];
}

int run (const std::string& display, int rounds)
{
    char homeTemplate[] = "/tmp/veltro-startup-XXXXXX";
    const std::string home = mkdtemp (homeTemplate) != nullptr ? homeTemplate : "/tmp";

    std::vector<double> programMs, emptyMs;
    std::vector<long long> programKiB, emptyKiB;
    // Warm the file cache once, then alternate, so that drifts of the machine hit both alike.
    startOnce (VELTRO_APP_PATH, display, home);
    startOnce (VELTRO_EMPTY_WINDOW_PATH, display, home);
    for (int i = 0; i < rounds; ++i)
    {
        for (const bool program : { true, false })
        {
            const auto r = startOnce (program ? VELTRO_APP_PATH : VELTRO_EMPTY_WINDOW_PATH, display, home);
            if (! r.ok)
            {
                std::fprintf (stderr, "%s did not report its first paint\n", program ? "the program" : "the window");
                return 1;
            }
            (program ? programMs : emptyMs).push_back (r.ms);
            (program ? programKiB : emptyKiB).push_back (r.rssKiB);
        }
    }
    if (std::system (("rm -rf '" + home + "'").c_str()) != 0)
        std::fprintf (stderr, "could not remove %s\n", home.c_str());

    const double pm = median (programMs), em = median (emptyMs);
    const double pk = (double) median (programKiB), ek = (double) median (emptyKiB);
    std::printf ("starts of each:                            %d\n", rounds);
    std::printf ("program, median time to first paint:       %.1f ms\n", pm);
    std::printf ("empty window, median time to first paint:  %.1f ms\n", em);
    std::printf ("time ratio program / empty window:         %.2f (target <= 1.3)\n", pm / em);
    std::printf ("program, resident memory when shown:       %.0f KiB\n", pk);
    std::printf ("empty window, resident memory when shown:  %.0f KiB\n", ek);
    std::printf ("memory ratio program / empty window:       %.2f (target <= 1.5)\n", pk / ek);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 21;

    const PrivateDisplay display (300);
    if (! display.ready)
        return 1;
    return run (display.name, rounds);
}
