/*
 * Answers questions about the process and starts the JUCE application on Windows. Arguments are
 * taken from the system's own command line instead of argv, and the display and sound functions
 * have fixed answers or do nothing.
 */
#include "platform/Process.h"
#include "WideText.h"
#include <juce_events/juce_events.h>
#include <shellapi.h>
#include <windows.h>

namespace Platform
{
int processId() { return (int) GetCurrentProcessId(); }

bool runsUnderWine()
{
    // Wine's ntdll exports its version; Windows' own does not.
    static const bool wine = [] {
        // Looked up once and kept, as the answer cannot change while the process runs.
        const auto ntdll = GetModuleHandleW (L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

bool hasDisplay() { return true; }

std::vector<std::string> programArguments (int, char*[])
{
    std::vector<std::string> arguments;
    int count = 0;
    if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
    {
        // Skips the program's name.
        for (int i = 1; i < count; ++i)
            arguments.push_back (utf8Text (wide[i]));
        // The array and its strings are one block, freed by a single call.
        LocalFree (wide);
    }
    return arguments;
}

int runApplication (int, char*[]) { return juce::JUCEApplicationBase::main(); }

void quietSoundLibrary() {}

bool midiServiceAvailable() { return true; }

void onDisplayLost (void (*)()) {}
} // namespace Platform
