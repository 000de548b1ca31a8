#include "MainApp.h"
#include "AboutComponent.h"
#include "model/FunctionLabels.h"
#include "model/Corvex.h"
#include "device/MappingTransmission.h"
#include "base/Version.h"

void MainApp::initialise (const juce::String&)
{
    activation = std::make_unique<InstanceActivation>();
    if (! activation->isFirstInstance())
    {
        quit();
        return;
    }
    activation->onAnotherInstanceStarted = [this] { anotherInstanceStarted ({}); };

    FunctionLabels::fillWritableTables();
    MappingTransmission::installInEngine();
    Corvex::createInstance();
    mainWindow = std::make_unique<MainWindow> (getApplicationName() + " " + getApplicationVersion());
}

const juce::String MainApp::getApplicationVersion() { return juce::String ("V") + veltroVersion(); }

void MainApp::shutdown()
{
    AboutComponent::closeAboutBox();
    mainWindow.reset();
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
