#pragma once

#include "FirmwareImage.h"
#include "MidiInputHandler.h"
#include "UpgradeOptions.h"
#include "UpgradeView.h"
#include <juce_data_structures/juce_data_structures.h>
#include <memory>

namespace zelvor
{
// The firmware upgrade, without a window: unit discovery (Connect, Enter, Activate), the
// firmware load with its checks, the transfer and the reset. It reports through a view and
// asks it its questions; the wizard, the command line and tests each bring their own.
class UpgradeEngine final : private TransferListener
{
public:
    UpgradeEngine (int productId, bool useServer, UpgradeView& view);
    ~UpgradeEngine() override;

    // The steps, in order; none before Connect has found a unit.
    enum class Step
    {
        none = -1,
        connect,
        enter,
        activate,
        load,
        upgrade
    };

    // Each step says how it ended: failed with the reason shown to the user, or cancelled.
    // In autoMode a step runs the next itself and its result is that of the last one run.
    juce::Result connect();
    juce::Result enter();
    juce::Result activate();
    juce::Result load();
    juce::Result upgrade();

    // The wizard's hidden keys.
    enum class HiddenKey
    {
        abort,
        autoMode,
        repeat,
        followDevice,
        testMode,
        serverMode,
        about
    };
    void handleHiddenKey (HiddenKey key);

    Step getCompletedStep() const;
    double getProgress() const;
    bool isStepEnabled (int index) const { return stepEnabled[(size_t) index]; }
    bool isBusy() const { return options.busy; }

    juce::String getStatusText() const { return statusText; }

    // Whether an image that reads as text is refused (FirmwareImage::checkNotText) or taken
    // anyway, as veltro-cli's --force takes it.
    enum class TextImages
    {
        refuse,
        take
    };

    // Reads and checks a firmware file before any unit is touched: its name for the product,
    // that it is no text, then its size as the transfer takes it. Load then takes the image
    // as read here, with no chooser.
    juce::Result preloadFirmware (const juce::File& file, TextImages text = TextImages::refuse);

    // The same for an image already in memory (a download), named as its file would be.
    juce::Result preloadFirmware (const juce::String& fileName, const juce::MemoryBlock& image,
                                  TextImages text = TextImages::refuse);

    // The image Load took (or preloadFirmware checked), as the question before the transfer
    // names it.
    FirmwareImage::Facts getImageFacts() const { return imageFacts; }

    // Asks a running transfer to stop at the next packet boundary, leaving the unit waiting
    // in upgrade mode; the final reset, once begun, is let finish. Safe to call from a
    // signal handler.
    void requestStop() noexcept { stopRequested = true; }
    bool isStopRequested() const noexcept { return stopRequested; }
    // Whether Enter has asked a unit into upgrade mode: a stop that comes before leaves the
    // unit as it was.
    bool hasAskedUnit() const noexcept { return askedUnit; }
    bool isFinalResetRunning() const noexcept { return finalResetIsRunning; }

    // Sends every unit in upgrade mode the reset packet; true when none is left.
    bool leaveUpgradeMode();

    // The command line keeps a unit that a failed transfer left in upgrade mode there, so
    // that it can be written again; the wizard always lets it go.
    void keepUnitsInUpgradeModeOnClose() { resetUnitsOnClose = false; }

    // Created on first need; lives as long as the engine.
    MidiInputHandler& getHandler();

    // What the last step of each kind ended with.
    juce::Result getLastUpgradeResult() const { return lastUpgradeResult; }
    juce::Result getLastCatalogueResult() const { return lastCatalogueResult; }
    juce::Result getLastLoadResult() const { return lastLoadResult; }

    // The unit as far as the steps have found it.
    int getProductId() const { return productId; }
    juce::String getUnitPortName() const { return unitPortName; }
    juce::String getUpgradePortName() const { return upgradePortName; }
    bool isUsingServer() const { return useServer; }
    // The catalogue's versions for the unit, as last fetched.
    juce::ValueTree getFirmwares() const { return firmwares.createCopy(); }

    // Takes a unit as Connect does once the user has chosen it, for a caller that already
    // knows which one it is.
    void takeUnit (const juce::String& portName) { unitPortName = portName; }

    // The file the chooser starts from.
    void setFirmwareFile (const juce::File& file) { firmwareFile = file; }

    // The next Connect takes the unit waiting in upgrade mode (or a generic unit port) as
    // this product: such a unit cannot say which one it is.
    void recoverWaitingUnitAs (int product) { recoveryProductId = product; }

    // This engine's own modes, abort request, pacing and server.
    UpgradeOptions& getOptions() noexcept { return options; }
    const UpgradeOptions& getOptions() const noexcept { return options; }

    // Asks the waits and the chaining of steps to stop. Safe to call from a signal handler.
    void requestAbort() noexcept { options.abortRequested = true; }

    static const juce::String moduleName, moduleVersion;

private:
    // The transfer's reports: a phase is also the status text the wizard shows.
    void transferPhaseChanged (UpgradeView::TransferPhase phase) override;
    void transferBytesWritten (juce::int64 written, juce::int64 imageBytes) override;
    bool transferShouldStop() override { return isStopRequested(); }
    void finalResetRunning (bool running) override { finalResetIsRunning = running; }

    void setCompletedStep (Step step);
    void setBusy (bool shouldBeBusy);
    // The last step's bar: so many units done of the transfer's total.
    void setTransferProgress (int done, int total);
    void setStatusText (const juce::String& text);
    void showTitle (UpgradeView::TitleFacts::Shows shows, int value = 0);
    juce::Result setIdentifiedProduct (int productId);

    void lockConnectAndEnter();
    void updateStepButtons();
    void sendResetToUpgradePorts();
    juce::Result loadChosenFile (const juce::File& file);
    // In memory already, and no text; the transfer checks its size.
    void loadImage (const juce::String& shownName, const juce::MemoryBlock& image);
    juce::Result loadFromServer();
    juce::Result finishLoad();
    juce::String chooseUnit (int product, const juce::String& targetName);
    void setConnectEnabled (bool enabled);
    // Tells the view and fails the step with the reason.
    juce::Result refuse (UpgradeView::Notice notice, const juce::String& reason);

    UpgradeOptions options;
    int recoveryProductId = 0; // none
    bool resetUnitsOnClose = true;
    std::atomic<bool> stopRequested { false }, finalResetIsRunning { false }, askedUnit { false };
    StepStates stepEnabled {};

    UpgradeView& view;
    juce::Result lastUpgradeResult { juce::Result::fail ("No upgrade has run") };
    juce::Result lastCatalogueResult { juce::Result::ok() };
    juce::Result lastLoadResult { juce::Result::fail ("No firmware has been loaded") };

    bool useServer;
    const bool launchUseServer;
    int productId;
    const int launchedProductId;
    juce::String unitPortName, upgradePortName;
    juce::File firmwareFile;
    int upgradePortProductId;
    juce::ValueTree firmwares;

    juce::CriticalSection progressLock;
    Step completedStep = Step::none;
    double progress = 0.0;
    juce::String statusText { "Upgrade Progress" };

    std::unique_ptr<MidiInputHandler> handler;
    juce::File preloadedFile;
    juce::String preloadedName;
    juce::MemoryBlock preloadedImage;
    FirmwareImage::Facts imageFacts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpgradeEngine)
};
} // namespace zelvor
