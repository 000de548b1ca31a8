#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: product name, version, the maker's copyright line and a link.
class AboutComponent final : public juce::Component
{
public:
    AboutComponent();

    void paint (juce::Graphics& g) override;
    void resized() override;

    static const juce::String copyrightLine, licenceLine;
    static const juce::URL makerSite;

    // Opens the box beside the main window, not modal; one at a time.
    static void showAboutBox();
    static void closeAboutBox();

private:
    std::unique_ptr<juce::Label> titleLabel, copyrightLabel, licenceLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<juce::Label> versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
