#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small choosers (port, unit, firmware version) share one look: a list across the
// middle and a button strip along the bottom, shown in a modal dialog.
namespace ChooserDialog
{
// The list at (8, h/2 - 24), w - 16 wide; a 30-pixel strip along the bottom, moved 10 up
// and 10 left, with Cancel in its rightmost 100 pixels and the confirming button left of it.
inline void layOut (juce::Component& owner, juce::ComboBox& list, juce::Button& confirm, juce::Button& cancel)
{
    list.setBounds (8, owner.getHeight() / 2 - 24, owner.getWidth() - 16, 24);
    auto strip = owner.getLocalBounds().removeFromBottom (30).translated (-10, -10);
    cancel.setBounds (strip.removeFromRight (100));
    confirm.setBounds (strip.removeFromRight (100));
}

// Shows the list and the two buttons and routes their events to the chooser.
inline void addControls (juce::Component& owner, juce::ComboBox& list, juce::Button& confirm, juce::Button& cancel,
                         juce::Button::Listener* buttonListener, juce::ComboBox::Listener* listListener)
{
    owner.addAndMakeVisible (confirm);
    owner.addAndMakeVisible (cancel);
    owner.addAndMakeVisible (list);
    cancel.addListener (buttonListener);
    confirm.addListener (buttonListener);
    list.addListener (listListener);
}

// Runs the content in a modal dialog: Escape closes it, native title bar, fixed size.
inline int runModal (juce::Component& content, juce::Component* centreAround, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (&content);
    options.dialogTitle = title;
    options.componentToCentreAround = centreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // JUCE 7 sizes the window for its own title bar before it switches to the native one,
    // which leaves the content larger than it asked to be: give it back its own size.
    const int width = content.getWidth(), height = content.getHeight();
    auto* window = options.create();
    window->setContentComponentSize (width, height);
    window->centreAroundComponent (centreAround, window->getWidth(), window->getHeight());
    window->enterModalState (true, nullptr, true);
    return window->runModalLoop();
}
} // namespace ChooserDialog
