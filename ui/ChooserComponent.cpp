/*
 * Assembles a chooser from the ChooserDialog helpers and turns its buttons into a result. A click
 * passes through buttonClicked to close, which stores the result and ends the modal state. The
 * note becomes a child only for EmptyList::explained, and the layout goes by that.
 */
#include "ChooserComponent.h"
#include "ChooserDialog.h"

ChooserComponent::ChooserComponent (const juce::String& chooserName, const juce::String& confirmText,
                                    EmptyList emptyList)
    : juce::Component (chooserName), confirmButton (confirmText)
{
    ChooserDialog::addControls (*this, comboBox, confirmButton, cancelButton, this, this);
    if (emptyList == EmptyList::explained)
    {
        ChooserDialog::styleEmptyNote (emptyNote);
        addChildComponent (emptyNote);
    }
    // Last, because setSize calls resized, which needs the children in place.
    setSize (300, 200);
}

ChooserComponent::~ChooserComponent() = default;

void ChooserComponent::resized()
{
    ChooserDialog::layOut (*this, comboBox, confirmButton, cancelButton);
    // Placed after layOut, from its bounds: at 300 x 200 the list ends at 100 and the buttons
    // start at 160, so the note spans 104 to 156.
    if (emptyNote.getParentComponent() == this)
        ChooserDialog::placeEmptyNote (*this, emptyNote, comboBox, confirmButton);
}

void ChooserComponent::showWhetherListed (bool listed, const juce::String& emptyText)
{
    if (! listed)
        emptyNote.setText (emptyText, juce::dontSendNotification);
    emptyNote.setVisible (! listed);
    // With nothing to choose, the confirming button does nothing: it is drawn so.
    confirmButton.setEnabled (listed);
}

void ChooserComponent::close (int modalResult)
{
    // During this call getResult() still gives the old value.
    closing();
    result = modalResult;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (modalResult);
}

void ChooserComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        close (0);
    else if (mayConfirm())
        close (1);
}
