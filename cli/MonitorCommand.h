#pragma once

#include "emulator/ControlPlayer.h"
#include <functional>

class Reporter;
class Corvex;
class MidiPortSystem;

// veltro-cli monitor: prints each message the controller sends as it arrives, and with a
// mapping which control sends it.
struct MonitorRequest
{
    juce::String portName;  // the input port as given; empty: the one controller port
    bool named = false;     // name the controls from the engine's map and image (a mapping was loaded)
    int count = 0;          // stop after this many messages; 0: no limit
    double seconds = 0;     // stop after this long; 0: no limit
    int productId = 0;      // the model given, for the command that finishes a waiting unit's upgrade
    bool rehearsed = false; // an emulated unit stands in (--emulate normal or upgrade)

    // A rehearsal: called once the port listens; moves the emulated unit's controls and says
    // what each sent. The monitor then stops once they have arrived, and succeeds only when
    // each message was named as the control that sent it.
    std::function<std::vector<PlayedControl>()> play;

    // A source that ends (a recording played back): true once it has nothing more to say;
    // the monitor then stops when what it said has been printed.
    std::function<bool()> sourceIsOver;

    // Told, as the monitor ends, how many messages it took: a source that played more was
    // not heard past them.
    std::function<void (int messages)> took;
};

// The exit code: 0, 1 when the port cannot be opened or a rehearsal's messages were not
// named as sent. The controls are named from the engine's map and image; the port is one of
// these ports.
int runMonitor (const Corvex& engine, MidiPortSystem& ports, const MonitorRequest& request, Reporter& reporter);
