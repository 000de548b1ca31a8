#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the small choosers (port, unit, firmware version) share: a list, a confirming button and
// Cancel, laid out as ChooserDialog lays them out, and the result they close with: 1 for the
// confirming button, 0 for Cancel (or Escape's close), -1 while open. A chooser of a list
// that may be empty says under it what that means.
class ChooserComponent : public juce::Component,
                         private juce::Button::Listener,
                         private juce::ComboBox::Listener
{
public:
    // Whether the list may be empty, and so has a note for then.
    enum class EmptyList
    {
        neverShown,
        explained
    };

    ChooserComponent (const juce::String& chooserName, const juce::String& confirmText, EmptyList emptyList);
    ~ChooserComponent() override;

    void resized() override;
    void paint (juce::Graphics&) override {}

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    const juce::Label& getEmptyNote() const noexcept { return emptyNote; }

    int getResult() const noexcept { return result; }

protected:
    // Whether the entry chosen may be taken: the confirming button closes the chooser only then.
    virtual bool mayConfirm() { return true; }
    // The user chose another entry.
    virtual void selectionChanged() {}
    // The chooser closes with this result, before its dialog is told.
    virtual void closing() {}

    // Shows the note, and the confirming button drawn as doing nothing, while the list is empty.
    void showWhetherListed (bool listed, const juce::String& emptyText);

    juce::ComboBox comboBox;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override { selectionChanged(); }
    void close (int modalResult);

    juce::TextButton cancelButton { "Cancel" }, confirmButton;
    juce::Label emptyNote; // what an empty list means, and what to do about it
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChooserComponent)
};
