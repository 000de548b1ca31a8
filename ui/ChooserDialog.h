#pragma once

#include "base/PrintableText.h"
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

// The note an empty list shows under it: wrapped, never squeezed (a note squeezed onto one
// line is hard to read), black on the dialog's light grey (the look's own white label text
// barely shows on it).
inline void styleEmptyNote (juce::Label& note)
{
    note.setJustificationType (juce::Justification::centredTop);
    note.setMinimumHorizontalScale (1.0f);
    note.setColour (juce::Label::textColourId, juce::Colours::black);
}

// Between the list and the buttons, on as many lines as it takes.
inline void placeEmptyNote (juce::Component& owner, juce::Label& note, const juce::ComboBox& list,
                            const juce::Button& confirm)
{
    note.setBounds (8, list.getBottom() + 4, owner.getWidth() - 16, confirm.getY() - list.getBottom() - 8);
}

// How an entry whose port has gone is shown while its chooser is open.
inline juce::String goneName (const juce::String& name) { return name + " (unplugged)"; }
inline bool isGoneName (const juce::String& shown) { return shown.endsWith (goneName ({})); }

// A chooser's list after the ports were looked at again: the names there are now and the
// one to select. The chosen entry stays chosen; one whose port has gone stays in its place,
// marked as gone, rather than another silently taking its place; it comes back as it was
// when its port does.
struct RefreshedList
{
    juce::StringArray names;
    juce::String selected;
};

inline RefreshedList refreshList (const juce::StringArray& shown, const juce::StringArray& now,
                                  const juce::String& chosen)
{
    RefreshedList list { now, {} };
    if (chosen.isEmpty())
    {
        list.selected = now[0];
        return list;
    }
    const auto name = isGoneName (chosen) ? chosen.dropLastCharacters (goneName ({}).length()) : chosen;
    list.selected = name;
    if (! now.contains (name))
    {
        list.selected = goneName (name);
        list.names.insert (juce::jlimit (0, list.names.size(), shown.indexOf (chosen)), list.selected);
    }
    return list;
}

inline juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

// Shows the list in the box, selecting its entry, without telling the box's listeners. A port
// can be called anything: the box shows each name printable, and the chooser keeps the list
// to know which port its entry stands for.
inline void showList (juce::ComboBox& box, const RefreshedList& list)
{
    juce::StringArray shown;
    for (const auto& name : list.names)
        shown.add (printableText (name));
    if (itemsOf (box) != shown)
    {
        box.clear (juce::dontSendNotification);
        box.addItemList (shown, 1);
    }
    box.setSelectedItemIndex (juce::jmax (0, list.names.indexOf (list.selected)), juce::dontSendNotification);
}

// Shows the names there are now in the box, keeping the chosen entry as refreshList says;
// listed is what the box showed until now. Returns what it shows.
inline juce::StringArray refreshBox (juce::ComboBox& box, const juce::StringArray& listed, const juce::StringArray& now,
                                     const juce::String& chosen)
{
    const auto list = refreshList (listed, now, chosen);
    showList (box, list);
    return list.names;
}

// How often an open chooser looks at the ports again.
inline constexpr int refreshIntervalMs = 1000;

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
