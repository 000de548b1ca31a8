// The editor in a window of its own, on the in-process ports with one emulated Tevrak 3
// plugged in, connected to it and with the factory User Defined mapping sent, so that a
// real-window test and the listening benchmark can move the unit's controls and watch the
// window. It prints one line for each thing it saw, on standard output:
//   show   the sustain pedal is pressed once: "shown: selected 32, line Sus  cc 64 ..."
//   flood  then 100 000 messages in about a second: "flood: started", "flood: over, memory
//          before N after M"; an L pressed meanwhile prints "listening: off" with "during the
//          flood" or "after the flood"
//   bench  200 touches, each timed from the unit's send to the paint that shows it, then a
//          10-second flood of 10 000 messages a second with the longest message-loop gap:
//          "touch: median M ms, p99 P ms", "flood: longest message-loop gap G ms, gaps over 5 ms N"
//   surface  Flip set to note 99 before the send; then, as the test moves the pointer and
//          presses keys, each tooltip shown ("tooltip: Fader (21): ...") and each line under the
//          surface ("line: ...", with " | not sent yet" while the unit lacks edits)

#include "../MemoryInUse.h"
#include "LoopWatch.h"
#include "device/MappingTransmission.h"
#include "editor/ContentComponent.h"
#include "emulator/EmulatedTevrakUnit.h"
#include "model/Corvex.h"
#include "model/FunctionLabels.h"
#include <cstdio>
#include <thread>

namespace
{
void say (const juce::String& line)
{
    std::printf ("%s\n", line.toRawUTF8());
    std::fflush (stdout);
}

class Rehearsal final : private juce::Timer
{
public:
    Rehearsal (const Corvex& e, ContentComponent& p, VirtualMidiPorts& v, EmulatedTevrakUnit& u, juce::String what)
        : engine (e), panel (p), ports (v), unit (u), task (std::move (what))
    {
        for (const auto& device : ports.getInputDevices())
            if (device.name == unit.getPortName())
                input = device.identifier;
        for (int step = 0; step < 128; ++step)
            floodMessages.push_back (Wire::toMidi ({ 0xE0, 0x00, (juce::uint8) step }));
        panel.getHeardLine().onPainted = [this] { linePainted(); };
        startTimer (10);
    }

    ~Rehearsal() override
    {
        stopTimer();
        if (worker.joinable())
            worker.join();
    }

private:
    void send (const Wire::Bytes& bytes) { ports.sendFromInput (input, Wire::toMidi (bytes)); }

    // Paced as a unit sends: a tenth of the messages per millisecond.
    void flood (int total, int perMs)
    {
        for (int i = 0; i < total; ++i)
        {
            ports.sendFromInput (input, floodMessages[(size_t) i % floodMessages.size()]);
            if (i % perMs == perMs - 1)
                juce::Thread::sleep (1);
        }
    }

    void linePainted()
    {
        const auto text = panel.getHeardLine().getText();
        const juce::ScopedLock sl (waitLock);
        if (waitingFor.isNotEmpty() && text.startsWith (waitingFor))
        {
            paintedAt = juce::Time::getMillisecondCounterHiRes();
            waitingFor = {};
            painted.signal();
        }
    }

    void timerCallback() override
    {
        if (listening != engine.isListening())
        {
            listening = ! listening;
            say (juce::String ("listening: ") + (listening ? "on " : "off ")
                 + (floodState == 1   ? "during the flood"
                    : floodState == 2 ? "after the flood"
                                      : ""));
        }
        if (task == "surface")
            return watchSurface();
        if (started || ! panel.isShowing())
            return;
        started = true;
        worker = std::thread ([this] { task == "bench" ? bench() : show(); });
    }

    // Says each tooltip the window shows and each line under the surface, once.
    void watchSurface()
    {
        if (! panel.isShowing())
            return;
        if (! started)
        {
            started = true;
            say ("surface: ready");
        }
        juce::String tip;
        for (auto* child : panel.getChildren())
            if (auto* tooltips = dynamic_cast<juce::TooltipWindow*> (child);
                tooltips != nullptr && tooltips->isVisible())
                if (auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse())
                    tip = tooltips->getTipFor (*under);
        if (tip.isNotEmpty() && tip != lastTip)
            say ("tooltip: " + tip);
        lastTip = tip;

        const auto& heard = panel.getHeardLine();
        const auto line = heard.getText() + (heard.showsUnsent() ? " | " + HeardLine::unsentText : juce::String());
        if (line != lastLine)
            say ("line: " + line);
        lastLine = line;
    }

    // Sends a message and waits until the window has painted the line it makes.
    double touch (const Wire::Bytes& bytes, const juce::String& line)
    {
        juce::Thread::sleep (20);
        {
            const juce::ScopedLock sl (waitLock);
            waitingFor = line;
        }
        const auto sent = juce::Time::getMillisecondCounterHiRes();
        send (bytes);
        if (! painted.wait (5000))
            return -1;
        return paintedAt - sent;
    }

    void show()
    {
        touch ({ 0xB0, 0x40, 0x7F }, "Sus");
        juce::Thread::sleep (400); // the flash ends, the selection stays
        juce::MessageManager::callAsync ([this] {
            auto* button = panel.selectedControlButton();
            say ("shown: selected " + juce::String (button != nullptr ? button->controlNumber : -1) + ", line "
                 + panel.getHeardLine().getText());
        });
        if (task != "flood")
            return;
        juce::Thread::sleep (1000);
        const auto before = memoryInUse();
        floodState = 1;
        say ("flood: started");
        flood (100000, 100);
        juce::Thread::sleep (300);
        floodState = 2;
        say ("flood: over, memory before " + juce::String (before) + " after " + juce::String (memoryInUse()));
    }

    void bench()
    {
        const std::pair<Wire::Bytes, const char*> touches[] = { { { 0xB0, 0x40, 0x7F }, "Sus" },
                                                                { { 0x90, 0x32, 0x64 }, "Flip" },
                                                                { { 0xB0, 0x0B, 0x40 }, "Expr" },
                                                                { { 0x90, 0x3C, 0x64 }, "Keys" } };
        std::vector<double> delays;
        for (int i = 0; i < 200; ++i)
        {
            const auto& [bytes, line] = touches[(size_t) i % std::size (touches)];
            delays.push_back (touch (bytes, line));
        }
        std::sort (delays.begin(), delays.end());
        say ("touch: median " + juce::String (delays[delays.size() / 2], 2) + " ms, p99 "
             + juce::String (delays[delays.size() * 99 / 100], 2) + " ms");

        LoopWatch watch;
        juce::MessageManager::callAsync ([&watch] { watch.begin(); });
        juce::Thread::sleep (50);
        flood (100000, 10);
        juce::WaitableEvent ended;
        double gap = 0;
        juce::MessageManager::callAsync ([&] {
            gap = watch.end();
            ended.signal();
        });
        ended.wait (10000);
        say ("flood: longest message-loop gap " + juce::String (gap, 2) + " ms, gaps over 5 ms "
             + juce::String (watch.gapsOver5ms));
        juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

    const Corvex& engine;
    ContentComponent& panel;
    VirtualMidiPorts& ports;
    EmulatedTevrakUnit& unit;
    const juce::String task;
    juce::String input;
    juce::CriticalSection waitLock;
    juce::String waitingFor; // guarded by waitLock
    std::vector<juce::MidiMessage> floodMessages;
    juce::WaitableEvent painted;
    double paintedAt = 0;
    std::atomic<int> floodState { 0 };
    bool started = false, listening = true;
    juce::String lastTip, lastLine;
    std::thread worker;
};
} // namespace

int main (int argc, char** argv)
{
    const juce::String task (argc > 1 ? argv[1] : "show");
    juce::ScopedJuceInitialiser_GUI juce;

    // An engine of its own, which keeps no session.
    Corvex engine;
    FunctionLabels::fillWritableTables();
    MappingTransmission::installInEngine (engine);

    VirtualMidiPorts ports;
    ScopedMidiPortSystem useEmulatedPorts (ports);
    EmulatedTevrakUnit unit (ports, defaultKeyboardModel.portName, defaultKeyboardModel.productId);
    unit.answerAtOnce();

    struct Window final : juce::DocumentWindow
    {
        Window() : juce::DocumentWindow ("Tevrak X Veltro listening", juce::Colour (0xffeeeeee), 0, true) {}
        void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };
    {
        auto* panel = new ContentComponent (engine);
        panel->showAlert = [] (const juce::String& title, const juce::String& message) {
            say (title + ": " + message);
        };
        panel->getModeBox().setSelectedItemIndex (userDefinedMode, juce::sendNotificationSync);
        if (task == "surface")
        {
            panel->selectControl (*panel->getSurface().buttonFor (1));
            panel->getValueBox().setSelectedItemIndex (99, juce::sendNotificationSync);
        }
        panel->connectTo (unit.getPortName());
        panel->sendToController();

        Window window;
        window.setUsingNativeTitleBar (true);
        window.setContentOwned (panel, true);
        window.centreWithSize (panel->getWidth(), panel->getHeight());
        window.setVisible (true);
        panel->grabKeyboardFocus();

        Rehearsal rehearsal (engine, *panel, ports, unit, task);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    return 0;
}
