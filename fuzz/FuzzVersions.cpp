// A catalogue body as a server might send it, shown as the wizard's version list: one
// printable line per entry kept, never one that starts another line.

#include "upgrader/FirmwareServer.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ValueTree firmwares ("firmwares");
    if (zelvor::parseFirmwareList (juce::MemoryBlock (data, size), 147, firmwares).failed())
        return 0;
    const auto lines = zelvor::versionChoices (firmwares);
    if (lines.size() != firmwares.getNumChildren())
        std::abort();
    for (const auto& line : lines)
        for (const auto c : line)
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            {
                std::fprintf (stderr, "FuzzVersions: a control character in \"%s\"\n", line.toRawUTF8());
                std::abort();
            }
    return 0;
}
