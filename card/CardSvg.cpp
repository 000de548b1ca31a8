/*
 * Writes a drawing as an SVG document, one element for each shape in list order, so that later
 * shapes lie over earlier ones as they do in the PNG. Coordinates stay in page units, and the
 * viewBox maps them to millimetres. The first two lines do not depend on the drawing: mayReplace
 * compares them to recognise an earlier card, so a change there makes it refuse cards already
 * written.
 */
#include "CardFiles.h"

namespace Card
{
namespace
{
// Text in XML: the five reserved characters as references, and what XML 1.0 cannot hold at
// all (the C0 controls but tab and line ends, unpaired surrogates, U+FFFE, U+FFFF) as "?".
void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text)
{
    // The loop goes by whole code points, not bytes, so a character outside ASCII is tested and
    // written as one.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '<': out << "&lt;"; break;
            case '>': out << "&gt;"; break;
            case '"': out << "&quot;"; break;
            case '\'': out << "&apos;"; break;
            default:
            {
                const bool allowed = (c >= 0x20 && c < 0xd800) || c == '\t' || c == '\n' || c == '\r'
                                     || (c >= 0xe000 && c < 0xfffe) || (c >= 0x10000 && c <= 0x10ffff);
                juce::juce_wchar shown = allowed ? c : (juce::juce_wchar) '?';
                out << juce::String::charToString (shown);
            }
        }
    }
}

// One decimal is a hundredth of a millimetre, as a unit is a tenth.
juce::String number (float value) { return juce::String (value, 1); }

juce::String colour (juce::uint32 argb)
{
    // Only red, green and blue are written, the alpha is left out. The padding keeps leading
    // zeros: 0xff00a0ff gives "a0ff" and then "#00a0ff".
    return argb == 0 ? juce::String ("none")
                     : "#" + juce::String::toHexString ((int) (argb & 0xffffff)).paddedLeft ('0', 6);
}
} // namespace

juce::MemoryBlock svg (const Drawing& drawing)
{
    juce::MemoryOutputStream out;
    // The size is in millimetres and the viewBox in units: a width of 2794 becomes 279.4mm over
    // 2794.0 units.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- " << marker << " -->\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number (drawing.width / 10.0f) << "mm\" height=\""
        << number (drawing.height / 10.0f) << "mm\" viewBox=\"0 0 " << number (drawing.width) << " "
        << number (drawing.height) << "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    for (const auto& s : drawing.shapes)
    {
        switch (s.kind)
        {
            case Shape::Kind::box:
                out << "<rect x=\"" << number (s.x) << "\" y=\"" << number (s.y) << "\" width=\"" << number (s.w)
                    << "\" height=\"" << number (s.h) << "\"";
                if (s.corner > 0)
                    out << " rx=\"" << number (s.corner) << "\"";
                out << " fill=\"" << colour (s.fill) << "\" stroke=\"" << colour (s.stroke) << "\"";
                // A box with no stroke says stroke="none", which makes a width pointless.
                if (s.stroke != 0)
                    out << " stroke-width=\"" << number (s.strokeWidth) << "\"";
                out << "/>\n";
                break;
            case Shape::Kind::path:
                // A polygon closes itself, so the first point is not repeated.
                out << "<polygon points=\"";
                for (const auto& [x, y] : s.points)
                    out << number (x) << "," << number (y) << " ";
                out << "\" fill=\"" << colour (s.fill) << "\" stroke=\"" << colour (s.stroke) << "\" stroke-width=\""
                    << number (s.strokeWidth) << "\"/>\n";
                break;
            case Shape::Kind::text:
                out << "<text x=\"" << number (s.x) << "\" y=\"" << number (s.y) << "\" font-size=\"" << number (s.size)
                    << "\" fill=\"" << colour (s.fill) << "\"";
                if (s.bold)
                    out << " font-weight=\"bold\"";
                if (s.centred)
                    out << " text-anchor=\"middle\"";
                // The control's id goes with its text, so that a reader of the SVG can tell which
                // control a line belongs to.
                if (s.controlId != 0)
                    out << " data-control=\"" << s.controlId << "\"";
                // Without xml:space a viewer would collapse runs of spaces in the text.
                out << " xml:space=\"preserve\">";
                writeEscaped (out, s.text);
                out << "</text>\n";
                break;
        }
    }
    out << "</svg>\n";
    return out.getMemoryBlock();
}
} // namespace Card
