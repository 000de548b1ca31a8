// A mapping file from anywhere, loaded as the editor's Load does, shown as the editor's
// boxes (and describe) show each control, then saved again.

#include "model/ControlBoxes.h"
#include "model/Corvex.h"
#include "model/Surface.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = FuzzScratch::scratch();
    // One engine for every input, as one run of the editor loads file after file.
    static Corvex engine;
    const auto input = folder.getChildFile ("in.veltro");
    input.replaceWithData (data, size);
    if (engine.loadMapping (input).failed())
        return 0;

    const auto map = engine.getCurrentMap();
    for (const auto& control : Surface::shownControls())
        (void) ControlBoxes::forControl (engine.getCurrentMode(), control.controlId,
                                         Surface::kindOf (control.controlId), map.getControlById (control.controlId),
                                         engine.getImage());
    (void) engine.saveMapping (folder.getChildFile ("out.veltro"));
    return 0;
}
