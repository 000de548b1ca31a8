/*
 * Paints a drawing's shapes onto an image at 300 dots an inch and encodes it as PNG, with the
 * paper resolution and the card's mark spliced in behind the header. All shapes stay in page
 * units, which one scale turns into dots. Measuring a text and painting it use the same font, so a
 * layout can rely on the widths. mayReplace knows an earlier card by the bytes of the two added
 * chunks, so changing their order or content makes it refuse cards already written.
 */
#include "CardFiles.h"
#include "base/Crc32.h"
#include <juce_graphics/juce_graphics.h>

namespace Card
{
namespace
{
// The page's tenths of a millimetre to dots at 300 an inch.
constexpr float dotsPerUnit = (float) dotsPerInch / 254.0f;

// The text's size is its em, as SVG's font-size is.
juce::Font fontOf (const Shape& text)
{
    // The height of 10 is only a start value; withPointHeight sets the real one.
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f,
                       text.bold ? juce::Font::bold : juce::Font::plain)
        .withPointHeight (text.size);
}

// Shapes are painted in list order, so a later one covers an earlier one.
void paint (juce::Graphics& g, const Drawing& drawing)
{
    g.fillAll (juce::Colours::white);
    // From here on coordinates are page units: 2794 of them times 300 / 254 make 3300 dots.
    g.addTransform (juce::AffineTransform::scale (dotsPerUnit));
    for (const auto& s : drawing.shapes)
    {
        switch (s.kind)
        {
            case Shape::Kind::box:
            {
                const juce::Rectangle<float> area (s.x, s.y, s.w, s.h);
                if (s.fill != 0)
                {
                    g.setColour (juce::Colour (s.fill));
                    g.fillRoundedRectangle (area, s.corner);
                }
                if (s.stroke != 0)
                {
                    g.setColour (juce::Colour (s.stroke));
                    g.drawRoundedRectangle (area, s.corner, s.strokeWidth);
                }
                break;
            }
            case Shape::Kind::path:
            {
                juce::Path path;
                for (size_t i = 0; i < s.points.size(); ++i)
                    if (i == 0)
                        path.startNewSubPath (s.points[i].first, s.points[i].second);
                    else
                        path.lineTo (s.points[i].first, s.points[i].second);
                path.closeSubPath();
                if (s.fill != 0)
                {
                    g.setColour (juce::Colour (s.fill));
                    g.fillPath (path);
                }
                // No test for 0 is needed: colour 0 is fully transparent and leaves no mark.
                g.setColour (juce::Colour (s.stroke));
                g.strokePath (path, juce::PathStrokeType (s.strokeWidth));
                break;
            }
            case Shape::Kind::text:
                g.setColour (juce::Colour (s.fill));
                g.setFont (fontOf (s));
                // The position is rounded before scaling, so a text moves by at most half a unit,
                // 0.05 mm.
                g.drawSingleLineText (s.text, juce::roundToInt (s.x), juce::roundToInt (s.y),
                                      s.centred ? juce::Justification::horizontallyCentred : juce::Justification::left);
                break;
        }
    }
}

void appendBigEndian (juce::MemoryOutputStream& out, juce::uint32 value) { out.writeIntBigEndian ((int) value); }

// A PNG chunk: its length, type and data, and the CRC of the type and data.
void writeChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& data)
{
    juce::MemoryBlock typed (type, 4);
    typed.append (data.getData(), data.getSize());
    // The length counts the data alone, without the type or the CRC.
    appendBigEndian (out, (juce::uint32) data.getSize());
    out.write (typed.getData(), typed.getSize());
    appendBigEndian (out, Crc32::of (typed.getData(), typed.getSize()));
}
} // namespace

float widthOf (const Shape& text) { return fontOf (text).getStringWidthFloat (text.text); }

juce::MemoryBlock png (const Drawing& drawing)
{
    // The default page gives 3300 x 2480 pixels.
    juce::Image image (juce::Image::RGB, juce::roundToInt (drawing.width * dotsPerUnit),
                       juce::roundToInt (drawing.height * dotsPerUnit), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        paint (g, drawing);
    }
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat().writeImageToStream (image, encoded);

    // JUCE writes no resolution: the page's size on paper comes from a pHYs chunk (dots a
    // metre), put after the header as PNG wants it, and the card's mark in a tEXt chunk.
    constexpr size_t headerEnd = 8 + 4 + 4 + 13 + 4;
    const auto* bytes = static_cast<const char*> (encoded.getData());
    // Without anything behind the header there is no picture; the empty block makes write fail
    // before it touches the file.
    if (encoded.getDataSize() <= headerEnd)
        return {};
    juce::MemoryOutputStream out;
    out.write (bytes, headerEnd);

    juce::MemoryOutputStream physical;
    // 300 / 0.0254 is 11811.02, written as 11811.
    const auto dotsPerMetre = (juce::uint32) juce::roundToInt (dotsPerInch / 0.0254);
    physical.writeIntBigEndian ((int) dotsPerMetre);
    physical.writeIntBigEndian ((int) dotsPerMetre);
    physical.writeByte (1); // the unit: the metre
    writeChunk (out, "pHYs", physical.getMemoryBlock());

    juce::MemoryOutputStream text;
    text << "Software";
    text.writeByte (0);
    text << marker;
    writeChunk (out, "tEXt", text.getMemoryBlock());

    // The encoder's other chunks follow unchanged: each carries its own length and CRC, so the
    // inserted ones invalidate nothing.
    out.write (bytes + headerEnd, encoded.getDataSize() - headerEnd);
    return out.getMemoryBlock();
}
} // namespace Card
