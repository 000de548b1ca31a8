#include "MainApp.h"
#include "ProgramArguments.h"
#include "base/Utf8.h"
#include "platform/Process.h"
#include "platform/Terminal.h"
#include <iostream>

JUCE_CREATE_APPLICATION_DEFINE (MainApp)

int main (int argc, char* argv[])
{
    // Help, version and usage errors need no display.
    Platform::useUtf8Output();
    juce::StringArray arguments;
    const auto command =
        argumentsFromUtf8 (Platform::programArguments (argc, argv), arguments)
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

    // A display that is named but cannot be opened is found when the program connects
    // (MainApp::initialise).
    if (! Platform::hasDisplay())
    {
        std::cerr << MainApp::cannotOpenDisplayMessage() << "\n";
        return 1;
    }
    // The sound library's errors come once for every port scan.
    Platform::quietSoundLibrary();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return Platform::runApplication (argc, argv);
}
