#pragma once

#include "Arguments.h"
#include "PortNames.h"
#include "Reporter.h"
#include "UpgradeCommand.h"
#include "base/PrintableText.h"
#include "upgrader/PortFunctions.h"
#include "upgrader/UpgradeEngine.h"
#include <iostream>

namespace zelvor
{
// The engine's view on a terminal: answers its questions from the command line's options,
// shows its phases, the Connect wait's count and a progress bar.
class ConsoleView final : public UpgradeView
{
public:
    ConsoleView (const UpgradeRequest& r, std::ostream& o, std::ostream& e, std::istream& i)
        : request (r), out (o), err (e), in (i)
    {
    }

    ~ConsoleView() override { endBar(); }

    // Whatever is printed next starts on a line of its own.
    void endBar()
    {
        if (barOpen)
            out << "\n" << std::flush;
        barOpen = false;
    }

    // A refusal is printed under the wizard's box title. The chooser's own warning is
    // replaced by a clearer refusal below, and the outcome of the transfer is printed once,
    // by the command.
    void report (Notice notice, const juce::String& reason) override
    {
        switch (notice)
        {
            case Notice::unitNotUpgradable:
            case Notice::onlyOneUnit:
            case Notice::notForThisUpgrader:
            case Notice::stillInUpgradeMode:
            case Notice::enterFailed: printRefusal ("Firmware Upgrade", reason); break;
            case Notice::inputNotOpened: printRefusal ("Midi Device", reason); break;
            case Notice::notAnUpgradePort: printRefusal ("Step 3", reason); break;
            case Notice::wrongFirmware:
            case Notice::firmwareUnreadable:
            case Notice::notFirmware: printRefusal ("Load File", reason); break;
            case Notice::downloadFailed: printRefusal ("Firmware Download", reason); break;
            case Notice::targetNotFound:
            case Notice::noMidiSystem: targetWasNotFound = true; break;
            case Notice::upgradeSucceeded:
            case Notice::upgradeFailed:
            case Notice::about: break;
        }
    }

    bool askToLeaveUpgradeMode() override
    {
        return askOkCancel ({},
                            "It looks like some of your units are already in firmware upgrade mode. \n Do you want "
                            "to let them leave firmware upgrade mode?",
                            {}, {});
    }

    bool askOkCancel (const juce::String&, const juce::String& message, const juce::String&, const juce::String&)
    {
        endBar();
        out << wrapped (printableText (message.trim().replace ("\n", " ")), 0, terminalWidth);
        if (request.assumeYes)
            return true;
        if (! request.interactive)
        {
            writeDiagnostic (err, "Not confirmed: run again with --yes.");
            return false;
        }
        out << "Continue? [y/N] " << std::flush;
        std::string answer;
        // Ended without an answer (Ctrl+C, Ctrl+D): what follows starts on a line of its own.
        if (! std::getline (in, answer))
            out << "\n" << std::flush;
        return answer == "y" || answer == "Y" || answer == "yes";
    }

    juce::String chooseUnit (const UnitChoice& choice, const juce::String&) override
    {
        endBar();
        const bool lookingForUpgradePort = choice.targetName.isNotEmpty();
        const bool found = ! std::exchange (targetWasNotFound, false);
        // Nothing can be listed at all: no unit and no port name can help.
        if (! choice.midiSystemAvailable)
        {
            writeDiagnostic (err, MidiPortSystem::unavailableText());
            return {};
        }

        if (! lookingForUpgradePort && request.portName.isNotEmpty())
        {
            // The names "veltro-cli ports" prints, or the names the chooser shows.
            const auto names = listMidiPorts (PortDirection::outputs, PortsWanted::everyPort);
            juce::String reason;
            int index = choice.names.indexOf (request.portName);
            if (index < 0)
                index = matchPortName (names, request.portName, reason);
            if (index < 0 || index >= choice.names.size())
            {
                writeDiagnostic (err, reason.isNotEmpty() ? reason
                                                          : "No unit on \"" + printableText (request.portName) + "\".");
                return {};
            }
            return choice.names[index];
        }
        if (! found || choice.names.isEmpty())
        {
            writeDiagnostic (err, lookingForUpgradePort
                                      ? "The unit did not show up in upgrade mode, or more than one did."
                                      : "No unit, or more than one unit, of this model is connected: connect only "
                                        "the one to upgrade, or name its port with --port.");
            return {};
        }
        return choice.preselectedName();
    }

    int chooseVersion (const juce::StringArray& versions) override
    {
        out << "Firmware: " << versions[0] << "\n";
        return 0;
    }

    // The firmware is given in advance; the engine never asks for a file.
    juce::File chooseFirmwareFile (const juce::File&) override { return {}; }

    // Asked, with the image's figures, before anything reached the unit.
    bool confirmTransfer (const FirmwareImage::Facts&, int) override { return true; }

    void transferPhaseChanged (TransferPhase phase) override
    {
        const char* keys[] = { "connecting", "erasing", "installing", "resetting" };
        emit ("phase", { { "phase", keys[(int) phase] } });
        phaseName = phaseText (phase);
        if (! request.interactive)
        {
            endBar();
            out << phaseName << "\n" << std::flush;
        }
        if (phase == TransferPhase::installing)
            installStart = juce::Time::getMillisecondCounterHiRes();
        drawBar (true);
    }

    void transferProgress (juce::int64 bytesDone, juce::int64 bytesTotal) override
    {
        fraction = bytesTotal > 0 ? juce::jlimit (0.0, 1.0, (double) bytesDone / (double) bytesTotal) : 0.0;
        // Each whole percent once: a script sees the transfer move without a line a packet.
        if (const int percent = (int) (fraction * 100); percent != lastPercent)
        {
            lastPercent = percent;
            emit ("progress", { { "bytesDone", bytesDone }, { "bytesTotal", bytesTotal }, { "percent", percent } });
        }
        drawBar (false);
    }

    void waitingForUnit (int secondsLeft) override
    {
        emit ("waiting", { { "secondsLeft", juce::jmax (0, secondsLeft) } });
        if (! request.interactive)
            return;
        out << "\rWaiting for a unit: " << juce::jmax (0, secondsLeft) << " s left   " << std::flush;
        barOpen = true;
    }

    void transferRunning (bool running) override
    {
        transferShown = running;
        fraction = 0;
        installStart = 0;
        if (! running)
            endBar();
    }

    void emit (const juce::String& event, std::initializer_list<juce::NamedValueSet::NamedValue> details)
    {
        if (request.onEvent)
            request.onEvent (event, juce::NamedValueSet (details));
    }

private:
    void printRefusal (const juce::String& title, const juce::String& reason)
    {
        endBar();
        writeDiagnostic (err, title + ": " + printableText (reason.replace ("\n", " ")));
    }

    // The transfer's own share of the image written, 0 to 100 %, and the time left judged
    // from the writing so far.
    void drawBar (bool force)
    {
        if (! request.interactive || ! transferShown || phaseName.isEmpty())
            return;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (! force && now - lastDrawn < 200 && fraction < 1.0)
            return;
        lastDrawn = now;

        juce::String eta;
        if (installStart > 0 && fraction > 0.001 && fraction < 1.0)
        {
            const auto left = (now - installStart) * (1.0 - fraction) / fraction / 1000.0;
            eta = juce::String::formatted (" %d:%02d left", (int) left / 60, (int) left % 60);
        }
        const int filled = (int) (fraction * 30);
        out << "\r" << phaseName.paddedRight (' ', 14) << " [" << juce::String::repeatedString ("#", filled)
            << juce::String::repeatedString ("-", 30 - filled)
            << "] "
            // Padded so that a shorter state covers what the longer one before it left.
            << (fraction >= 1.0 ? juce::String ("done")
                                : juce::String ((int) (fraction * 100)).paddedLeft (' ', 3) + "%" + eta)
                   .paddedRight (' ', 16)
            << std::flush;
        barOpen = true;
    }

    const UpgradeRequest& request;
    std::ostream &out, &err;
    std::istream& in;
    bool targetWasNotFound = false, barOpen = false, transferShown = false;
    juce::String phaseName;
    double fraction = 0, installStart = 0, lastDrawn = 0;
    int lastPercent = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleView)
};
} // namespace zelvor
