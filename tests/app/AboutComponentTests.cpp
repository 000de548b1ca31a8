/*
 * Checks the about box in two ways: its layout and wording against fixed values, and its licence
 * statement against the licence files in the source tree and the wizard's own about text. Each
 * test builds its own AboutComponent and finds the labels by component name among its direct
 * children.
 */
#include "app/AboutComponent.h"
#include "wizard/UpgradeTexts.h"
#include <gtest/gtest.h>

// Pins sizes and positions to the pixel, so a deliberate change of layout has to be made here as
// well.
TEST (AboutComponent, showsNameVersionAndLinkAtTheirPlaces)
{
    AboutComponent about;
    EXPECT_EQ (about.getWidth(), 500);
    EXPECT_EQ (about.getHeight(), 278);

    auto* title = dynamic_cast<juce::Label*> (about.findChildWithID ({}));
    (void) title;
    juce::Label* version = nullptr;
    juce::Label* copyright = nullptr;
    juce::Label* licence = nullptr;
    juce::Label* heading = nullptr;
    juce::HyperlinkButton* link = nullptr;
    // A child with the right name but another type gives a null pointer, which the assertion after
    // the loop catches before anything is dereferenced. The link is recognised by its type alone,
    // and the heading goes by the name "new label".
    for (auto* child : about.getChildren())
    {
        if (child->getName() == "VersionLabel")
            version = dynamic_cast<juce::Label*> (child);
        else if (child->getName() == "LicenceLabel")
            licence = dynamic_cast<juce::Label*> (child);
        else if (child->getName() == "CopyrightLabel")
            copyright = dynamic_cast<juce::Label*> (child);
        else if (child->getName() == "new label")
            heading = dynamic_cast<juce::Label*> (child);
        else if (auto* l = dynamic_cast<juce::HyperlinkButton*> (child))
            link = l;
    }
    ASSERT_TRUE (version != nullptr && copyright != nullptr && heading != nullptr && link != nullptr
                 && licence != nullptr);

    EXPECT_EQ (heading->getText(), "Tevrak X Veltro");
    EXPECT_EQ (version->getText(), "v1.11 Build 3B");
    EXPECT_EQ (link->getButtonText(), "About Us");
    EXPECT_EQ (link->getTooltip(), AboutComponent::makerSite.toString (false));
    EXPECT_FALSE (heading->isEditableOnSingleClick() || heading->isEditableOnDoubleClick());

    EXPECT_EQ (heading->getBounds(), juce::Rectangle<int> (10, 72, 480, 56));
    EXPECT_EQ (version->getBounds(), juce::Rectangle<int> (16, 128, 150, 24));
    EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (393, 242, 94, 24));
    EXPECT_EQ (
        copyright->getBounds(),
        juce::Rectangle<int> (13, 243, (int) ((float) AboutComponent::copyrightLine.length() * 15 * 0.33333334f), 24));
}

// Needs the source tree at VELTRO_SOURCE_DIR when it runs. A file that cannot be read gives an
// empty string, so the assertions stop the test before the wording is compared.
TEST (AboutComponent, theLicenceLineSaysWhatTheLicenceFilesSay)
{
    // The repository's LICENSE and the package's copyright file are the sources of truth.
    const juce::File source (VELTRO_SOURCE_DIR);
    const auto licence = source.getChildFile ("LICENSE").loadFileAsString();
    const auto copyright = source.getChildFile ("packaging/copyright").loadFileAsString();
    ASSERT_TRUE (licence.trimStart().startsWith ("GNU GENERAL PUBLIC LICENSE"));
    ASSERT_TRUE (licence.contains ("Version 3, 29 June 2007"));
    ASSERT_TRUE (copyright.contains ("License: GPL-3+"));
    EXPECT_EQ (AboutComponent::licenceLine, "Free software under the GNU GPL, version 3 or later.");
    // The GPL grants rights: no about box may say they are all reserved.
    EXPECT_FALSE (AboutComponent::copyrightLine.containsIgnoreCase ("reserved"));
    // The wizard words its own about message, so it is held to the same licence sentence; the
    // message is printed when a check fails.
    const auto wizardAbout = zelvor::UpgradeTexts::box (zelvor::UpgradeView::Notice::about, {});
    EXPECT_TRUE (wizardAbout.message.contains (AboutComponent::licenceLine)) << wizardAbout.message;
    EXPECT_FALSE (wizardAbout.message.containsIgnoreCase ("reserved")) << wizardAbout.message;

    AboutComponent about;
    for (auto* child : about.getChildren())
        if (child->getName() == "LicenceLabel")
        {
            // Above the copyright line and the link, inside the box.
            EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (13, 219, 474, 24));
            EXPECT_TRUE (about.getLocalBounds().contains (child->getBounds()));
        }
}
