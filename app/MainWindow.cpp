#include "MainApp.h"
#include "AboutComponent.h"
#include "editor/ContentComponent.h"
#include "base/MainWindowSize.h"
#include "base/StartupProbe.h"
#include "model/Corvex.h"

MainApp::MainWindow::MainWindow (const juce::String& name)
    : juce::DocumentWindow (name, juce::Colour (0xffeeeeee),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      title (name)
{
    // Put on the desktop once everything its native window depends on is set: each change
    // before that would make the X window again.
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    auto* panel = new juce::Component();
    panel->setSize (mainPanelWidth, mainPanelHeight);
    setContentOwned (panel, true);
    centreWithSize (getWidth(), getHeight());
    addToDesktop();
    setVisible (true);
}

MainApp::MainWindow::~MainWindow()
{
    if (auto* engine = Corvex::getInstanceWithoutCreating())
        engine->getHistory().removeListener (this);
}

void MainApp::MainWindow::showEditor()
{
    auto* content = new ContentComponent (*Corvex::getInstance());
    content->onAboutRequested = [] { AboutComponent::showAboutBox(); };
    setContentOwned (content, true);
    if (auto* engine = Corvex::getInstance())
        engine->getHistory().addListener (this);
}

void MainApp::MainWindow::editStateChanged()
{
    auto* engine = Corvex::getInstanceWithoutCreating();
    const bool unsaved = engine != nullptr && engine->getHistory().hasUnsavedEdits();
    setName (unsaved ? unsavedMark + title : title);
}

void MainApp::MainWindow::paintOverChildren (juce::Graphics&)
{
    // Only a paint that shows the editor counts as the program's first.
    if (dynamic_cast<ContentComponent*> (getContentComponent()) != nullptr && StartupProbe::reportFirstPaint())
        juce::MessageManager::callAsync ([] { juce::JUCEApplicationBase::quit(); });
}

void MainApp::MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

bool MainApp::MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        juce::JUCEApplication::quit();
        return true;
    }

    // Keys reach the window itself when nothing inside has the focus; the editor's keys
    // act anywhere in the window all the same.
    if (auto* content = getContentComponent(); content != nullptr && content->keyPressed (key))
        return true;
    return juce::DocumentWindow::keyPressed (key);
}
