/*
 * Drives the editor panel as a user would, through its boxes, buttons, keys, dropped files and
 * connections, and checks the result on the panel, in the engine's mode maps and in the image that
 * is sent. A choice in a box goes to the engine at once, and the panel refills its boxes from
 * there when the mode or the selected control changes. Messages the panel would show are collected
 * in alerts. The panel refers to the engine, so tests that restart the engine destroy the panel
 * first. Some tests add virtual ports with an emulated unit to see the bytes leave.
 */
#include "EditorFixture.h"
#include "TestModels.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "editor/DeviceSelectComponent.h"

using ContentComponentTest = EditorFixture;

namespace
{
// Items are returned in box order. An item's index is zero-based, while the ids passed to
// setSelectedId() in these tests are the index plus one.
juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}
} // namespace

TEST_F (ContentComponentTest, startsWithTheFirstModelTheEnginesModeAndNothingSelected)
{
    EXPECT_EQ (panel->getWidth(), 979);
    EXPECT_EQ (panel->getHeight(), 489);
    EXPECT_EQ (panel->getModelBox().getText(), "Tevrak 3");
    // Mode indices count from 0 and the captions from 1, so the engine's mode 1 reads "2)" and
    // item 5 reads "6)".
    EXPECT_EQ (panel->getModeBox().getText(), "2) Cubase (MCP)");
    EXPECT_EQ (panel->getModeBox().getNumItems(), 11);
    EXPECT_EQ (panel->getModeBox().getItemText (5), "6) Pro Tools (HUI)");
    EXPECT_EQ (panel->selectedControlButton(), nullptr);
    EXPECT_EQ (panel->getValueBox().getNumItems(), 0);
    // No control, no option to name.
    EXPECT_EQ (panel->getOptionLabel().getText(), "");
}

// Covers how a mode and a control together decide which boxes can be edited, what they show and
// how they are captioned. A disabled box may still show the mapped value: control 4 in mode 1
// shows 91 with no box enabled.
TEST_F (ContentComponentTest, selectingAControlFillsTheBoxesFromTheTreeAndTheImage)
{
    struct Case
    {
        // Both are passed to the fixture's helpers: mode is the zero-based mode index, id the
        // control's number.
        int mode, id;
        bool type, channel, value, option;                    // enabled
        int typeIndex, channelIndex, valueIndex, optionIndex; // selected, -1 for none
        const char* typeLabel;
        const char* valueLabel;
        const char* optionLabel;
    };
    // In this order, each fifth caption follows one of another control: none is left over.
    const Case cases[] = {
        { 1, 4, false, false, false, false, 0, 0, 91, -1, "Msg Type", "Message", "" },
        { 2, 4, false, false, false, false, 0, 0, -1, -1, "Msg Type", "Message", "" },
        { 5, 4, false, false, false, false, -1, -1, -1, -1, "Msg Type", "Message", "" },
        { 6, 4, true, true, true, false, 0, 0, 91, -1, "Msg Type", "Message", "" },
        { 6, 18, true, true, true, true, 1, 0, 16, 0, "Msg Type", "Message", "Clockwise" },
        { 6, 19, false, true, true, false, 2, 0, 0, -1, "Msg Type", "Message", "" },
        { 6, 20, false, true, true, true, 1, 0, 60, 0, "Msg Type", "Message", "Clockwise" },
        { 6, 21, true, false, true, false, 3, 0, 28, -1, "Msg Type", "Message", "" },
        { 1, 31, true, true, true, true, 0, 0, 4, 4, "Velocity Curve", "Octave", "Trans" },
        { 1, 32, true, true, true, true, 1, 0, 64, 0, "Msg Type", "Message", "Sustain" },
        { 1, 33, true, true, true, false, 1, 0, 11, -1, "Msg Type", "Message", "" },
        { 5, 34, true, true, false, false, 3, 0, 1, -1, "Msg Type", "Message", "" },
    };
    for (const auto& c : cases)
    {
        chooseMode (c.mode);
        select (c.id);
        // Names the failing row as mode/control, for example 6/18.
        const auto where = juce::String (c.mode) + "/" + juce::String (c.id);
        EXPECT_EQ (panel->getTypeBox().isEnabled(), c.type) << where;
        EXPECT_EQ (panel->getChannelBox().isEnabled(), c.channel) << where;
        EXPECT_EQ (panel->getValueBox().isEnabled(), c.value) << where;
        EXPECT_EQ (panel->getOptionBox().isEnabled(), c.option) << where;
        EXPECT_EQ (panel->getTypeBox().getSelectedItemIndex(), c.typeIndex) << where;
        EXPECT_EQ (panel->getChannelBox().getSelectedItemIndex(), c.channelIndex) << where;
        EXPECT_EQ (panel->getValueBox().getSelectedItemIndex(), c.valueIndex) << where;
        EXPECT_EQ (panel->getOptionBox().getSelectedItemIndex(), c.optionIndex) << where;
        EXPECT_EQ (panel->getTypeLabel().getText(), c.typeLabel) << where;
        EXPECT_EQ (panel->getValueLabel().getText(), c.valueLabel) << where;
        EXPECT_EQ (panel->getOptionLabel().getText(), c.optionLabel) << where;
    }
}

TEST_F (ContentComponentTest, valueListsFollowTheModeAndTheType)
{
    select (4);
    auto items = itemsOf (panel->getValueBox());
    ASSERT_EQ (items.size(), 128);
    // The 128 entries are the MIDI notes, from 0 as C(-1) to 127 as G(9).
    EXPECT_EQ (items[0], "0)  C(-1)");
    EXPECT_EQ (items[127], "127)  G(9)");

    // Control 4 stays selected, so the mode change alone must replace the 128 notes with the 50
    // Pro Tools entries.
    chooseMode (proToolsMode);
    items = itemsOf (panel->getValueBox());
    ASSERT_EQ (items.size(), 50);
    EXPECT_EQ (items[49], "49) SEL.7");

    select (18);
    // In Pro Tools this control has no values to offer, and the list of the control before it must
    // not be left over.
    EXPECT_EQ (panel->getValueBox().getNumItems(), 0);

    chooseMode (userDefinedMode);
    select (19); // a program change button
    items = itemsOf (panel->getValueBox());
    EXPECT_TRUE (items[5].endsWith ("--"));
    select (32);
    EXPECT_EQ (itemsOf (panel->getOptionBox()), juce::StringArray ({ "by treading", "by loosening" }));
}

// The notifications are synchronous, so the image already holds each edit when the next line reads
// it.
TEST_F (ContentComponentTest, editingThroughTheBoxesWritesTheImageInUserDefined)
{
    chooseMode (userDefinedMode);
    select (5);
    // The type comes first because the value list depends on it: id 8 is "7) Volume" in the cc
    // list.
    panel->getTypeBox().setSelectedId (2, juce::sendNotificationSync);    // cc
    panel->getChannelBox().setSelectedId (3, juce::sendNotificationSync); // channel 3
    panel->getValueBox().setSelectedId (8, juce::sendNotificationSync);   // 7) Volume
    // Control 5 is record 4, as the table counts from 0. 0xB2 is a MIDI control change (0xB0) on
    // channel 3, sent as 2, and the third byte is the value 7.
    EXPECT_EQ (image().userDefinedTable()[4], (ControlRecord { 0x1B, 0xB2, 7, 0x7F, 0, 0 }));
    EXPECT_TRUE (itemsOf (panel->getValueBox())[7].contains ("Volume"));

    select (31);
    panel->getValueBox().setSelectedId (6, juce::sendNotificationSync);  // octave +1
    panel->getOptionBox().setSelectedId (3, juce::sendNotificationSync); // transposition -2
    panel->getTypeBox().setSelectedId (7, juce::sendNotificationSync);   // curve 7
    // Octave and transposition are stored around 8: octave +1 gives 9 and transposition -2 gives
    // 6. Curve 7 is stored counting from 0, which is 6 as well.
    EXPECT_EQ (image().keyboardHeader[1], 9);
    EXPECT_EQ (image().keyboardHeader[2], 6);
    EXPECT_EQ (image().keyboardHeader[3], 6);
}

// Two controls, 24 and 25, share one button on the surface. Selecting it switches to the other
// one; a mode change must leave both the selection and the shared button's current control alone.
TEST_F (ContentComponentTest, theSelectionSurvivesModeChangesAndTheSharedButtonAlternates)
{
    select (4);
    chooseMode (9);
    // Checked with ASSERT because the next line dereferences the pointer.
    ASSERT_NE (panel->selectedControlButton(), nullptr);
    EXPECT_EQ (panel->selectedControlButton()->controlNumber, 4);

    auto& shared = panel->getSurface().getSharedButton();
    EXPECT_EQ (shared.controlNumber, 24);
    panel->selectControl (shared);
    // The first selection already switches, from 24 to 25, and the caption changes along with the
    // number.
    EXPECT_EQ (shared.controlNumber, 25);
    EXPECT_EQ (shared.getButtonText(), "1");
    chooseMode (1);
    EXPECT_EQ (shared.controlNumber, 25);
    panel->selectControl (shared);
    EXPECT_EQ (shared.controlNumber, 24);
    EXPECT_EQ (shared.getButtonText(), "2");
    // Selecting a button that is already selected must not toggle it off.
    EXPECT_TRUE (shared.getToggleState());
}

TEST_F (ContentComponentTest, theDisabledButtonsCannotBeSelected)
{
    for (auto* button : panel->getSurface().getButtons())
    {
        const int surfaceId = button->getProperties()["surfaceId"];
        // Surface id 23 and the ids above 40 are the places that cannot be selected.
        const bool disabled = surfaceId == 23 || surfaceId > 40;
        EXPECT_EQ (button->isEnabled(), ! disabled) << surfaceId;
        bool clicks = false, childClicks = false;
        // Being disabled and letting clicks pass are separate settings in JUCE, so both are
        // checked.
        button->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_EQ (clicks, ! disabled) << surfaceId;
    }
    EXPECT_EQ (panel->getSurface().buttonFor (31)->getBounds(), juce::Rectangle<int> (257, 59, 675, 174));
}

// The R key resets the current mode and the keyboard settings in the image, except in Pro Tools,
// where it does nothing. What belongs to another mode must survive.
TEST_F (ContentComponentTest, resetKeyRestoresTheModeAndTheImageOutsideProTools)
{
    image().keyboardHeader[1] = 12;
    // Changes the map directly, without an undo manager, so the factory value 91 has to come back
    // through the reset.
    ModeMap::wrapping (engine->getMapForMode (1)).getControlById (4).setProperty ("value", 1, nullptr);

    chooseMode (proToolsMode);
    panel->keyPressed (juce::KeyPress ('R'));
    EXPECT_EQ (image().keyboardHeader[1], 12);

    chooseMode (cubaseMode);
    select (4);
    panel->keyPressed (juce::KeyPress ('R'));
    // 8 is the stored form of no octave shift, in place of the 12 set above.
    EXPECT_EQ (image().keyboardHeader[1], 8);
    EXPECT_EQ ((int) engine->getCurrentMap().getControlById (4)["value"], 91);
    // Nothing asked first: the line says what happened and how to take it back.
    EXPECT_EQ (panel->getHeardLine().getText(), "2) Cubase (MCP) reset to its factory settings (Ctrl+Z takes it back)");

    // The User Defined buttons are that mode's: Flip set there stays, on the boxes and the unit.
    chooseMode (userDefinedMode);
    select (1);
    panel->getTypeBox().setSelectedId (2, juce::sendNotificationSync); // 2) CC
    // auto makes a copy here, so the comparison at the end is with the record as it was before the
    // reset.
    const auto flip = image().userDefinedTable()[0];
    chooseMode (cubaseMode);
    panel->keyPressed (juce::KeyPress ('R'));
    chooseMode (userDefinedMode);
    // Selected again so that the box is filled from the map; the line after it checks the image as
    // well, since a reset could change one and leave the other.
    select (1);
    EXPECT_EQ (panel->getTypeBox().getText(), "2) CC");
    EXPECT_EQ (image().userDefinedTable()[0], flip);
}

TEST_F (ContentComponentTest, choosingAModelChangesOnlyTheProductAndThePicture)
{
    // Comparing the whole tree as text catches a change in any mode, not just the current one.
    const auto modes = engine->getModes().toXmlString();
    const auto before = panel->getSurface().getKeyboardPicture().getImage();
    panel->getModelBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (engine->getProductId(), tevrak (6).productId);
    // juce::Image compares by shared pixel data, not pixel by pixel, so this shows that a
    // different image object is in place.
    EXPECT_NE (panel->getSurface().getKeyboardPicture().getImage(), before);
    EXPECT_EQ (engine->getModes().toXmlString(), modes);
}

TEST_F (ContentComponentTest, aMapLackingControlsNeverCrashesThePanel)
{
    const auto f = file ("sparse.veltro");
    f.replaceWithText ("<map mode=\"User Defined\"><controls><control id=\"5\" type=\"cc\" chan=\"2\" value=\"3\"/>"
                       "</controls></map>");
    // Selected before the load, so the panel is left with a selected control that the new map does
    // not have.
    select (18);
    panel->loadMappingFile (f);
    EXPECT_TRUE (alerts.isEmpty());
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), userDefinedMode);
    // Of these controls the map holds just control 5; the others must be selectable without an
    // entry to read.
    for (int id : { 31, 32, 18, 21, 5 })
        select (id);
    select (5);
    // Index 1 is cc, the type given in the file.
    EXPECT_EQ (panel->getTypeBox().getSelectedItemIndex(), 1);
    // A reset must also cope with a map that lacks controls.
    panel->keyPressed (juce::KeyPress ('R'));
}

// Makes each of the three actions fail: no device is chosen, the file does not exist, and the
// target folder does not exist. The alerts must come in that order, with the action's name in
// front.
TEST_F (ContentComponentTest, sendLoadAndSaveReportTheirResults)
{
    const auto folderBefore = panel->folderForNextChooser();
    panel->sendToController();
    panel->loadMappingFile (file ("missing.veltro"));
    panel->saveMappingFile (file ("no-such-folder").getChildFile ("x.veltro"));
    // Failures move the chooser nowhere and claim no load or save.
    EXPECT_EQ (panel->folderForNextChooser(), folderBefore);
    EXPECT_FALSE (panel->getHeardLine().getText().contains ("loaded from")) << panel->getHeardLine().getText();
    EXPECT_FALSE (panel->getHeardLine().getText().contains ("saved to")) << panel->getHeardLine().getText();
    // The engine's message is "No device selected"; the panel adds the line telling the user what
    // to do.
    const juce::StringArray expected { "Send Mapping: No device selected\nChoose a port with Connect.",
                                       "Load Mapping: Could not load mapping data\n\n"
                                           + file ("missing.veltro").getFullPathName() + ": no such file",
                                       "Save Mapping: Failed to write mapping file\n\n"
                                           + file ("no-such-folder").getChildFile ("x.veltro").getFullPathName()
                                           + ": cannot create a file in its folder (No such file or directory)" };
    EXPECT_EQ (alerts, expected);
}

TEST_F (ContentComponentTest, aLoadThatFailsNamesTheFileAndTheReasonBelowTheMessage)
{
    // The reasons are the mapping reader's, as veltro-cli prints them.
    const auto aFolder = file ("aFolder.veltro");
    // A folder that carries the mapping extension: the name alone looks right, so the reader has
    // to notice what it is.
    ASSERT_TRUE (aFolder.createDirectory().wasOk());
    const auto broken = file ("broken.veltro");
    broken.replaceWithText ("not xml");
    const auto other = file ("other.veltro");
    other.replaceWithText ("<song/>");
    struct Case
    {
        juce::File file;
        juce::String reason;
    };
    const Case cases[] = {
        { file ("gone.veltro"), "no such file" },
        { aFolder, "a folder, not a file" },
        { broken, "not well-formed XML" },
        { other, "not a mapping: the root element is <song>, not <map>" },
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so that exactly one alert belongs to the file just loaded.
        alerts.clear();
        panel->loadMappingFile (c.file);
        ASSERT_EQ (alerts.size(), 1) << c.reason;
        // Compares just the beginning, which leaves room for further detail after the reason.
        EXPECT_TRUE (alerts[0].startsWith ("Load Mapping: Could not load mapping data\n\n" + c.file.getFullPathName()
                                           + ": " + c.reason))
            << alerts[0];
    }
}

// Edits a mapping in the panel, saves and reloads it, sends it to an emulated unit, and compares
// the messages with those the command line tool prints for the same file. Both ways from a file to
// the bytes must agree.
TEST_F (ContentComponentTest, sendingFromThePanelGivesTheBytesOfTheCommandLineDump)
{
    chooseMode (userDefinedMode);
    select (2);
    // Id 61 is value 60, which the last check finds again in the sent bytes.
    panel->getValueBox().setSelectedId (61, juce::sendNotificationSync);
    select (32);
    panel->getOptionBox().setSelectedId (2, juce::sendNotificationSync);
    const auto saved = file ("edited.veltro");
    panel->saveMappingFile (saved);
    // A mapping file holds one mode; the line under the surface says which was written.
    EXPECT_EQ (panel->getHeardLine().getText(), "7) User Defined (MCP) saved to edited.veltro");
    EXPECT_EQ (panel->folderForNextChooser(), saved.getParentDirectory());
    panel->loadMappingFile (saved); // so both sides start from the same file
    // The line no longer speaks of the save, and says what the load brought.
    EXPECT_EQ (panel->getHeardLine().getText(), "7) User Defined (MCP) loaded from edited.veltro");

    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, tevrak (3).portName);
    ScopedMidiPortSystem useEmulatedPorts (ports);
    engine->setDeviceName (tevrak (3).portName);
    panel->sendToController();
    // The one alert is the send's, so the save and the load before it raised none.
    EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Done!"));

    juce::StringArray sent;
    for (const auto& m : unit.getReceived())
        sent.add (MappingMessages::toHex (m.bytes));

    // The dump loads the saved file into a fresh engine: the sustain polarity lives only in
    // the image, so it is the one place where the two may differ.
    const auto out = folder.getChildFile ("dump.txt");
    // The paths are quoted because they may contain spaces, and the shell redirects the output to
    // a file.
    const auto command = juce::String (VELTRO_CLI_PATH).quoted() + " dump " + saved.getFullPathName().quoted() + " > "
                         + out.getFullPathName().quoted();
    ASSERT_EQ (std::system (command.toRawUTF8()), 0);
    juce::StringArray dumped;
    // The trim drops the final line break, so the number of lines equals the number of messages.
    dumped.addLines (out.loadFileAsString().trim());

    // Has to stop the test if it fails, since the loop indexes both lists with one counter.
    ASSERT_EQ (dumped.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i)
    {
        // The two leading messages shift the data: data bytes 8 and 9 are messages 10 and 11.
        if (i != 2 + 5 + 3 && i != 2 + 5 + 4) // sustain pedal bytes 3 and 4
        {
            EXPECT_EQ (dumped[i], sent[i]) << i;
        }
    }
    // Two leading messages, 27 bytes before the user table, one record of five bytes, then byte 2
    // of the next: message 36. Its value 60 is 0x3C, sent as the nibbles 03 and 0C.
    EXPECT_EQ (sent[2 + 27 + 5 + 2], "9F 03 0C"); // control 2's value 60 in user record 1
}

TEST (PortChooser, controllerPortsAreFilteredAndListedOnce)
{
    struct Case
    {
        const char* name;
        bool controller;
    };
    // Letter case does not matter. A Tevrak name needs the X after its number, so "Tevrak 5 MIDI"
    // is refused while "tevrak-8X" passes without MIDI; for Zelvor the brand alone is not enough.
    const Case cases[] = {
        { "TEVRAK 3x MIDI 1", true }, { "Tevrak 5 MIDI", false },       { "ZELVOR Audio MIDI", true },
        { "zelvor thing", false },    { "Midi Through Port-0", false }, { "tevrak-8X", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isControllerPort (c.name), c.controller) << c.name;

    VirtualMidiPorts ports;
    for (auto* name :
         { "Midi Through", tevrak (3).portName, "", "TEVRAK 3X MIDI", "Zelvor MIDI 2", tevrak (3).portName })
        ports.addOutput (name, nullptr);
    ScopedMidiPortSystem usePorts (ports);
    // The spelling in capitals and the repeated name both fold into the first entry, and the order
    // of the ports is kept.
    EXPECT_EQ (listControllerPorts(), juce::StringArray ({ tevrak (3).portName, "Zelvor MIDI 2" }));

    DeviceSelectComponent chooser;
    EXPECT_EQ (chooser.selectedPort, tevrak (3).portName);
    EXPECT_EQ (chooser.getComboBox().getBounds(), juce::Rectangle<int> (8, 76, 284, 24));
    EXPECT_EQ (chooser.getConnectButton().getBounds(), juce::Rectangle<int> (90, 160, 100, 30));
    EXPECT_EQ (chooser.getCancelButton().getBounds(), juce::Rectangle<int> (190, 160, 100, 30));
}

TEST_F (ContentComponentTest, everyLegendReadsInFullAndBoxesThatCannotBeEditedLookIt)
{
    for (auto* child : panel->getSurface().getChildren())
    {
        if (auto* legend = dynamic_cast<juce::Label*> (child))
        {
            // The width left for text once the label's border is taken off.
            const auto room = legend->getBorderSize().subtractedFrom (legend->getLocalBounds()).getWidth();
            // Squeezed at most as far as the label lets its text be.
            const auto scale = legend->getMinimumHorizontalScale() > 0.0f
                                   ? legend->getMinimumHorizontalScale()
                                   : juce::Font::getDefaultMinimumHorizontalScaleFactor();
            const auto needed = legend->getFont().getStringWidthFloat (legend->getText()) * scale;
            EXPECT_LE (needed, (float) room) << legend->getText();
        }
    }

    chooseMode (cubaseMode);
    select (5); // a button: only User Defined edits it
    // Disabled boxes must also look different, not just ignore clicks; an editable one is fully
    // opaque.
    for (auto* box : { &panel->getTypeBox(), &panel->getChannelBox(), &panel->getValueBox() })
        EXPECT_LT (box->getAlpha(), 1.0f);
    chooseMode (userDefinedMode);
    select (5);
    EXPECT_EQ (panel->getValueBox().getAlpha(), 1.0f);
}

TEST_F (ContentComponentTest, saveAddsTheExtensionAndAsksBeforeReplacingTheFileThatNames)
{
    // createTempFile() gives an unused path without creating anything, so the folder is made in
    // the next step.
    const auto saveFolder = juce::File::createTempFile ("veltro-save");
    saveFolder.createDirectory();
    juce::StringArray asked;
    bool agree = false;
    // Takes the place of the question to the user: it notes the file asked about and answers at
    // once with the current value of agree, which the test changes later.
    panel->askToReplace = [&] (const juce::File& file, std::function<void (bool)> answer) {
        asked.add (file.getFileName());
        answer (agree);
    };

    panel->saveChosenFile (saveFolder.getChildFile ("mysetup"));
    EXPECT_TRUE (saveFolder.getChildFile ("mysetup.veltro").existsAsFile());
    // The extension is added before anything is written, so no file is left under the bare name.
    EXPECT_FALSE (saveFolder.getChildFile ("mysetup").exists());
    EXPECT_TRUE (asked.isEmpty());

    const auto existing = saveFolder.getChildFile ("mysetup.veltro");
    existing.replaceWithText ("mine");
    panel->saveChosenFile (saveFolder.getChildFile ("mysetup"));
    // The question concerns the name with its extension, which the user did not type and the file
    // chooser could not have checked.
    EXPECT_EQ (asked, juce::StringArray ("mysetup.veltro"));
    EXPECT_EQ (existing.loadFileAsString(), "mine") << "not replaced without a yes";

    agree = true;
    panel->saveChosenFile (saveFolder.getChildFile ("mysetup"));
    EXPECT_TRUE (existing.loadFileAsString().startsWith ("<?xml")) << "replaced after a yes";

    panel->saveChosenFile (saveFolder.getChildFile ("mysetup.xml"));
    EXPECT_TRUE (saveFolder.getChildFile ("mysetup.xml").existsAsFile()) << "another extension is kept as typed";
    panel->saveChosenFile (existing);
    // The count stays at two, one refused and one agreed; saving under the full name adds no third
    // question.
    EXPECT_EQ (asked.size(), 2) << "a name chosen with its extension was asked about by the chooser";
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    saveFolder.deleteRecursively();
}

// JUCE's drop target is driven through its own calls: no XDND source runs in the tests.
TEST_F (ContentComponentTest, oneVeltroFileDroppedOnTheWindowLoadsAsLoadDoes)
{
    const auto f = file ("dropped.veltro");
    f.replaceWithText ("<map mode=\"User Defined\"/>");
    const auto other = file ("notes.txt");
    // The content is a valid mapping, so a refusal can come from the file's name alone.
    other.replaceWithText ("<map mode=\"User Defined\"/>");

    EXPECT_FALSE (panel->isInterestedInFileDrag ({ other.getFullPathName() }));
    EXPECT_FALSE (panel->isInterestedInFileDrag ({ f.getFullPathName(), f.getFullPathName() }));
    EXPECT_TRUE (panel->isInterestedInFileDrag ({ f.getFullPathName() }));

    // A drop is checked again on arrival: calling filesDropped() directly with a refused file must
    // leave the mode at Cubase.
    panel->filesDropped ({ other.getFullPathName() }, 10, 10);
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), cubaseMode);
    panel->filesDropped ({ f.getFullPathName() }, 10, 10);
    // The mode comes from the file's mode attribute, even though the map holds no controls.
    EXPECT_EQ (panel->getModeBox().getSelectedItemIndex(), userDefinedMode);
    EXPECT_TRUE (alerts.isEmpty());

    // A file that fails to load says so as Load does.
    panel->filesDropped ({ file ("gone.veltro").getFullPathName() }, 10, 10);
    EXPECT_EQ (alerts, juce::StringArray ("Load Mapping: Could not load mapping data\n\n"
                                          + file ("gone.veltro").getFullPathName() + ": no such file"));
}

// A session that could not be read is said on standard error and, for a start from a menu,
// under the surface: why, where it is kept, and that the editor starts afresh.
TEST_F (ContentComponentTest, aSessionThatCouldNotBeReadIsNamedUnderTheSurface)
{
    // The panel refers to the engine, so it goes first.
    panel.reset();
    owned.reset(); // quits as the program does, writing the session
    // The text can be put in place after the engine has gone and no earlier, because quitting
    // writes the session and would replace it.
    ASSERT_TRUE (sessionFile().replaceWithText ("not a session"));
    startEngine(); // the next start reads it
    panel = std::make_unique<ContentComponent> (*engine);
    const auto text = panel->getHeardLine().getText();
    // The reason in brackets and the end of the kept file's name vary, so the fixed parts around
    // them are checked separately.
    EXPECT_TRUE (text.startsWith ("The last session could not be read (")) << text;
    EXPECT_TRUE (text.contains ("): kept as Tevx.conf.bad-")) << text;
    EXPECT_TRUE (text.endsWith (". Factory settings loaded.")) << text;
}

// A unit takes a mapping only for its own product. Connect to a Tevrak 8's port with the box
// left at Tevrak 3: the box follows the port, and the transfer names the Tevrak 8.
TEST_F (ContentComponentTest, connectingToAPortThatNamesAModelChoosesThatModelForTheSend)
{
    VirtualMidiPorts ports;
    EmulatedTevrakUnit unit (ports, tevrak (8).portName, tevrak (8).productId);
    ScopedMidiPortSystem useEmulatedPorts (ports);
    // The model must differ from the port's at the start, or the change checked below would prove
    // nothing.
    ASSERT_EQ (panel->getModelBox().getText(), "Tevrak 3");
    const auto picture = panel->getSurface().getKeyboardPicture().getImage();

    panel->connectTo (tevrak (8).portName);
    EXPECT_EQ (panel->getModelBox().getText(), "Tevrak 8");
    EXPECT_EQ (engine->getProductId(), tevrak (8).productId);
    EXPECT_NE (panel->getSurface().getKeyboardPicture().getImage(), picture);
    // The line names both the model and the port, since the box changed without the user touching
    // it.
    EXPECT_EQ (panel->getHeardLine().getText(), "Tevrak 8 chosen: the port is Tevrak 8X MIDI");

    panel->sendToController();
    EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Done!"));
    const auto received = unit.getReceived();
    ASSERT_FALSE (received.empty());
    // F0 1D 03 hi lo 00 mode 7F F7, with 151 = 1 * 128 + 0x17 and mode 2 (Cubase).
    EXPECT_EQ (MappingMessages::toHex (received[0].bytes), "F0 1D 03 01 17 00 02 7F F7");
    ASSERT_EQ (unit.getTransfers().size(), 1u);
    EXPECT_EQ (unit.getTransfers()[0].productId, 151);
    panel.reset(); // it listens to the unit: it goes before the ports do
}

// Starts from Tevrak 5 so that a fall back to the first model, Tevrak 3, would show.
TEST_F (ContentComponentTest, aPortThatNamesNoModelKeepsTheModelChosen)
{
    // The function gives the model's zero-based index, and the box's ids start at 1.
    panel->getModelBox().setSelectedId (keyboardModelIndexOfNumber (5) + 1, juce::sendNotificationSync);
    // The first name has no model number in it; the second has the 5 already chosen. Either way
    // the model stays and no choice is announced.
    for (const juce::String port : { "ZELVOR Audio MIDI", "Tevrak 5X MIDI" })
    {
        panel->connectTo (port);
        EXPECT_EQ (panel->getModelBox().getText(), "Tevrak 5") << port;
        EXPECT_EQ (engine->getProductId(), tevrak (5).productId) << port;
        EXPECT_FALSE (panel->getHeardLine().getText().contains ("chosen")) << port;
    }
}

// The model box and the choosers start where the last run left them.
TEST_F (ContentComponentTest, theNextStartShowsTheModelAndOpensTheFolderTheLastRunLeft)
{
    panel->getModelBox().setSelectedId (keyboardModelIndexOfNumber (6) + 1, juce::sendNotificationSync);
    const auto saved = file ("kept.veltro");
    panel->saveMappingFile (saved);
    // Saving moves the next chooser to the folder of the saved file; this is the state the restart
    // has to keep.
    ASSERT_EQ (panel->folderForNextChooser(), folder);

    // Destroyed before the restart, because it refers to the engine that is about to go.
    panel.reset();
    startAgain(); // quits as the program does, writing the session, and starts from it
    panel = std::make_unique<ContentComponent> (*engine);
    EXPECT_EQ (panel->getModelBox().getText(), "Tevrak 6");
    EXPECT_EQ (engine->getProductId(), tevrak (6).productId);
    // The picture the box shows for a Tevrak 6 when picked by hand.
    const auto picture = panel->getSurface().getKeyboardPicture().getImage();
    // Moves the box away to the first model, so that choosing Tevrak 6 again has to put its
    // picture back.
    panel->getModelBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_NE (panel->getSurface().getKeyboardPicture().getImage(), picture);
    panel->getModelBox().setSelectedId (keyboardModelIndexOfNumber (6) + 1, juce::sendNotificationSync);
    // This holds only if both times the very same image data is used, as juce::Image does not
    // compare pixels.
    EXPECT_EQ (panel->getSurface().getKeyboardPicture().getImage(), picture);
    EXPECT_EQ (panel->folderForNextChooser(), folder);
}
