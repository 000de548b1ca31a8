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
    Corvex::setSettingsFolder (scratch.getChildFile ("settings"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto* engine = Corvex::getInstance();
    const auto input = scratch.getChildFile ("in.veltroset");
    input.replaceWithData (data, size);
    if (SetupFile::load (*engine, input).failed())
    {
        (void) SetupFile::loadFailure (input, "not loaded");
        return 0;
    }

    for (const int mode : { engine->getCurrentMode(), (int) userDefinedMode })
    {
        const auto map = ModeMap::wrapping (engine->getMapForMode (mode));
        for (const auto& control : Surface::shownControls())
            (void) ControlBoxes::forControl (mode, control.controlId, Surface::kindOf (control.controlId),
                                             map.getControlById (control.controlId), DeviceImage::get());
    }
    (void) SetupFile::save (*engine, scratch.getChildFile ("out.veltroset"));
    return 0;
}
