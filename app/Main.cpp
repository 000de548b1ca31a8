#include "MainApp.h"
#include "ProgramArguments.h"
#include "base/Utf8.h"
#include <alsa/asoundlib.h>
#include <iostream>

namespace
{
// ALSA prints its own errors (no sequencer on the machine, for one) on the terminal, once for
// every port scan; the program reports what matters itself.
void silentAlsaErrors (const char*, int, const char*, int, const char*, ...) {}
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (MainApp)

int main (int argc, char* argv[])
{
    // Help, version and usage errors need no display.
    juce::StringArray arguments;
    const auto command =
        argumentsFromUtf8 (argc, argv, arguments)
            ? ProgramArguments::read (arguments)
            : ProgramArguments { ProgramArguments::Action::usageError, {}, "arguments must be valid UTF-8" };
    // Text that never arrived (a full disk, a closed pipe) is a failure, and is said.
    const auto print = [] (const juce::String& text) {
        if (std::cout << text << std::flush)
            return 0;
        std::cerr << "tevrak-x-veltro: standard output could not be written\n";
        return 1;
    };
    switch (command.action)
    {
        case ProgramArguments::Action::printHelp: return print (ProgramArguments::helpText());
        case ProgramArguments::Action::printVersion: return print (ProgramArguments::versionText() + "\n");
        case ProgramArguments::Action::usageError:
            std::cerr << "tevrak-x-veltro: " << command.error << "\n" << ProgramArguments::usageLine() << "\n";
            return 2;
        case ProgramArguments::Action::openEditor: break;
    }

    // Without DISPLAY, JUCE would try ":0" on its own; a display that is named but cannot be
    // opened is found when the program connects (MainApp::initialise).
    if (const auto* name = std::getenv ("DISPLAY"); name == nullptr || *name == 0)
    {
        std::cerr << MainApp::cannotOpenDisplayMessage() << "\n";
        return 1;
    }
    snd_lib_error_set_handler (silentAlsaErrors);
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
