/*
 * Turns the upgrade command's options into an UpgradeRequest and runs it: the firmware is fetched
 * or read and checked first, then the user is asked, then the unit is taken through connect,
 * enter, activate and load before the image is written. One Interruption is consulted between
 * these stages. How a failed or stopped run ends depends on whether a unit may have been touched
 * and whether one now waits in upgrade mode. The advice given then is a whole command line built
 * from the same request, so it repeats the choices of this run.
 */
#include "UpgradeCommand.h"
#include "UpgradeConsoleView.h"
#include "PortNames.h"
#include "JsonOutput.h"
#include "Reporter.h"
#include "Commands.h"
#include "CommandSupport.h"
#include "Interruption.h"
#include "upgrader/FirmwareServer.h"
#include "upgrader/PortFunctions.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/UpgradeEngine.h"
#include "base/PrintableText.h"
#include "platform/Terminal.h"
#include <iostream>
#include <utility>

using namespace zelvor;

namespace
{
// Nothing is remembered between calls: the ports are counted again each time, so the answer can
// differ before and after a step of the same run.
bool unitWaitingInUpgradeMode() { return countPortsContaining (upgradePortText, true) > 0; }

// The command that writes the same firmware again: into the unit waiting in upgrade mode
// (recover), or from the start.
juce::String nextCommand (const UpgradeRequest& request, const juce::String& downloadedVersion, bool recover)
{
    // A negative index means that the product is not in the keyboard table; --model is then left
    // out and the table is not indexed.
    const int model = keyboardModelIndexOfProduct (request.productId);
    juce::String command ("veltro-cli upgrade");
    if (recover)
        command << " --recover";
    if (model >= 0)
        command << " --model " << keyboardModels[(size_t) model].number;
    // A recovery from the server with a known version gives "veltro-cli upgrade --recover --model
    // N --server --version V"; the same from a file ends in --file and the full path, which works
    // from any directory.
    if (request.fromServer)
    {
        command << " --server";
        // None known (a command that only found the unit waiting): the newest.
        if (downloadedVersion.isNotEmpty())
            command << " --version " << shellQuoted (downloadedVersion);
        // The resolved address is compared, not the option as typed, so an address that comes out
        // equal to the configured one adds nothing to the command.
        const auto server = firmwareServerBaseUrl (request.serverUrl);
        if (server != configuredFirmwareServerBaseUrl())
            command << " --server-url " << shellQuoted (server);
    }
    else
    {
        command << " --file " << shellQuoted (request.firmwareFile.getFullPathName());
    }
    // Carried over because the repeated command goes through the same checks, and could be refused
    // for the name or text image that this run was told to take.
    if (request.force)
        command << " --force";
    // A rehearsal's unit goes with its process: the next command rehearses the unit as it was left.
    if (request.rehearsed)
        command << (recover ? " --emulate upgrade" : " --emulate normal");
    return command;
}

// What a unit left waiting in upgrade mode needs: both ways back, the first one exact.
juce::String waitingAdvice (const UpgradeRequest& request, const juce::String& version)
{
    return "A unit is waiting in firmware upgrade mode. " + waitingUnitCommands (request, version);
}

// The catalogue's version (the first offered when none is named), downloaded whole into
// memory; its name is the file name on the server.
juce::Result downloadFirmware (const UpgradeRequest& request, const juce::String& serverBaseUrl, juce::String& name,
                               juce::String& version, juce::MemoryBlock& image, std::ostream& out,
                               const std::function<bool()>& shouldStop)
{
    juce::ValueTree firmwares ("firmwares");
    if (auto listed = fetchFirmwareList (serverBaseUrl, request.productId, firmwares); listed.failed())
        return listed;

    // The order of the list matters, since child 0 is the default. Both lookups give an invalid
    // tree when they find nothing, so an empty list and an unknown version are caught by the same
    // test.
    auto entry = firmwares.getChild (0);
    if (request.version.isNotEmpty())
        entry = firmwares.getChildWithProperty ("version", request.version);
    if (! entry.isValid())
        return juce::Result::fail ("The firmware server has no version " + printableText (request.version)
                                   + " for this model.");

    const auto url = firmwareDownloadUrl (serverBaseUrl, entry);
    out << "Downloading " << printableText (entry["name"].toString() + " V" + entry["version"].toString()) << "...\n"
        << std::flush;
    auto response = fetchHttps (url, 10000, firmwareDeadlineMs, true, maxFirmwareBytes, shouldStop);
    // The caller's name, version and image are written only past this point. After a failed
    // download version is still empty, and nextCommand then leaves --version out.
    if (! response.isWholeBody())
        return juce::Result::fail ("Could not download firmware file");

    name = url.getFileName();
    // Taken from the entry, not from the request, so that the exact version is known even when
    // none was named. A later recovery command then asks for this same firmware, not for whatever
    // is first in the list by then.
    version = entry["version"].toString();
    image.swapWith (response.body); // never copied: copying an empty body hands memcpy a null pointer
    return juce::Result::ok();
}

} // namespace

// The first command always carries --recover. The second names no firmware source, because
// upgradeCommand refuses --file, --server and --recover beside --leave-upgrade-mode.
juce::String waitingUnitCommands (const UpgradeRequest& request, const juce::String& version)
{
    // A rehearsal's unit waits in the rehearsal's upgrade mode, so both ways back rehearse it.
    return "Write the firmware into it with:\n  " + nextCommand (request, version, true)
           + "\nor let it leave upgrade mode with:\n  veltro-cli upgrade --leave-upgrade-mode"
           + (request.rehearsed ? " --emulate upgrade" : "") + "\n";
}

// For callers that have no upgrade request of their own, such as sendCommand. The empty version
// keeps --version out of the command.
juce::String waitingUnitCommands (int productId, bool rehearsed)
{
    UpgradeRequest request;
    request.productId = productId;
    request.fromServer = true; // no file is known: the server's newest
    request.rehearsed = rehearsed;
    return waitingUnitCommands (request, {});
}

namespace
{
int leaveUpgradeMode (UpgradeView& view, std::ostream& out, std::ostream& err)
{
    if (! unitWaitingInUpgradeMode())
    {
        writeDiagnostic (err, "No unit is waiting in firmware upgrade mode.");
        return upgradeFailed;
    }
    // The model isn't needed to let a unit go, and a waiting unit can't tell it, so the engine is
    // made without one.
    UpgradeEngine engine (unknownProductId, false, view);
    if (! engine.leaveUpgradeMode())
    {
        writeDiagnostic (err, "It looks like your device is still in firmware upgrade mode. Please turn off and "
                              "turn on the device and try again.");
        // A code of its own, different from the upgradeFailed above, so a calling script can tell
        // a unit that is still waiting from no unit at all.
        return unitInUpgradeMode;
    }
    out << "The unit left firmware upgrade mode.\n";
    return upgradeDone;
}

// Runs Connect, Enter, Activate and Load; false when one did not complete or a signal came.
bool runSteps (UpgradeEngine& engine, const UpgradeRequest& request, ConsoleView& view, std::ostream& out,
               Interruption& interruption, const juce::String& secondSignalAdvice)
{
    using Reached = UpgradeEngine::Step;
    // The member pointer lets one loop drive all four engine calls, and reached marks the rows
    // that need special treatment.
    struct Step
    {
        const char* key;
        const char* phase;
        juce::Result (UpgradeEngine::*run)();
        Reached reached;
    };
    // The loop goes from top to bottom and stops at the first failure, so the order of the rows is
    // the order in which the engine is driven. Enter must stay the first row that sends to the
    // unit, because its row is where the interruption is told that a unit may be touched.
    const Step steps[] = {
        { "connect", "Looking for the unit", &UpgradeEngine::connect, Reached::connect },
        { "enter", "Asking it into upgrade mode", &UpgradeEngine::enter, Reached::enter },
        { "activate", "Opening its upgrade port", &UpgradeEngine::activate, Reached::activate },
        { "load", "Loading the firmware file", &UpgradeEngine::load, Reached::load },
    };
    for (const auto& step : steps)
    {
        // Comes before unitMayBeTouched, so a signal seen by now ends the run while the unit still
        // counts as untouched.
        if (interruption.wasSignalled())
            return false;
        // From Enter on, something goes to the unit.
        if (step.reached == Reached::enter)
            interruption.unitMayBeTouched (engine, secondSignalAdvice, unitInUpgradeMode);
        view.endBar();
        // A recovery's unit already waits in upgrade mode: nothing asks it there.
        const juce::String phase (step.reached == Reached::enter && request.recover
                                      ? "Taking the unit that waits in upgrade mode as it is"
                                      : step.phase);
        view.emit ("step", { { "step", step.key }, { "text", phase } });
        out << phase << "...\n" << std::flush;
        // A step can succeed although a signal came while it ran, so the signal is asked for again
        // before the result is used.
        if ((engine.*step.run)().failed() || interruption.wasSignalled())
            return false;
        view.endBar();
        if (step.reached == Reached::connect)
            out << "Found " << printableText (engine.getUnitPortName()) << " ("
                << getProductName (engine.getProductId()) << ")\n";
    }
    return true;
}

// How a run stopped by a signal ends: what the unit needs next, and the exit code.
int stoppedBySignal (const UpgradeRequest& request, const juce::String& version, bool unitTouched, std::ostream& err)
{
    // Tested before the ports are looked at: a unit that was already waiting when, say, a download
    // was stopped is not this run's doing, and the code is upgradeInterrupted. Past this test the
    // ports decide between a command with --recover and one without.
    if (! unitTouched)
    {
        writeDiagnostic (err, "stopped before anything was sent to a unit; nothing changed.");
        return upgradeInterrupted;
    }
    if (unitWaitingInUpgradeMode())
    {
        writeDiagnostic (err, "stopped; the unit waits in firmware upgrade mode. Finish the upgrade with:\n  "
                                  + nextCommand (request, version, true));
        return unitInUpgradeMode;
    }
    writeDiagnostic (err, "stopped; the unit is still in normal mode. Upgrade it with:\n  "
                              + nextCommand (request, version, false));
    return upgradeFailed;
}
} // namespace

int runUpgrade (const UpgradeRequest& request, std::ostream& out, std::ostream& err, std::istream& in)
{
    ConsoleView view (request, out, err, in);

    // Leaving needs no firmware and makes its own engine, so it returns before the upgrade's
    // engine is set to keep units in upgrade mode.
    if (request.leaveUpgradeMode)
        return leaveUpgradeMode (view, out, err);

    // The order of these three declarations matters, as they are destroyed in reverse: running
    // goes first, while the engine it was given still exists, and interruption goes last.
    Interruption interruption;
    UpgradeEngine engine (request.productId, false, view);
    const Interruption::RunningEngine running (engine);
    // A unit waiting in upgrade mode stays there, to be written again: the command never
    // lets it go behind the user's back.
    engine.keepUnitsInUpgradeModeOnClose();
    // Must come before the download, which reads the address back from the engine's options. With
    // no address given the call is skipped and the options stay as they are.
    if (request.serverUrl.isNotEmpty() && ! engine.getOptions().setFirmwareServerBaseUrl (request.serverUrl))
    {
        err << "veltro-cli: --server-url takes an https address\n";
        return upgradeUsage;
    }

    // The firmware first: nothing goes to a unit for a file or a download that would be refused.
    // --force takes what only looks wrong: a name of another model, an image that reads as text.
    const auto text = request.force ? UpgradeEngine::TextImages::take : UpgradeEngine::TextImages::refuse;
    // Holds the outcome of whichever source is used below, so that a single signal test and a
    // single failure test serve all of them.
    auto checked = juce::Result::ok();
    juce::String version;
    if (request.fromServer)
    {
        juce::String name;
        juce::MemoryBlock image;
        checked = downloadFirmware (request, engine.getOptions().firmwareServerBaseUrl(), name, version, image, out,
                                    [&interruption] { return interruption.wasSignalled(); });
        if (checked.wasOk())
            checked = engine.preloadFirmware (name, image, text);
    }
    else if (firmwareFileNamesOtherModel (request.firmwareFile.getFileName(), request.productId) && ! request.force)
    {
        // Only a local file gets here, judged by its name before it is read. A server's entry
        // needs no such test, since its list was fetched for this productId.
        checked =
            juce::Result::fail (printableText (request.firmwareFile.getFileName()) + " is named for another model: a "
                                + getProductName (request.productId) + "'s firmware files are named "
                                + firmwareFileRule (request.productId) + ". Give --force to write it anyway.");
    }
    else
    {
        checked = engine.preloadFirmware (request.firmwareFile, text);
    }
    // Asked before checked, because a download given up on a signal also comes back as a failure
    // and would otherwise be reported as a download error.
    if (interruption.wasSignalled())
        return stoppedBySignal (request, version, false, err);
    if (checked.failed())
    {
        writeDiagnostic (err, checked.getErrorMessage());
        return upgradeFailed;
    }

    // The question quotes the facts of the loaded image, so it can only be put after
    // preloadFirmware has succeeded.
    const bool confirmed =
        view.askOkCancel ({},
                          "* IMPORTANT WARNING! * Connect ONLY the device you want to update, make sure its "
                          "power supply is connected, connect it directly to the computer (no hub), and do "
                          "not touch it during the firmware update. Firmware: "
                              + engine.getImageFacts().describe() + ".",
                          {}, {});
    // Asked before the answer is looked at, so a signal during the question ends as a stop and not
    // as a "no".
    if (interruption.wasSignalled())
        return stoppedBySignal (request, version, false, err);
    if (! confirmed)
    {
        // A "no" typed at the question is an answer, not a failure to say nothing of.
        if (request.interactive && ! request.assumeYes)
            writeDiagnostic (err, "Not confirmed: the firmware was not written.");
        return upgradeFailed;
    }

    // A recovery needs exactly one waiting unit, as nothing could tell two apart. With 0 waiting
    // the code is upgradeFailed; with 2 it is unitInUpgradeMode.
    if (request.recover && countPortsContaining (upgradePortText, true) != 1)
    {
        writeDiagnostic (err, unitWaitingInUpgradeMode()
                                  ? "More than one unit is waiting in firmware upgrade mode: connect only the one to "
                                    "recover."
                                  : "No unit is waiting in firmware upgrade mode.");
        return unitWaitingInUpgradeMode() ? unitInUpgradeMode : upgradeFailed;
    }
    // An ordinary upgrade must start with no unit waiting: the tests after the steps only count
    // upgrade ports, and would take another waiting unit for this run's.
    if (! request.recover && unitWaitingInUpgradeMode())
    {
        writeDiagnostic (err, waitingAdvice (request, version));
        return unitInUpgradeMode;
    }

    // A recovery takes the waiting unit as the model named; nothing else may be chosen.
    if (request.recover)
        engine.recoverWaitingUnitAs (request.productId);
    // The text is finished before the first step and handed over with its exit code, so that
    // nothing has to be put together when a second signal comes.
    const auto secondSignalAdvice = "\n"
                                    + diagnosticText ("stopped at once. If the unit waits in firmware upgrade mode, "
                                                      "finish the upgrade with:\n  "
                                                      + nextCommand (request, version, true));
    bool succeeded = false;
    const bool loaded = runSteps (engine, request, view, out, interruption, secondSignalAdvice);
    // When a step fails, succeeded stays false and control falls to the endings below, which serve
    // failed steps and failed writes alike.
    if (loaded)
    {
        view.emit ("step", { { "step", "upgrade" }, { "text", "Writing the firmware" } });
        out << "Writing the firmware...\n" << std::flush;
        const auto upgraded = engine.upgrade();
        // Closes the progress bar before an error or the success line is written after it.
        view.endBar();
        succeeded = upgraded.wasOk();
        if (! succeeded && ! interruption.wasSignalled())
            writeDiagnostic (err, "Upgrade failed: " + upgraded.getErrorMessage());
    }

    // Tested before the signal, so a signal that arrives while the write is completing doesn't
    // turn a finished upgrade into a stopped one.
    if (succeeded)
    {
        out << "Your firmware has been upgraded!\n";
        return upgradeDone;
    }
    // The interruption is marked just before enter runs, so its mark alone doesn't prove that
    // anything was sent. If the signal comes before the engine has asked the unit and none is
    // waiting, the run still counts as untouched and ends with upgradeInterrupted.
    if (interruption.wasSignalled())
        return stoppedBySignal (
            request, version,
            interruption.mayHaveTouchedUnit() && (engine.hasAskedUnit() || unitWaitingInUpgradeMode()), err);
    // No signal came, but a step or the write failed with the unit in upgrade mode. The engine was
    // told to keep it there, so the recovery command in the advice will find it.
    if (unitWaitingInUpgradeMode())
    {
        writeDiagnostic (err, waitingAdvice (request, version));
        return unitInUpgradeMode;
    }
    // A failure in connect comes before the mark is set, so it passes over this advice and goes
    // straight to the exit code.
    if (interruption.mayHaveTouchedUnit())
    {
        // Asked into upgrade mode, and now neither waiting there nor, perhaps, plugged in.
        const bool gone = countPortsContaining (engine.getUnitPortName(), true) == 0;
        // The command without --recover closes both texts. For a unit that is gone the one with
        // --recover comes first, since the mode it will start in is unknown.
        writeDiagnostic (err, (gone ? "The unit is gone. Once it is plugged in again, if it waits in firmware "
                                      "upgrade mode, finish with:\n  "
                                          + nextCommand (request, version, true)
                                          + "\nand if it starts normally, upgrade it with:\n  "
                                    : juce::String ("The unit is still in normal mode. Upgrade it with:\n  "))
                                  + nextCommand (request, version, false));
    }
    return upgradeFailed;
}

// Refuses contradictory options before any port is listed, then fills the request and lets
// runUpgrade do the work. Its exit code decides whether a failure or a result event is reported.
int upgradeCommand (const Options& options, CommandIo& io)
{
    auto& reporter = io.reporter;
    if (options.leaveUpgradeMode)
    {
        // A default juce::File stands for no --file given, here and in the test below.
        if (options.fromServer || options.file != juce::File() || options.recover || options.portName.isNotEmpty())
            return reporter.usageError ("--leave-upgrade-mode takes no other option");
    }
    else if (options.fromServer == (options.file != juce::File()))
    {
        // Exactly one source must be named. The two sides are equal when both are given (true and
        // true) or neither (false and false), and fromServer then picks the message.
        return reporter.usageError (options.fromServer ? "--file and --server both name the firmware: give one"
                                                       : "name a firmware file with --file, or take it from the "
                                                         "server with --server");
    }
    if (options.version.isNotEmpty() && ! options.fromServer)
        return reporter.usageError ("--version goes with --server");
    if (options.recover && ! options.modelGiven)
        return reporter.usageError ("--recover needs --model: the waiting unit cannot say which model it is");
    if (! options.assumeYes && ! reporter.mayAsk())
        return reporter.usageError ("--json needs --yes: nothing can be asked");

    UpgradeRequest request;
    request.productId = options.productId;
    // A port that names a model names the unit's: its firmware is the one checked and fetched.
    if (options.portName.isNotEmpty() && ! options.recover)
    {
        // A name that matches no port is not refused here: productId keeps the option's value and
        // the name goes on in request.portName. A recovery skips the lookup, as its model has to
        // come from --model.
        const auto names = listMidiPorts (true, true, true);
        juce::String unmatched, modelConflict;
        if (const int port = matchPortName (names, options.portName, unmatched); port >= 0)
            request.productId = productForPort (options, names[port], modelConflict);
        if (modelConflict.isNotEmpty())
            return reporter.usageError (modelConflict);
    }
    request.portName = options.portName;
    request.firmwareFile = options.file;
    request.fromServer = options.fromServer;
    request.assumeYes = options.assumeYes;
    request.version = options.version;
    request.recover = options.recover;
    request.leaveUpgradeMode = options.leaveUpgradeMode;
    request.force = options.force;
    request.serverUrl = options.serverUrl;
    request.rehearsed = io.rehearsal != nullptr;
    // Both ends must be terminals and the reporter must allow questions; with input or output
    // redirected the run is not interactive.
    request.interactive = Platform::isTerminal (Platform::Stream::output)
                          && Platform::isTerminal (Platform::Stream::input) && reporter.mayAsk();
    // The events as they come, one a line, and the result last.
    request.onEvent = [&reporter] (const juce::String& event, const juce::NamedValueSet& details) {
        // Each event gets a fresh document with its details beside the name: the connect step
        // becomes event "step", step "connect" and its text. The reporter is captured by
        // reference, which holds because request doesn't outlive this function.
        auto line = reporter.document();
        line->setProperty ("event", event);
        for (const auto& detail : details)
            line->setProperty (detail.name, detail.value);
        reporter.report ({}, line.get());
    };
    const int exitCode = runUpgrade (request, reporter.commentary(), reporter.diagnostics(), io.in);
    // The particular reason is left to runUpgrade's own diagnostics; the code is passed on with
    // one general sentence.
    if (exitCode != upgradeDone)
        return reporter.failed (exitCode, "The upgrade failed");
    auto result = reporter.document();
    result->setProperty ("event", "result");
    result->setProperty ("ok", true);
    // Read from the request, not from the options, because the port's name may have changed the
    // product above.
    result->setProperty ("product", JsonOutput::product (request.productId));
    reporter.report ({}, result.get());
    return upgradeDone;
}
