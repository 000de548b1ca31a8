/*
 * Sends the engine's mapping to the unit on a named MIDI output, with a "sending" event before and
 * a "result" event after. The port name, setup choices, port match, engine preparation and mode
 * are checked in that order, and the first refusal ends the command before sendMapping runs.
 */
#include "Commands.h"
#include "CommandSupport.h"
#include "JsonOutput.h"
#include "PortNames.h"
#include "Reporter.h"
#include "UpgradeCommand.h"
#include "upgrader/PortFunctions.h"
#include "model/Corvex.h"
#include "ports/MidiPorts.h"

int sendCommand (const Options& given, CommandIo& io)
{
    auto& reporter = io.reporter;
    if (given.portName().isEmpty())
        return reporter.usageError ("send needs --port NAME");
    juce::String setupConflict;
    const auto options = withSetupChoices (given, setupConflict);
    if (setupConflict.isNotEmpty())
        return reporter.usageError (setupConflict);

    juce::String reason;
    const auto outputs = io.ports.getOutputNames();
    const int port = matchPortName (outputs, options.portName(), reason, PortList::outputs);
    if (port < 0)
        return reporter.fail (1, reason);
    Options onPort;
    // A nonzero value is already the exit code, so it is returned as it is, with nothing more
    // reported here.
    if (const int refused = prepareEngineForPort (options, outputs[port], io, onPort); refused != 0)
        return refused;
    if (const auto conflict = modeConflict (io.engine, options); conflict.isNotEmpty())
        return reporter.usageError (conflict);

    auto sending = reporter.document();
    sending->setProperty ("event", "sending");
    sending->setProperty ("port", outputs[port]);
    reporter.report ({}, sending.get());

    auto& engine = io.engine;
    engine.setDeviceName (outputs[port]);
    // When the port is named like an upgrade port, the unit can't take a mapping until it is
    // written or leaves that mode, so the error is extended with the commands for both.
    if (auto sent = engine.sendMapping(); sent.failed())
        return reporter.fail (1, sent.getErrorMessage()
                                     + (zelvor::isUpgradePortName (outputs[port])
                                            ? ".\n" + waitingUnitCommands (options.productId(), io.rehearsal != nullptr)
                                            : juce::String()));

    auto done = reporter.document();
    done->setProperty ("event", "result");
    done->setProperty ("ok", true);
    done->setProperty ("product", JsonOutput::product (engine.getProductId()));
    done->setProperty ("mode", JsonOutput::mode (engine.getCurrentMode()));
    reporter.report ("Done!\n", done.get());
    return 0;
}
