#include "DesktopTypeface.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

struct DesktopTypeface::Face
{
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    juce::MemoryBlock bytes;    // the file, where FreeType cannot open its path itself
    float unitsToHeight = 1.0f; // font units to the typeface's normalised height of 1
};

juce::Typeface::Ptr DesktopTypeface::open (const juce::StringArray& candidateFiles, const juce::String& style)
{
    for (const auto& path : candidateFiles)
    {
        auto face = std::make_unique<Face>();
        if (FT_Init_FreeType (&face->library) != 0)
            return nullptr;
#if JUCE_WINDOWS
        // FreeType opens paths in the ANSI code page there: the file is read through JUCE.
        if (! juce::File (path).loadFileAsData (face->bytes)
            || FT_New_Memory_Face (face->library, static_cast<const FT_Byte*> (face->bytes.getData()),
                                   (FT_Long) face->bytes.getSize(), 0, &face->face)
                   != 0)
            continue;
#else
        if (FT_New_Face (face->library, path.toRawUTF8(), 0, &face->face) != 0)
            continue;
#endif
        const auto* f = face->face;
        if ((f->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || f->ascender - f->descender <= 0
            || FT_Select_Charmap (face->face, FT_ENCODING_UNICODE) != 0)
            continue;
        face->unitsToHeight = 1.0f / (float) (f->ascender - f->descender);

        const auto ascent = (float) f->ascender * face->unitsToHeight;
        const juce::String family (f->family_name);
        juce::Typeface::Ptr typeface (new DesktopTypeface (std::move (face)));
        static_cast<DesktopTypeface&> (*typeface).setCharacteristics (family, style, ascent, L' ');
        return typeface;
    }
    return nullptr;
}

DesktopTypeface::DesktopTypeface (std::unique_ptr<Face> opened) : face (std::move (opened)) {}

DesktopTypeface::~DesktopTypeface() = default;

namespace
{
// A glyph's outline as a path, scaled to a height of 1 with y growing downwards, as JUCE's
// typefaces give it; FreeType walks the outline's curves.
struct PathBuilder
{
    juce::Path& path;
    float scale;

    // FreeType's y grows upwards, so it is negated: at a scale of 1/2400 the point (1200, 1200)
    // becomes (0.5, -0.5), above the baseline.
    juce::Point<float> at (const FT_Vector* v) const { return { (float) v->x * scale, (float) v->y * -scale }; }
    static PathBuilder& of (void* user) { return *static_cast<PathBuilder*> (user); }
};

bool outlineToPath (FT_Outline& outline, float scale, juce::Path& path)
{
    // FreeType takes plain function pointers, so the lambdas capture nothing and reach the path
    // through the user pointer. The zeroed shift and delta leave the coordinates as they are.
    FT_Outline_Funcs walk {};
    // FreeType reports no end of a contour, so each one is closed when the next begins, and the
    // last one after the walk.
    walk.move_to = [] (const FT_Vector* to, void* user) {
        auto& b = PathBuilder::of (user);
        if (! b.path.isEmpty())
            b.path.closeSubPath();
        b.path.startNewSubPath (b.at (to));
        // Zero tells FreeType to carry on; another value would end the walk with an error.
        return 0;
    };
    walk.line_to = [] (const FT_Vector* to, void* user) {
        auto& b = PathBuilder::of (user);
        b.path.lineTo (b.at (to));
        return 0;
    };
    walk.conic_to = [] (const FT_Vector* control, const FT_Vector* to, void* user) {
        auto& b = PathBuilder::of (user);
        b.path.quadraticTo (b.at (control), b.at (to));
        return 0;
    };
    walk.cubic_to = [] (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto& b = PathBuilder::of (user);
        b.path.cubicTo (b.at (c1), b.at (c2), b.at (to));
        return 0;
    };
    PathBuilder builder { path, scale };
    if (FT_Outline_Decompose (&outline, &walk, &builder) != 0)
        return false;
    if (! path.isEmpty())
        path.closeSubPath();
    return true;
}
} // namespace

// Returns true just when a glyph was added. A character is tried once, found or not, so repeated
// requests neither search the font again nor add a glyph twice.
bool DesktopTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    if (tried.contains (character))
        return false;
    tried.add (character);

    auto* f = face->face;
    const auto glyphIndex = FT_Get_Char_Index (f, (FT_ULong) character);
    // Index 0 means the font lacks the character. Loading without scaling keeps outline and
    // advance in font units, which is what unitsToHeight converts.
    if (glyphIndex == 0
        || FT_Load_Glyph (f, glyphIndex,
                          FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING)
               != 0
        || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    juce::Path shape;
    if (! outlineToPath (f->glyph->outline, face->unitsToHeight, shape))
        return false;
    addGlyph (character, shape, (float) f->glyph->metrics.horiAdvance * face->unitsToHeight);
    // Stored before the kerning loop, so that the letter is also paired with itself, as in "AA".
    loaded.push_back ({ character, glyphIndex });

    // Kerning between the new letter and each letter already loaded, both ways.
    if ((f->face_flags & FT_FACE_FLAG_KERNING) != 0)
    {
        const auto kerning = [&] (FT_UInt left, FT_UInt right) {
            FT_Vector amount {};
            return FT_Get_Kerning (f, left, right, FT_KERNING_UNSCALED, &amount) == 0
                       ? (float) amount.x * face->unitsToHeight
                       : 0.0f;
        };
        for (const auto& [other, otherIndex] : loaded)
        {
            if (const auto after = kerning (glyphIndex, otherIndex); after != 0.0f)
                addKerningPair (character, other, after);
            // For the letter paired with itself both directions are the same pair, already added
            // above.
            if (other == character)
                continue;
            if (const auto before = kerning (otherIndex, glyphIndex); before != 0.0f)
                addKerningPair (other, character, before);
        }
    }
    return true;
}

void DesktopTypeface::loadLetters (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        loadGlyphIfPossible (t.getAndAdvance());
}

float DesktopTypeface::getStringWidth (const juce::String& text)
{
    loadLetters (text);
    return CustomTypeface::getStringWidth (text);
}

void DesktopTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphNumbers,
                                         juce::Array<float>& xOffsets)
{
    loadLetters (text);
    CustomTypeface::getGlyphPositions (text, glyphNumbers, xOffsets);
}

namespace
{
// Where Debian, Ubuntu, Fedora and Arch put DejaVu Sans; on Windows, the fonts folder the
// installer puts beside the program.
juce::StringArray dejaVuFiles (const juce::String& fileName)
{
    juce::StringArray files;
#if JUCE_WINDOWS
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    files.add (program.getSiblingFile ("fonts").getChildFile (fileName).getFullPathName());
#else
    for (const auto* folder : { "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu-sans-fonts/",
                                "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/" })
        files.add (folder + fileName);
#endif
    return files;
}
} // namespace

DesktopLookAndFeel::Faces DesktopLookAndFeel::openFaces()
{
    Faces opened { DesktopTypeface::open (dejaVuFiles ("DejaVuSans.ttf"), "Regular"),
                   DesktopTypeface::open (dejaVuFiles ("DejaVuSans-Bold.ttf"), "Bold") };
    juce::String ascii;
    for (char c = ' '; c <= '~'; ++c)
        ascii << c;
    // The loop copies reference-counted pointers, so the letters go into the opened typefaces
    // themselves. A face that could not be opened is null, fails the cast and is skipped.
    for (auto& face : { opened.regular, opened.bold })
        if (auto* typeface = dynamic_cast<DesktopTypeface*> (face.get()))
            typeface->loadLetters (ascii);
    return opened;
}

DesktopLookAndFeel::DesktopLookAndFeel (Faces opened) : faces (std::move (opened)) {}

// Serves the default sans-serif name in the styles "Regular" and "Bold". Other names and styles,
// and a face that was not opened, go to JUCE.
juce::Typeface::Ptr DesktopLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    {
        const auto style = font.getTypefaceStyle();
        if (style == "Regular" && faces.regular != nullptr)
            return faces.regular;
        if (style == "Bold" && faces.bold != nullptr)
            return faces.bold;
    }
    return LookAndFeel_V4::getTypefaceForFont (font);
}

void DesktopLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                       juce::TextLayout& textLayout)
{
    // JUCE's look draws the icon up to 130 pixels large from a tenth of its size past the top
    // left corner, so the box cuts it off. Here it is drawn whole in the 80 pixels the window
    // leaves beside the text; the rest is drawn as JUCE's look draws it.
    constexpr float cornerSize = 4.0f;
    constexpr int iconWidth = 80, textTop = 30;

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    int iconSpaceUsed = 0;
    if (const auto type = alert.getAlertType(); type != juce::MessageBoxIconType::NoIcon)
    {
        const int size = juce::jmax (0, juce::jmin (56, bounds.getHeight() - 2 * (textTop - 10)));
        const juce::Rectangle<float> area ((float) (bounds.getX() + (iconWidth - size) / 2),
                                           (float) (bounds.getY() + textTop - 10), (float) size, (float) size);
        juce::Path icon;
        juce::Colour colour;
        juce::String character;
        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                              area.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = juce::Colour (0x66ff2a00);
            character = "!";
        }
        else
        {
            icon.addEllipse (area);
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
            character = type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText ({ area.getHeight() * 0.9f, juce::Font::bold }, character, area.getX(), area.getY(),
                              area.getWidth(), area.getHeight(), juce::Justification::centred, 1);
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (icon);
        iconSpaceUsed = iconWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const juce::Rectangle<int> textBounds (bounds.getX() + iconSpaceUsed, textTop, bounds.getWidth(),
                                           bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, textBounds.toFloat());
}
