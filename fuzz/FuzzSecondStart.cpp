// A second start of the editor: its arguments (the input's words after the first NUL byte,
// split at each further one) read as main reads them, and the note it leaves (the
// input's bytes up to the first NUL) as the running copy reads it, then queued to be opened.
// An argument vector ends as a usage error with its reason or names one file taken as a full
// path; a note names a full path or nothing.

#include "app/InstanceActivation.h"
#include "app/OpenQueue.h"
#include "app/ProgramArguments.h"
#include "base/Utf8.h"
#include "FuzzCommandLine.h"
#include <cstring>
#include <string>
#include <vector>

namespace
{
[[noreturn]] void stop (const char* why, const juce::String& what)
{
    std::fprintf (stderr, "FuzzSecondStart: %s: \"%s\"\n", why, what.toRawUTF8());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* end = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const size_t noteSize = end != nullptr ? (size_t) (end - data) : size;
    const auto note = FuzzCommandLine::scratch().getChildFile ("tevrak-x-veltro-0-1.activate.taken");
    if (! note.replaceWithData (data, noteSize))
        return 0;

    juce::Array<juce::File> opened;
    OpenQueue queue ([] { return true; }, [&opened] (const juce::File& f) { opened.add (f); });
    const auto noted = InstanceActivation::fileOfNote (note);
    if (noted != juce::File() && ! juce::File::isAbsolutePath (noted.getFullPathName()))
        stop ("a note named a file that is not a full path", noted.getFullPathName());
    queue.add (noted);

    // As main takes them: words that are not UTF-8 are refused before they are read.
    std::vector<std::string> words { "tevrak-x-veltro" };
    for (size_t i = noteSize + 1; i <= size; ++i)
    {
        const auto* word = reinterpret_cast<const char*> (data + i);
        const auto* next = static_cast<const char*> (std::memchr (word, 0, size - i));
        const size_t length = next != nullptr ? (size_t) (next - word) : size - i;
        words.emplace_back (word, length);
        i += length;
    }
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back (w.c_str());
    juce::StringArray arguments;
    if (! argumentsFromUtf8 ((int) argv.size(), argv.data(), arguments))
        return 0;
    const auto read = ProgramArguments::read (arguments);
    if ((read.action == ProgramArguments::Action::usageError) == read.error.isEmpty())
        stop ("a usage error without its reason, or a reason without one", read.error);
    if (read.action != ProgramArguments::Action::usageError && read.fileName.isNotEmpty())
    {
        const auto file = read.file();
        if (! juce::File::isAbsolutePath (file.getFullPathName()))
            stop ("the file named is not taken as a full path", read.fileName);
        (void) ProgramArguments::whyNotHandedOver (file);
        queue.add (file);
    }
    return 0;
}
