// A setup file from anywhere, loaded as the editor's Load Setup does, shown as the editor's
// boxes (and describe) show each control in its mode and in User Defined, then saved again.

#include "model/ControlBoxes.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"
#include "model/Surface.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = FuzzScratch::scratch();
    // One engine for every input, as one run of the editor loads file after file.
    static Corvex engine;
    const auto input = folder.getChildFile ("in.veltroset");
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
    (void) SetupFile::save (engine, folder.getChildFile ("out.veltroset"));
    return 0;
}
