/*
 * Builds the about box and keeps at most one window of it alive. showAboutBox() creates the window
 * when there is none, then shows and raises it. The window owns the component, whose constructor
 * makes the labels and the link before setting the size that lays them out. Closing hides the
 * window and leaves its deletion to a later message, while closeAboutBox() deletes it at once.
 * Both go through one file-wide pointer, null when no box exists.
 */
#include "AboutComponent.h"
#include "base/Version.h"

const juce::String AboutComponent::copyrightLine { veltroCopyright() };
const juce::String AboutComponent::licenceLine { veltroLicence() };
const juce::URL AboutComponent::makerSite { "https://www.zelvor-audio.example" };

namespace
{
// The caller owns the label. Any style other than exactly "Bold" gives the plain font.
std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text, float height,
                                        const juce::String& style, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setFont (juce::Font (height, style == "Bold" ? juce::Font::bold : juce::Font::plain));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffeeeeee));
    label->setColour (juce::TextEditor::textColourId, juce::Colour (0xffeeeeee));
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

// The line's width follows its length, taken once.
const int copyrightWidth = (int) ((float) AboutComponent::copyrightLine.length() * 15.0f * 0.33333334f);
} // namespace

AboutComponent::AboutComponent()
{
    titleLabel = makeLabel ("new label", "Tevrak X Veltro", 50.0f, "Bold", juce::Justification::centred);
    copyrightLabel = makeLabel ("CopyrightLabel", copyrightLine, 15.0f, "Regular", juce::Justification::centredLeft);
    // What the copyright line leaves out: the program is free software, as LICENSE says.
    licenceLabel = makeLabel ("LicenceLabel", licenceLine, 15.0f, "Regular", juce::Justification::centredLeft);
    linkButton = std::make_unique<juce::HyperlinkButton> ("About Us", makerSite);
    linkButton->setTooltip (makerSite.toString (false));
    linkButton->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffff0000));
    versionLabel = makeLabel ("VersionLabel", juce::String ("v") + veltroVersion() + " Build 3B", 18.0f, "Regular",
                              juce::Justification::centred);

    // The casts give the list one element type. Adding a child passes no ownership: the members
    // still delete them.
    for (juce::Component* c : { (juce::Component*) titleLabel.get(), (juce::Component*) copyrightLabel.get(),
                                (juce::Component*) licenceLabel.get(), (juce::Component*) linkButton.get(),
                                (juce::Component*) versionLabel.get() })
        addAndMakeVisible (c);

    // Comes last, because the change from an empty size calls resized() at once, and that
    // dereferences all five children.
    setSize (500, 278);
}

void AboutComponent::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff222222)); }

void AboutComponent::resized()
{
    // At 500 by 278 the title spans x 10 to 490 and the link starts at y 242.
    const int w = getWidth(), h = getHeight();
    titleLabel->setBounds (w / 2 - 240, 72, 480, 56);
    copyrightLabel->setBounds (13, 243, copyrightWidth, 24);
    licenceLabel->setBounds (13, 219, w - 26, 24);
    linkButton->setBounds (393, h - 36, 94, 24);
    versionLabel->setBounds (w / 2 - 234, 128, 150, 24);
}

namespace
{
// Not modal: JUCE 7's launchAsync would make it so, and the main window must stay usable.
class AboutWindow final : public juce::DialogWindow
{
public:
    AboutWindow()
        : juce::DialogWindow ("About Tevrak X Veltro", juce::DialogWindow::LaunchOptions().dialogBackgroundColour, true,
                              true)
    {
        // Passing true sizes the window to its content, so this precedes the centring, which reads
        // the window's size.
        setContentOwned (new AboutComponent(), true);
        setUsingNativeTitleBar (false);
        setResizable (false, false);
        centreAroundComponent (nullptr, getWidth(), getHeight());
    }

    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

std::unique_ptr<AboutWindow> openAboutWindow;

// Deleted after the click or key that closed it has been handled.
void AboutWindow::closeButtonPressed()
{
    setVisible (false);
    // Deleting here directly would destroy the window while its own member function is still
    // running.
    juce::MessageManager::callAsync ([] { openAboutWindow.reset(); });
}
} // namespace

void AboutComponent::showAboutBox()
{
    if (openAboutWindow == nullptr)
        openAboutWindow = std::make_unique<AboutWindow>();
    openAboutWindow->setVisible (true);
    openAboutWindow->toFront (true);
}

// MainApp::shutdown() calls this before it removes the look-and-feel; with no box open it does
// nothing.
void AboutComponent::closeAboutBox() { openAboutWindow.reset(); }
