#pragma once

#include "InstanceActivation.h"
#include "OpenQueue.h"
#include "WineRepaints.h"
#include "ui/DesktopTypeface.h"
#include "model/EditHistory.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The application: one main window showing the editor, one running copy.
class MainApp final : public juce::JUCEApplication
{
public:
    MainApp() = default;

    const juce::String getApplicationName() override { return "Tevrak X Veltro"; }
    const juce::String getApplicationVersion() override;

    // Our own instance check replaces JUCE's, which cannot wake the first copy on Linux.
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override { quit(); }

    class MainWindow;

    // What the program says, on standard error, when it finds no display to show its window.
    static juce::String cannotOpenDisplayMessage();

private:
    // Puts the editor in the shown window, then opens the file given, if any.
    void showEditor (const juce::File& fileToOpen);
    // Loads a mapping file as the editor's Load does, once the window shows and the editor
    // has no dialog open.
    void openFile (const juce::File& file);
    bool editorIsFree() const;
    void openNow (const juce::File& file);

    std::unique_ptr<InstanceActivation> activation;
    std::unique_ptr<DesktopLookAndFeel> lookAndFeel;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<WineRepaints> wineRepaints;
    OpenQueue filesToOpen { [this] { return editorIsFree(); }, [this] (const juce::File& f) { openNow (f); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainApp)
};

class MainApp::MainWindow final : public juce::DocumentWindow,
                                  private EditHistory::Listener
{
public:
    explicit MainWindow (const juce::String& name);
    ~MainWindow() override;

    // The title's mark of edits since the last Save or Load.
    static inline const juce::String unsavedMark { "*" };

    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintOverChildren (juce::Graphics&) override;

    // The window opens with an empty panel of the editor's size; this puts the editor in it.
    void showEditor();

    // The window never shows a menu bar; the model is here for the menu keys' sake.
    class MenuBar final : public juce::MenuBarModel
    {
    public:
        juce::StringArray getMenuBarNames() override { return {}; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

private:
    void editStateChanged() override;

    const juce::String title;
    MenuBar menuBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
