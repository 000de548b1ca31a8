#include "UpgradeTexts.h"
#include "base/PrintableText.h"
#include "base/Version.h"
#include "ports/MidiPorts.h"
#include "upgrader/ProductCatalogue.h"
#include "upgrader/UpgradeEngine.h"

namespace zelvor::UpgradeTexts
{
namespace
{
const juce::String wizardTitle { "Firmware Upgrade" };
const juce::String targetNotFound { "Warning: Cannot find target unit!" };
const juce::String whatToCheck { "Check that the unit is plugged in and switched on, and that no other program "
                                 "(a music program, another editor) holds its MIDI port." };

// The title before what it shows: the repeat rehearsal's count, or test mode's dot.
juce::String titleStart (const UpgradeView::TitleFacts& facts)
{
    // Repeat mode wins over test mode, so its title carries no dot: count 3 of 10 rounds gives
    // "Firmware Upgrade[3/10]".
    if (facts.repeatMode)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", facts.upgradeCount, facts.repeatRounds);
    return facts.testMode ? wizardTitle + "." : wizardTitle;
}
} // namespace

Box box (UpgradeView::Notice notice, const juce::String& reason)
{
    using Notice = UpgradeView::Notice;
    using Icon = Box::Icon;
    switch (notice)
    {
        case Notice::unitNotUpgradable:
        case Notice::onlyOneUnit:
        case Notice::notForThisUpgrader: return { Icon::information, wizardTitle, reason };
        case Notice::stillInUpgradeMode:
        case Notice::enterFailed: return { Icon::warning, wizardTitle, reason };
        case Notice::targetNotFound: return { Icon::none, {}, targetNotFound + "\n\n" + whatToCheck };
        case Notice::noMidiSystem:
            return { Icon::none, {}, targetNotFound + "\n\n" + MidiPortSystem::unavailableText() };
        case Notice::inputNotOpened: return { Icon::information, "Midi Device", reason };
        case Notice::notAnUpgradePort: return { Icon::warning, "Step 3", reason };
        case Notice::wrongFirmware:
        case Notice::firmwareUnreadable:
        case Notice::notFirmware: return { Icon::warning, "Load File", reason };
        case Notice::downloadFailed: return { Icon::warning, "Firmware Download", reason };
        case Notice::upgradeSucceeded:
            return { Icon::information, "Firmware Upgrade Success", "Your firmware has been upgraded!" };
        case Notice::upgradeFailed: return { Icon::warning, "Firmware Upgrade Error", reason };
        case Notice::about:
            return { Icon::none,
                     "\n\n" + UpgradeEngine::moduleName + "\n\nV" + UpgradeEngine::moduleVersion + "  Build B7",
                     "Firmware upgrader for Zelvor Audio products.\n" + juce::String (veltroCopyright()) + "\n"
                         + veltroLicence() };
    }
    return { Icon::none, {}, reason };
}

Box leaveUpgradeModeQuestion()
{
    return { Box::Icon::information, wizardTitle,
             "It looks like some of your units are already in firmware upgrade mode. \n Do you want to let them "
             "leave firmware upgrade mode?" };
}

juce::String connectWaitStatus (int productId, bool midiSystemAvailable)
{
    const auto waitsFor = ! midiSystemAvailable ? MidiPortSystem::unavailableText()
                          : isKnownProduct (productId)
                              ? "Waiting for a " + getProductName (productId) + " on the MIDI ports"
                              : juce::String ("Waiting for your unit on the MIDI ports");
    return waitsFor + ". Escape stops the wait.";
}

juce::String emptyUnitListNote (bool midiSystemAvailable)
{
    return midiSystemAvailable ? "No unit found. Plug it in and switch it on: it appears here."
                               : MidiPortSystem::unavailableText();
}

juce::String launchWarning (bool useServer)
{
    return juce::String (
               "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n\n"
               "- Connect ONLY the device you want to update\n- Make sure the power supply is connected (if "
               "any)\n- Connect device directly to computer (no hub)\n- Do not touch device during firmware "
               "update")
           + (useServer ? "\n\nThe wizard takes the firmware from the Zelvor Audio server. To choose a firmware file "
                          "from this computer instead, press M in the wizard before Select Version."
                        : "");
}

Box transferQuestion (const FirmwareImage::Facts& image, int productId)
{
    return { Box::Icon::warning, "Write Firmware",
             "Write this firmware into your " + getProductName (productId) + "?\n\n" + printableText (image.name) + "\n"
                 + image.figures() };
}

juce::String title (const UpgradeView::TitleFacts& facts)
{
    using Shows = UpgradeView::TitleFacts::Shows;
    switch (facts.shows)
    {
        case Shows::plain: return titleStart (facts);
        // After 12 seconds in plain mode this reads "Firmware Upgrade: (12)".
        case Shows::waitedSeconds: return titleStart (facts) + ": (" + juce::String (facts.waitedSeconds) + ")";
        case Shows::product: return titleStart (facts) + ": " + getProductName (facts.productId);
        // Bypasses titleStart, so the repeat count is left out even in repeat mode.
        case Shows::testModeKey: return facts.testMode ? wizardTitle + "." : wizardTitle;
        case Shows::serverModeKey:
            return titleStart (facts) + (facts.testMode ? "." : "") + (facts.usingServer ? "" : " [M]");
    }
    return titleStart (facts);
}
} // namespace zelvor::UpgradeTexts
