/*
 * Paints two components that let clicks pass: a status line with a light, and an overlay that
 * rings areas. Each keeps its state in members, asks for a repaint when that changes, and uses its
 * timer as a single shot that ends the blink or the rings.
 */
#include "ListeningView.h"

namespace
{
// Long enough to see, short enough to blink again at a fader's pace.
constexpr int blinkMs = 80;
} // namespace

HeardLine::HeardLine() { setInterceptsMouseClicks (false, false); }

// A call without blink changes the text only: a light that is already lit stays on until its timer
// ends.
void HeardLine::show (const juce::String& newText, bool blink)
{
    text = newText;
    if (blink)
    {
        lit = true;
        // Starting again restarts the wait: with a second message 50 ms after the first, the light
        // goes out at 130 ms, not at 80.
        startTimer (blinkMs);
    }
    repaint();
}

void HeardLine::setUnsent (bool editsNotSent)
{
    if (unsent == editsNotSent)
        return;
    unsent = editsNotSent;
    repaint();
}

void HeardLine::timerCallback()
{
    stopTimer();
    lit = false;
    repaint();
}

void HeardLine::paint (juce::Graphics& g)
{
    // The light sits in a square as wide as the line is high: at a height of 24 it is a circle of
    // 14 pixels, and the text starts at 28.
    const auto light = getLocalBounds().removeFromLeft (getHeight()).reduced (5).toFloat();
    g.setColour (lit ? juce::Colour (0xff2ecc40) : juce::Colour (0xff8a8a8a));
    g.fillEllipse (light);
    const juce::Font font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain);
    g.setFont (font);
    auto area = getLocalBounds().withTrimmedLeft (getHeight() + 4);
    if (unsent)
    {
        // The text gives way to it: a long message loses its end, never this.
        g.setColour (juce::Colour (0xffb34700));
        const auto room = area.removeFromRight (juce::roundToInt (font.getStringWidthFloat (unsentText)) + 4);
        g.drawText (unsentText, room, juce::Justification::centredRight, false);
        area.removeFromRight (12);
    }
    g.setColour (juce::Colours::black);
    g.drawText (text, area, juce::Justification::centredLeft, true);
    if (onPainted)
        onPainted();
}

FlashOverlay::FlashOverlay() { setInterceptsMouseClicks (false, false); }

void FlashOverlay::flash (const juce::Array<juce::Rectangle<int>>& areas)
{
    // A flash during another replaces its areas and starts the full time anew.
    ringOnly (areas);
    startTimer (flashMs);
}

void FlashOverlay::ringOnly (const juce::Array<juce::Rectangle<int>>& areas)
{
    // The old areas are repainted before they are forgotten, or their rings would stay on screen.
    // The outline reaches 3 pixels out (1.5 plus half its width of 3), so a margin of 4 covers it.
    for (const auto& area : flashing)
        repaint (area.expanded (4));
    flashing = areas;
    for (const auto& area : flashing)
        repaint (area.expanded (4));
}

void FlashOverlay::timerCallback()
{
    stopTimer();
    ringOnly ({});
}

void FlashOverlay::paint (juce::Graphics& g)
{
    const juce::Colour ring (0xffff8c00);
    for (const auto& area : flashing)
    {
        g.setColour (ring.withAlpha (0.35f));
        g.fillRoundedRectangle (area.toFloat(), 4.0f);
        g.setColour (ring);
        g.drawRoundedRectangle (area.toFloat().expanded (1.5f), 4.0f, 3.0f);
    }
}
