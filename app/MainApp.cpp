#include "MainApp.h"
#include <iostream>
#include <thread>
#include "AboutComponent.h"
#include "EndOfRun.h"
#include "ProgramArguments.h"
#include "model/FunctionLabels.h"
#include "model/Corvex.h"
#include "device/MappingTransmission.h"
#include "base/Version.h"
#include "base/PrintableText.h"
#include "editor/ContentComponent.h"
#include "resources/Artwork.h"

void MainApp::initialise (const juce::String&)
{
    // One optional argument: a mapping file to open, as a file manager passes it (main has
    // dealt with the options already).
    const auto fileToOpen = ProgramArguments::read (getCommandLineParameterArray()).file();

    // A file that cannot be opened is not handed to a running copy, which could only show that
    // it failed to someone who is not looking: the one who asked is told here.
    const auto whyNot = fileToOpen == juce::File() ? juce::String() : ProgramArguments::whyNotHandedOver (fileToOpen);
    activation = std::make_unique<InstanceActivation> (fileToOpen, whyNot.isEmpty());
    if (! activation->isFirstInstance())
    {
        if (whyNot.isNotEmpty())
        {
            std::cerr << "tevrak-x-veltro: " << printableText (fileToOpen.getFullPathName()) << ": " << whyNot << "\n";
            setApplicationReturnValue (1);
            quit();
            return;
        }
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

    EndOfRun::quitOnSignals();
    FunctionLabels::fillWritableTables();
    MappingTransmission::installInEngine();
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        std::cerr << cannotOpenDisplayMessage() << "\n";
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // JUCE paints a new window on its first frame, a frame's time after its timer thread has
    // started. The window is shown now and the editor is built in that wait, so the first paint
    // shows the whole editor all the same. The building waits for a first timer callback: on
    // two busy cores the just-started timer thread would wait for a core, and the frame with it.
    mainWindow = std::make_unique<MainWindow> (getApplicationName() + " " + getApplicationVersion());
    wineRepaints = std::make_unique<WineRepaints>();
    juce::Timer::callAfterDelay (1, [this, fileToOpen] { showEditor (fileToOpen); });
}

void MainApp::showEditor (const juce::File& fileToOpen)
{
    if (mainWindow == nullptr)
        return;
    // The pictures and the letters are read on a second thread meanwhile.
    DesktopLookAndFeel::Faces faces;
    std::thread reader ([&faces] {
        Artwork::decodeFirstPictures();
        faces = DesktopLookAndFeel::openFaces();
    });
    Corvex::createInstance();
    Corvex::getInstance()->keepSessionAsEdited();
    EndOfRun::saveSessionWhenTheDisplayGoes();
    reader.join();
    lookAndFeel = std::make_unique<DesktopLookAndFeel> (std::move (faces));
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    mainWindow->showEditor();
    openFile (fileToOpen);
}

juce::String MainApp::cannotOpenDisplayMessage()
{
    const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    return "tevrak-x-veltro: cannot open the display " + (name.isEmpty() ? "(DISPLAY is not set)" : name.quoted())
           + "; it needs a desktop session. veltro-cli works without one.";
}

void MainApp::openFile (const juce::File& file)
{
    if (file != juce::File())
        filesToOpen.add (file);
}

bool MainApp::editorIsFree() const
{
    if (mainWindow == nullptr || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return false;
    const auto* content = dynamic_cast<ContentComponent*> (mainWindow->getContentComponent());
    return content != nullptr && ! content->isChoosingFile();
}

void MainApp::openNow (const juce::File& file)
{
    if (mainWindow != nullptr)
        if (auto* content = dynamic_cast<ContentComponent*> (mainWindow->getContentComponent()))
            content->loadMappingFile (file);
}

const juce::String MainApp::getApplicationVersion() { return juce::String ("V") + veltroVersion(); }

void MainApp::shutdown()
{
    AboutComponent::closeAboutBox();
    wineRepaints.reset();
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
