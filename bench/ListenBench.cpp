// The editor listening to an emulated unit in a real window on a private X server
// (tests/app/ListenRehearsal.cpp runs it): prints the time from a message's arrival to the
// paint that shows its control selected, median and 99th percentile over 200 touches, and
// the longest time the message loop went without dispatching during a 10-second flood of
// 10 000 messages a second, each against its target.

#include "PrivateDisplay.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The number after "word " in the line, or -1.
double figureAfter (const std::string& line, const std::string& word)
{
    const auto at = line.find (word + " ");
    return at == std::string::npos ? -1.0 : std::atof (line.c_str() + at + word.size() + 1);
}
} // namespace

int main()
{
    const PrivateDisplay display (600);
    if (! display.ready)
        return 1;

    char folder[] = "/tmp/veltro-bench-listen-XXXXXX";
    if (mkdtemp (folder) == nullptr)
        return 1;
    const std::string home (folder);
    const std::string command = "DISPLAY=" + display.name + " HOME=" + home + " XDG_CONFIG_HOME=" + home
                                + " XDG_RUNTIME_DIR=" + home + " '" VELTRO_LISTEN_REHEARSAL_PATH "' bench 2>/dev/null";
    double median = -1, p99 = -1, gap = -1, gapsOver5ms = -1;
    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char buffer[512];
        while (fgets (buffer, sizeof (buffer), pipe) != nullptr)
        {
            const std::string line (buffer);
            if (line.rfind ("touch:", 0) == 0)
            {
                median = figureAfter (line, "median");
                p99 = figureAfter (line, "p99");
            }
            else if (line.rfind ("flood:", 0) == 0)
            {
                gap = figureAfter (line, "gap");
                gapsOver5ms = figureAfter (line, "over 5 ms");
            }
        }
        pclose (pipe);
    }
    if (std::system (("rm -rf '" + home + "'").c_str()) != 0)
        std::fprintf (stderr, "could not remove %s\n", home.c_str());
    if (median < 0 || p99 < 0 || gap < 0)
    {
        std::fprintf (stderr, "the rehearsal did not report its figures\n");
        return 1;
    }
    std::printf ("message to selection painted, median:  %.2f ms (target <= 16)\n", median);
    std::printf ("message to selection painted, 99th %%:  %.2f ms (target <= 50)\n", p99);
    std::printf ("longest message-loop gap in a flood:   %.2f ms (target <= 10)\n", gap);
    std::printf ("message-loop gaps over 5 ms meanwhile: %.0f\n", gapsOver5ms);
    return 0;
}
