// A file already where --record would write: taken only when its first line is a
// recording's header, left as it was otherwise.

#include "ports/RecordingFile.h"
#include "FuzzCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzCommandLine::scratch().getChildFile ("earlier.jsonl");
    if (! file.replaceWithData (data, size))
        return 0;
    std::unique_ptr<RecordingFile::Writer> writer;
    const auto opened = RecordingFile::open (file, writer);
    if (opened.failed())
    {
        // Refused: untouched, and the failure says why.
        juce::MemoryBlock after;
        if (! file.loadFileAsData (after) || after != juce::MemoryBlock (data, size)
            || opened.getErrorMessage().isEmpty() || writer != nullptr)
            std::abort();
        return 0;
    }
    if (writer == nullptr || ! writer->writeLine ("{\"t\":0}") || ! writer->sync())
        std::abort();
    return 0;
}
