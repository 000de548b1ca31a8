#include "app/AboutComponent.h"
#include <gtest/gtest.h>

TEST (AboutComponent, showsNameVersionAndLinkAtTheirPlaces)
{
    AboutComponent about;
    EXPECT_EQ (about.getWidth(), 500);
    EXPECT_EQ (about.getHeight(), 278);

    auto* title = dynamic_cast<juce::Label*> (about.findChildWithID ({}));
    (void) title;
    juce::Label* version = nullptr;
    juce::Label* copyright = nullptr;
    juce::Label* heading = nullptr;
    juce::HyperlinkButton* link = nullptr;
    for (auto* child : about.getChildren())
    {
        if (child->getName() == "VersionLabel")
            version = dynamic_cast<juce::Label*> (child);
        else if (child->getName() == "CopyrightLabel")
            copyright = dynamic_cast<juce::Label*> (child);
        else if (child->getName() == "new label")
            heading = dynamic_cast<juce::Label*> (child);
        else if (auto* l = dynamic_cast<juce::HyperlinkButton*> (child))
            link = l;
    }
    ASSERT_TRUE (version != nullptr && copyright != nullptr && heading != nullptr && link != nullptr);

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
