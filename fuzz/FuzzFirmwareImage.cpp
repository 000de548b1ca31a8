// A firmware image file from anywhere, as "veltro-cli firmware-dump FILE" reads it: checked
// for text, then run through the wizard's transfer into an emulated unit (with --force too,
// which takes text). Each run ends with the transfer's messages or a reason, and the image's
// facts are the same whatever the transfer made of it.

#include "upgrader/FirmwareImage.h"
#include "FuzzCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto image = FuzzCommandLine::scratch().getChildFile ("image.bin");
    if (! image.replaceWithData (data, size))
        return 0;
    const juce::MemoryBlock bytes (data, size);
    const auto isText = zelvor::FirmwareImage::checkNotText (image.getFullPathName(), bytes).failed();
    const auto facts = zelvor::FirmwareImage::factsOf (image.getFullPathName(), bytes);
    if (facts.size != (juce::int64) size || facts.describe().isEmpty())
        std::abort();

    const auto ran = FuzzCommandLine::run ({ "firmware-dump", image.getFullPathName() });
    if ((ran.exitCode != 0 && ran.exitCode != 1) || (ran.exitCode == 1) == ran.err.empty())
        FuzzCommandLine::stop ("FuzzFirmwareImage", "firmware-dump ended otherwise than with 0 or 1 and why", ran);
    if (isText && ran.exitCode == 0)
        FuzzCommandLine::stop ("FuzzFirmwareImage", "text was taken for an image", ran);
    const auto forced = FuzzCommandLine::run ({ "firmware-dump", image.getFullPathName(), "--force", "--json" });
    if (forced.exitCode != 0 && forced.exitCode != 1)
        FuzzCommandLine::stop ("FuzzFirmwareImage", "firmware-dump --force ended otherwise than with 0 or 1", forced);
    return 0;
}
