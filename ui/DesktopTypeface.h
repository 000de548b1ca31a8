#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's sans-serif faces, opened straight from their font files.
//
// JUCE's own FreeType typeface opens every font file on the machine before it draws the first
// letter, and for each letter it loads it asks the face for kerning against every character
// the face has (thousands in DejaVu Sans): together about a quarter of the start-up. This one
// opens one file and asks for kerning only between the letters that have been drawn.
class DesktopTypeface final : public juce::CustomTypeface
{
public:
    // Nullptr when no file of the face can be opened; the caller falls back to JUCE's.
    static juce::Typeface::Ptr open (const juce::StringArray& candidateFiles, const juce::String& style);

    ~DesktopTypeface() override;

    // Loads the glyphs of these letters now (any thread, before the typeface is shared). Widths
    // load every letter of their text first, so that each pair's kerning is known before the
    // first width is taken.
    void loadLetters (const juce::String& letters);

    float getStringWidth (const juce::String&) override;
    void getGlyphPositions (const juce::String&, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar) override;

private:
    struct Face;
    explicit DesktopTypeface (std::unique_ptr<Face>);

    std::unique_ptr<Face> face;
    std::vector<std::pair<juce::juce_wchar, unsigned int>> loaded; // letters with a glyph and its index, for kerning
    juce::SortedSet<juce::juce_wchar> tried;                       // letters asked for, with or without a glyph

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopTypeface)
};

// The program's look: JUCE's, with the sans-serif faces above when their files exist.
class DesktopLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    // The regular and bold faces, with the glyphs of printable ASCII already loaded. They can
    // be opened on another thread while the message thread does something else.
    struct Faces
    {
        juce::Typeface::Ptr regular, bold;
    };
    static Faces openFaces();

    explicit DesktopLookAndFeel (Faces);
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

private:
    Faces faces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopLookAndFeel)
};
