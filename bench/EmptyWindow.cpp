// The yardstick for the program's start-up: an empty JUCE window of the main window's size,
// built with the same JUCE library, reporting its first paint the same way.

#include "base/MainWindowSize.h"
#include "base/StartupProbe.h"
#include <juce_gui_basics/juce_gui_basics.h>

// Runs one window with an empty panel until its close button is pressed or the probe has reported
// the first paint. The window lives from initialise() to shutdown().
class EmptyWindowApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty Window"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { window = std::make_unique<Window>(); }
    // The window has to go here, while JUCE's GUI is still up, and not later with the application
    // object.
    void shutdown() override { window.reset(); }

private:
    struct Window final : juce::DocumentWindow
    {
        Window()
            : juce::DocumentWindow ("Empty Window", juce::Colour (0xffeeeeee),
                                    juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
        {
            setUsingNativeTitleBar (true);
            auto* content = new juce::Component();
            content->setSize (mainPanelWidth, mainPanelHeight);
            setContentOwned (content, true);
            // The window already has its size: the true passed to setContentOwned() fitted it to
            // the content, so this only centres it.
            centreWithSize (getWidth(), getHeight());
            setVisible (true);
            setResizable (false, false);
        }

        void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }

        // JUCE calls this after the content has painted, so the report comes at the end of the
        // drawing.
        void paintOverChildren (juce::Graphics&) override
        {
            // The quit is posted to the message loop, which lets the paint under way finish first.
            if (StartupProbe::reportFirstPaint())
                juce::MessageManager::callAsync ([] { juce::JUCEApplicationBase::quit(); });
        }
    };

    std::unique_ptr<Window> window;
};

START_JUCE_APPLICATION (EmptyWindowApp)
