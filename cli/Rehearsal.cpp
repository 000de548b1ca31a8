/*
 * Lets an emulated unit settle after a firmware write, then prints one line with its mode and what
 * it holds. The wait polls every 20 ms for at most 100 rounds, about two seconds. It is skipped
 * when the command failed or wrote no firmware.
 */
#include "Rehearsal.h"
#include "base/Crc32.h"
#include <ostream>

namespace
{
juce::String crc32Of (const juce::uint8* data, size_t size) { return Crc32::hex (Crc32::of (data, size)); }
} // namespace

void Rehearsal::report (UnitWrite written, int exitCode, std::ostream& out)
{
    using Mode = EmulatedTevrakUnit::Mode;
    // A unit told to reset comes back under its normal name a moment later.
    for (int i = 0; i < 100 && exitCode == 0 && written == UnitWrite::firmware && unit.getMode() != Mode::normal; ++i)
        juce::Thread::sleep (20);

    juce::String line ("emulated unit: ");
    line << (unit.getMode() == Mode::normal ? "normal mode" : "upgrade mode");
    switch (written)
    {
        case UnitWrite::firmware:
        {
            const auto image = unit.getFirmwareImage();
            line << ", firmware "
                 << (image.empty()
                         ? juce::String ("none")
                         : juce::String ((int) image.size()) + " bytes, crc32 " + crc32Of (image.data(), image.size()));
            break;
        }
        case UnitWrite::mapping:
        {
            // Several transfers may have come in; the last one is described, and back() needs the
            // empty case taken out first.
            const auto transfers = unit.getTransfers();
            if (transfers.empty())
                line << ", mapping none";
            else
                line << ", mapping product " << transfers.back().productId << " mode " << transfers.back().modeNumber
                     << ", crc32 " << crc32Of (transfers.back().data.data(), transfers.back().data.size());
            break;
        }
        // Returning here, rather than breaking, drops the line built so far, so out gets nothing.
        case UnitWrite::nothing: return;
    }
    out << line << "\n";
}
