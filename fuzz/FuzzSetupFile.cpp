// A setup file from anywhere, loaded as the editor's Load Setup does, shown as the editor's
// boxes (and describe) show each control in its mode and in User Defined, then saved again.

#include "model/ControlBoxes.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"
#include "model/Surface.h"
#include <unistd.h>

namespace
{
juce::File scratch;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    scratch = juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                    : juce::File::getSpecialLocation (juce::File::tempDirectory);
    scratch = scratch.getChildFile ("veltro-fuzz-" + juce::String (getpid()));
    scratch.createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // One engine for every input, as one run of the editor loads file after file.
    static Corvex engine;
    const auto input = scratch.getChildFile ("in.veltroset");
    input.replaceWithData (data, size);
    if (juce::String why; SetupFile::load (engine, input, &why).failed())
        return 0;

    for (const int mode : { engine.getCurrentMode(), (int) userDefinedMode })
    {
        const auto map = ModeMap::wrapping (engine.getMapForMode (mode));
        for (const auto& control : Surface::shownControls())
            (void) ControlBoxes::forControl (mode, control.controlId, Surface::kindOf (control.controlId),
                                             map.getControlById (control.controlId), engine.getImage());
    }
    (void) SetupFile::save (engine, scratch.getChildFile ("out.veltroset"));
    return 0;
}
