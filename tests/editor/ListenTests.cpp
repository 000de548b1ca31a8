// The editor listening to an emulated unit on the in-process ports: what the unit sends
// when its controls are moved (emulator/ControlPlayer, as "veltro-cli monitor --play" does)
// selects, names and flashes the controls on the panel.

#include "EditorFixture.h"
#include "MemoryInUse.h"
#include "emulator/EmulatedTevrakUnit.h"
#include <set>

namespace
{
// The four property boxes as they show the selected control.
juce::String boxesOf (ContentComponent& panel)
{
    return juce::StringArray { panel.getTypeBox().getText(), panel.getChannelBox().getText(),
                               panel.getValueBox().getText(), panel.getOptionBox().getText() }
        .joinIntoString (" | ");
}

} // namespace

class ListenTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        unit.answerAtOnce();
    }

    // The mode's mapping sent to the unit, as Connect and Send Data do.
    void connectAndSend (int mode)
    {
        chooseMode (mode);
        panel->connectTo (unit.getPortName());
        panel->sendToController();
        ASSERT_EQ (alerts.joinIntoString ("|"), "Send Mapping: Done!");
        ASSERT_EQ (unit.getTransfers().size(), 1u);
    }

    juce::String inputId()
    {
        for (const auto& device : ports.getInputDevices())
            if (device.name == unit.getPortName())
                return device.identifier;
        return {};
    }

    // The unit sends these messages; the panel hears them at its next message loop turn.
    void unitSends (const std::vector<Wire::Bytes>& messages)
    {
        const auto input = inputId();
        for (const auto& message : messages)
            ports.sendFromInput (input, Wire::toMidi (message));
        panel->getUnitListener().deliverNow();
    }

    int selectedControl() const
    {
        auto* button = panel->selectedControlButton();
        return button != nullptr ? button->controlNumber : -1;
    }

    // Moves every control the unit stores a message for, one at a time, and checks what the
    // panel shows after each: the one control that sends it selected with the boxes a click
    // on it shows, or for a message two controls send, both flashed and the selection kept.
    void everyControlSelectsItself (const std::set<int>& ambiguous)
    {
        const auto played = controlMessages (unit.getTransfers().back());
        ASSERT_GT (played.size(), 4u);
        const auto before = engine->takeSnapshot();
        const auto received = unit.getReceived().size();
        std::set<int> selected;
        for (const auto& control : played)
        {
            select (ControlId::keyboard == control.controlId ? ControlId::sustainPedal : ControlId::keyboard);
            const int previous = selectedControl();
            const auto previousBoxes = boxesOf (*panel);
            unitSends (control.messages);

            const auto flashed = panel->getFlashOverlay().getFlashing().size();
            if (ambiguous.count (control.controlId) > 0)
            {
                EXPECT_EQ (selectedControl(), previous) << control.controlId;
                EXPECT_EQ (boxesOf (*panel), previousBoxes) << control.controlId;
                EXPECT_EQ (flashed, 2) << control.controlId;
                EXPECT_TRUE (panel->getHeardLine().getText().contains (" or ")) << control.controlId;
                continue;
            }
            EXPECT_EQ (selectedControl(), control.controlId);
            EXPECT_EQ (flashed, 1) << control.controlId;
            EXPECT_TRUE (panel->getHeardLine().isLit());
            const auto heardBoxes = boxesOf (*panel);
            const auto line = panel->getHeardLine().getText();
            // A click on the shared button flips it: the reference click lands on this control.
            if (isSharedTransport (control.controlId))
                MappableButton::sharedButtonState = control.controlId == ControlId::sharedTransportOn ? 0 : 1;
            select (control.controlId);
            EXPECT_EQ (heardBoxes, boxesOf (*panel)) << control.controlId << ": " << line;
            selected.insert (control.controlId);
        }
        EXPECT_EQ (selected.size() + ambiguous.size(), played.size());
        // Listening edits nothing and sends nothing.
        EXPECT_TRUE (engine->takeSnapshot().isSameAs (before));
        EXPECT_EQ (unit.getReceived().size(), received);
    }

    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts { ports };
    EmulatedTevrakUnit unit { ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId };
};

// In the factory User Defined table (model/FactoryDefaults.cpp, table A) buttons 10 and 12
// both send note 23, the fader sends pitch bend as the pitch wheel does and Master cc 1 as
// the modulation wheel does, all on channel 1.
TEST_F (ListenTest, inUserDefinedModeEachControlMovedSelectsItselfAndSharedMessagesSelectNothing)
{
    connectAndSend (userDefinedMode);
    everyControlSelectsItself ({ 10, 12, 21, 23, ControlId::pitchWheel, ControlId::modulationWheel });
}

// In Cubase mode the unit sends the keys, pedals and wheels from the mapping; the fader and
// Master send from the factory table A as above.
TEST_F (ListenTest, inCubaseModeTheKeysAndPedalsSelectThemselvesAndTheWheelsAreShared)
{
    connectAndSend (cubaseMode);
    everyControlSelectsItself ({ ControlId::pitchWheel, ControlId::modulationWheel });
}

TEST_F (ListenTest, aMessageNoControlSendsChangesNothingAndSaysSo)
{
    connectAndSend (userDefinedMode);
    select (ControlId::expressionPedal);
    const auto boxes = boxesOf (*panel);
    unitSends ({ { 0xB4, 0x63, 0x7F } }); // cc 99 on channel 5: no control of the factory mapping
    EXPECT_EQ (selectedControl(), ControlId::expressionPedal);
    EXPECT_EQ (boxesOf (*panel), boxes);
    EXPECT_TRUE (panel->getFlashOverlay().getFlashing().isEmpty());
    EXPECT_EQ (panel->getHeardLine().getText(), "no control  cc 99 Non-RPN*Param MSB(GS)  value 127  ch 5");
}

// Flip sends note 50 in the factory User Defined table (table A), changed here to note 99.
TEST_F (ListenTest, afterSendDataAControlShowsWhatItSendsNow)
{
    connectAndSend (userDefinedMode);
    select (1).setValue (99);
    auto flipMessages = [this] {
        for (const auto& control : controlMessages (unit.getTransfers().back()))
            if (control.controlId == 1)
                return control.messages;
        return std::vector<Wire::Bytes>();
    };

    // The unit still sends what it had, which in the edited mapping only a key (channel 1) sends.
    unitSends ({ flipMessages().front() });
    EXPECT_EQ (selectedControl(), ControlId::keyboard);
    EXPECT_TRUE (panel->getHeardLine().getText().startsWith ("Keys  note on 50")) << panel->getHeardLine().getText();

    panel->sendToController();
    unitSends ({ flipMessages().front() });
    EXPECT_EQ (selectedControl(), 1);
    // A key plays note 99 on channel 1 too; a person touching Flip wants Flip.
    EXPECT_TRUE (panel->getHeardLine().getText().startsWith ("Flip (or a key)  note on 99"))
        << panel->getHeardLine().getText();
}

TEST_F (ListenTest, theInputClosesWhenTheUnitIsUnpluggedAndOpensWhenItIsBack)
{
    using State = UnitListener::State;
    auto& listener = panel->getUnitListener();
    EXPECT_EQ (listener.getState(), State::noPort);
    connectAndSend (userDefinedMode);
    EXPECT_EQ (listener.getState(), State::listening);
    EXPECT_EQ (listener.getInputName(), unit.getPortName());

    unit.unplug();
    listener.lookAtPorts();
    EXPECT_EQ (listener.getState(), State::unplugged);
    EXPECT_TRUE (panel->getHeardLine().getText().contains ("not plugged in"));

    unit.plugIn();
    listener.lookAtPorts();
    EXPECT_EQ (listener.getState(), State::listening);
    EXPECT_TRUE (ports.isListenedTo (inputId()));
    unitSends ({ { 0xB0, 0x40, 0x7F } });
    EXPECT_EQ (selectedControl(), ControlId::sustainPedal);

    // Unplugged and back between two looks: the new port is opened.
    unit.unplug();
    unit.plugIn();
    listener.lookAtPorts();
    EXPECT_TRUE (ports.isListenedTo (inputId()));
}

TEST_F (ListenTest, anotherPortClosesTheInputAndTheModelsInputNameIsTakenForAnOutputOfAnotherName)
{
    connectAndSend (userDefinedMode);
    const auto input = inputId();
    panel->connectTo ("Some Other Synth");
    // No input of that name: the model's own (Tevrak 3) is listened to.
    EXPECT_EQ (panel->getUnitListener().getInputName(), unit.getPortName());

    panel->getModelBox().setSelectedId (2, juce::sendNotificationSync); // Tevrak 4
    EXPECT_EQ (panel->getUnitListener().getState(), UnitListener::State::unplugged);
    EXPECT_FALSE (ports.isListenedTo (input));
}

TEST_F (ListenTest, theWizardHasTheUnitsPortsWhileItIsOpen)
{
    connectAndSend (userDefinedMode);
    bool listenedWhileOpen = true;
    UnitListener::State stateWhileOpen {};
    panel->runFirmwareWizard = [&] (int) {
        listenedWhileOpen = ports.isListenedTo (inputId());
        stateWhileOpen = panel->getUnitListener().getState();
    };
    panel->openFirmwareUpgrade();
    EXPECT_FALSE (listenedWhileOpen);
    EXPECT_EQ (stateWhileOpen, UnitListener::State::paused);
    EXPECT_TRUE (ports.isListenedTo (inputId()));
    EXPECT_EQ (panel->getUnitListener().getState(), UnitListener::State::listening);
}

TEST_F (ListenTest, theLKeySwitchesListeningAndTheSessionKeepsIt)
{
    connectAndSend (userDefinedMode);
    ASSERT_TRUE (panel->keyPressed (juce::KeyPress ('l')));
    EXPECT_FALSE (ports.isListenedTo (inputId()));
    EXPECT_FALSE (engine->isListening());
    EXPECT_TRUE (panel->getHeardLine().getText().contains ("Not listening"));
    select (ControlId::expressionPedal);
    unitSends ({ { 0xB0, 0x40, 0x7F } });
    EXPECT_EQ (selectedControl(), ControlId::expressionPedal);

    // The next start does not listen either, until L.
    panel.reset();
    startAgain();
    panel = std::make_unique<ContentComponent> (*engine);
    panel->connectTo (unit.getPortName());
    EXPECT_EQ (panel->getUnitListener().getState(), UnitListener::State::off);
    ASSERT_TRUE (panel->keyPressed (juce::KeyPress ('L')));
    EXPECT_TRUE (ports.isListenedTo (inputId()));
    EXPECT_TRUE (engine->isListening());
}

// 100 000 messages (a fader swept back and forth, a pedal, keys) from the unit's thread in
// about a second, the message loop turning meanwhile: what waits for the window stays within
// its fixed buffer, memory stays flat, and a key posted meanwhile is handled before the
// flood ends.
TEST_F (ListenTest, aFloodKeepsMemoryFlatAndTheWindowAnswering)
{
    connectAndSend (userDefinedMode);
    const auto input = inputId();
    std::atomic<bool> over { false }, keyHandled { false }, keyBeforeEnd { false };
    constexpr int total = 100000;
    const auto memoryBefore = memoryInUse();

    // Made beforehand, so that the flood itself allocates nothing.
    std::vector<juce::MidiMessage> messages;
    for (int step = 0; step < 128; ++step)
        for (const auto& bytes :
             { Wire::Bytes { 0xE0, 0x00, (juce::uint8) step }, Wire::Bytes { 0xB0, 0x40, (juce::uint8) step },
               Wire::Bytes { 0x90, (juce::uint8) step, 0x64 } })
            messages.push_back (Wire::toMidi (bytes));

    std::thread flood ([&] {
        for (int i = 0; i < total; ++i)
        {
            ports.sendFromInput (input, messages[(size_t) i % messages.size()]);
            if (i == total / 2)
                juce::MessageManager::callAsync ([&] {
                    keyHandled = panel->keyPressed (juce::KeyPress (juce::KeyPress::F1Key));
                    keyBeforeEnd = ! over;
                });
            if (i % 100 == 99)
                juce::Thread::sleep (1);
        }
        over = true;
    });
    while (! over)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    flood.join();
    panel->getUnitListener().deliverNow();

    EXPECT_TRUE (keyHandled);
    EXPECT_TRUE (keyBeforeEnd) << "the key waited for the flood to end";
    EXPECT_EQ (panel->getUnitListener().getArrived(), total);
    EXPECT_LT (memoryInUse() - memoryBefore, 8 * 1024 * 1024);
}
