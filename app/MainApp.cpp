#include "MainApp.h"
#include <iostream>
#include "AboutComponent.h"
#include "model/FunctionLabels.h"
#include "model/Corvex.h"
#include "device/MappingTransmission.h"
#include "base/Version.h"
#include "editor/ContentComponent.h"

void MainApp::initialise (const juce::String&)
{
    // One optional argument: a mapping file to open, as a file manager passes it.
    const auto arguments = getCommandLineParameterArray();
    const auto fileToOpen = arguments.isEmpty() || arguments[0].isEmpty()
                                ? juce::File()
                                : juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);

    activation = std::make_unique<InstanceActivation> (fileToOpen);
    if (! activation->isFirstInstance())
    {
        if (! activation->wasHandedOver())
        {
            std::cerr << "tevrak-x-veltro: the running copy could not be reached"
                      << (fileToOpen == juce::File() ? juce::String() : " to open " + fileToOpen.getFullPathName())
                      << "\n";
            setApplicationReturnValue (1);
        }
        quit();
        return;
    }
    activation->onAnotherInstanceStarted = [this] (const juce::File& file) {
        anotherInstanceStarted ({});
        openFile (file);
    };

    lookAndFeel = std::make_unique<DesktopLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    FunctionLabels::fillWritableTables();
    MappingTransmission::installInEngine();
    Corvex::createInstance();
    mainWindow = std::make_unique<MainWindow> (getApplicationName() + " " + getApplicationVersion());
    openFile (fileToOpen);
}

void MainApp::openFile (const juce::File& file)
{
    if (file == juce::File())
        return;
    // After the start-up has finished, as if the user had chosen the file with Load.
    juce::MessageManager::callAsync ([this, file] {
        if (mainWindow != nullptr)
            if (auto* content = dynamic_cast<ContentComponent*> (mainWindow->getContentComponent()))
                content->loadMappingFile (file);
    });
}

const juce::String MainApp::getApplicationVersion() { return juce::String ("V") + veltroVersion(); }

void MainApp::shutdown()
{
    AboutComponent::closeAboutBox();
    mainWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
    Corvex::deleteInstance(); // writes the settings file
    activation.reset();
}

void MainApp::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow != nullptr)
    {
        mainWindow->setMinimised (false);
        mainWindow->toFront (true);
        mainWindow->grabKeyboardFocus();
    }
}
