/*
 * Lays out a one-page card of a unit's controls as a flat list of shapes in page coordinates, and
 * leaves painting them to its caller. inputOf gathers what the card shows from the engine, and
 * draw works from that Input alone. It writes two heading lines, then the picture of the surface,
 * then a block of text for each control, all through Page, which appends every shape to one
 * Drawing. The order of appending matters: backgrounds go in before what lies on them. Sizes
 * derive from the page's width and height, so that the picture spans the margins and the blocks
 * share the height left below it.
 */
#include "CardDrawing.h"
#include "base/KeyboardLayout.h"
#include "base/PrintableText.h"
#include "model/ControlReadout.h"
#include "model/Corvex.h"
#include "model/Surface.h"

namespace Card
{
namespace
{
// Kept free on the left and right of the page; blocks leaves half of it free at the bottom.
constexpr float margin = 100.0f;
// The picture: the editor's frame across the page's width, under two lines of heading.
constexpr float frameWidth = 979.0f - 2.0f * Surface::frameMargin;
// Page units for one panel unit. With it the frame's left edge lands on margin and its right edge
// on pageWidth - margin.
constexpr float scale = (pageWidth - 2.0f * margin) / frameWidth;
// Must stay below the two heading lines, which draw places at 160 and 215.
constexpr float pictureTop = 250.0f;
// The controls' blocks under the picture, in columns.
constexpr float blocksTop = pictureTop + Surface::frameHeight * scale + 70.0f;
// The number of columns sets both the width of a block and, in blocks, how many rows are needed.
constexpr int columns = 5;
constexpr float blockWidth = (pageWidth - 2.0f * margin) / (float) columns;
// lineStep is the widest spacing of the field lines. Where blocks sets them closer, it reduces
// fieldSize in the same proportion.
constexpr float titleSize = 28.0f, fieldSize = 24.0f, lineStep = 28.0f;
// An average glyph is narrower than this part of the text's height, in the sans faces a
// printer or a browser picks: a text sized by it fits its room.
constexpr float glyphWidth = 0.6f;

// Colours carry their opacity in the top byte: 0xff is opaque, and a plain 0 is fully transparent.
constexpr juce::uint32 black = 0xff000000;

// Collects the shapes of the card in the order they are added. box and text take page coordinates,
// so callers convert panel positions with px and py first, and multiply lengths by scale alone.
struct Page
{
    Drawing drawing;

    // Panel coordinates to the page's.
    static float px (float x) { return margin + (x - Surface::frameMargin) * scale; }
    // Placements count their y from the surface's top, so callers add Surface::surfaceTop before
    // converting.
    static float py (float y) { return pictureTop + (y - Surface::frameY) * scale; }

    void box (float x, float y, float w, float h, float corner, juce::uint32 fill, juce::uint32 stroke,
              float strokeWidth)
    {
        Shape s;
        s.kind = Shape::Kind::box;
        s.x = x, s.y = y, s.w = w, s.h = h, s.corner = corner;
        s.fill = fill, s.stroke = stroke, s.strokeWidth = strokeWidth;
        drawing.shapes.push_back (std::move (s));
    }

    // The size given is an upper limit, and room is the width the text may take. The first
    // estimate for 20 characters in a room of 240 is 240 / (0.6 * 20) = 20, so a size of 28
    // becomes 20. Empty text counts as one character, which keeps the division from being by zero.
    // A controlId of 0 marks text that belongs to no control.
    void text (const juce::String& text, float x, float y, float size, float room, bool bold, bool centred,
               juce::uint32 colour, int controlId = 0)
    {
        Shape s;
        s.kind = Shape::Kind::text;
        s.text = text;
        s.x = x, s.y = y;
        // Smaller where the text would not fit its room: never cut. Wide letters (a name of
        // capitals, of W and M) pass the average glyph's room: the painted width has the last word.
        s.size = juce::jmin (size, room / (glyphWidth * (float) juce::jmax (1, text.length())));
        if (const float width = widthOf (s); width > room)
            s.size *= room / width * 0.98f;
        s.bold = bold, s.centred = centred, s.fill = colour, s.controlId = controlId;
        drawing.shapes.push_back (std::move (s));
    }
};

// A control's place on the page, from its place on the surface.
void controlBox (Page& page, const Surface::Placement& p, bool enabled)
{
    page.box (Page::px ((float) p.x), Page::py ((float) (p.y + Surface::surfaceTop)), (float) p.w * scale,
              (float) p.h * scale, 4.0f * scale, enabled ? 0xfff4f4f4 : 0xffdcdcdc, enabled ? 0xff555555 : 0xffaaaaaa,
              1.0f * scale);
    // The shared button stands for two controls, so its badge shows both numbers, off before on.
    const auto badge = p.controlId == Surface::sharedButtonId ? juce::String (ControlId::sharedTransportOff) + "/"
                                                                    + juce::String (ControlId::sharedTransportOn)
                                                              : juce::String (p.controlId);
    // Controls numbered 40 and above, and the master, get their box without a number.
    if (p.controlId < 40 && p.controlId != ControlId::master)
        page.text (badge, Page::px ((float) p.x + (float) p.w / 2.0f),
                   Page::py ((float) (p.y + Surface::surfaceTop) + (float) p.h / 2.0f) + 9.0f, 26.0f,
                   (float) p.w * scale - 8.0f, false, true, 0xff666666);
}

void legend (Page& page, const Surface::Placement& p)
{
    const auto b = Surface::legendBoundsOf (p);
    // Bounds without width mean there is no legend to draw.
    if (b.w <= 0)
        return;
    // The text is three quarters of its bounds' height, and smaller still if the legend is too
    // long for their width.
    page.text (p.legend, Page::px ((float) b.x + (float) b.w / 2.0f),
               Page::py ((float) (b.y + Surface::surfaceTop + b.h) - 2.0f), (float) b.h * scale * 0.75f,
               (float) b.w * scale, false, true, black);
}

// The model's keyboard as its picture shows it: the panel naming it, then the keys.
void keyboard (Page& page, const Surface::Placement& p, const KeyboardModel& model)
{
    // The top left corner of the keyboard on the page; everything below is an offset from it in
    // the picture's own units, times sx or sy.
    const float x0 = Page::px ((float) p.x), y0 = Page::py ((float) (p.y + Surface::surfaceTop));
    // Two factors, because the picture is stretched to fill its placement: pictureWidth * sx is
    // exactly the placement's width on the page, and pictureHeight * sy its height.
    const float sx = (float) p.w / KeyboardLayout::pictureWidth * scale,
                sy = (float) p.h / KeyboardLayout::pictureHeight * scale;
    page.box (x0, y0, (float) p.w * scale, (float) p.h * scale, 6.0f * sx, 0xff2b2d31, 0, 0);
    page.box (x0 + 6.0f * sx, y0 + 6.0f * sy, 663.0f * sx, 40.0f * sy, 0, 0xff3a3d43, 0, 0);
    page.text (juce::String (model.name).toUpperCase() + "X (" + juce::String (ControlId::keyboard) + ")",
               x0 + 14.0f * sx, y0 + 32.0f * sy, 18.0f * sy, 400.0f * sx, true, false, 0xff9fd8ff);
    // The field for the number of keys lies inside the panel. Its text is centred at 588, which is
    // 520 plus half of 136, and has 130 of the 136 units as room.
    page.box (x0 + 520.0f * sx, y0 + 12.0f * sy, 136.0f * sx, 28.0f * sy, 3.0f * sx, 0xff10351f, 0, 0);
    page.text (juce::String (model.keys) + " KEYS", x0 + 588.0f * sx, y0 + 31.0f * sy, 14.0f * sy, 130.0f * sx, false,
               true, 0xff58e08a);
    // Keys are added in the order keysOf gives them and nothing is sorted here, so a black key
    // lies over its white neighbours only if it comes after them in that list.
    for (const auto& key : KeyboardLayout::keysOf (model))
        page.box (x0 + key.x * sx, y0 + key.y * sy, key.w * sx, key.h * sy, key.black ? 1.5f * sx : 0.0f,
                  key.black ? 0xff141414 : 0xfff7f7f2, key.black ? 0 : 0xff8a8a8a, key.black ? 0.0f : 0.6f * sx);
}

void picture (Page& page, int productId)
{
    // A product without a keyboard model has a negative index and is drawn with the first model's
    // keyboard, while draw leaves the model's name out of the heading.
    const int modelIndex = juce::jmax (0, keyboardModelIndexOfProduct (productId));
    page.box (margin, pictureTop, frameWidth * scale, Surface::frameHeight * scale, Surface::frameCorner * scale,
              0xffc8c8c8, 0xffbbbbbb, 2.0f * scale);
    // The body's outline goes over the frame and under the controls, its points converted one by
    // one from panel coordinates.
    Shape body;
    body.kind = Shape::Kind::path;
    for (const auto& [x, y] : Surface::bodyOutline)
        body.points.push_back ({ Page::px (x), Page::py (y) });
    body.stroke = 0xff999999;
    body.strokeWidth = 1.0f * scale;
    page.drawing.shapes.push_back (std::move (body));

    const auto& unlabelled = Surface::unlabelledPlacements();
    // The first unlabelled placement has to be the keyboard: it is drawn by its own function, and
    // the loop starts at 1 to pass over it.
    keyboard (page, unlabelled[0], keyboardModels[(size_t) modelIndex]);
    for (size_t i = 1; i < unlabelled.size(); ++i)
        controlBox (page, unlabelled[i], true);
    for (const auto& p : Surface::pedalPlacements())
        controlBox (page, p, true);
    // The shared button is named separately so that it looks enabled even where isSelectable
    // refuses its id.
    for (const auto& p : Surface::buttonPlacements())
        controlBox (page, p, Surface::isSelectable (p.controlId) || p.controlId == Surface::sharedButtonId);
    for (const auto& p : Surface::disabledPlacements())
        controlBox (page, p, false);
    // Legends wait until every box is in the list, so that no neighbour's box can cover one. The
    // unlabelled placements are left out.
    for (const auto* placements :
         { &Surface::buttonPlacements(), &Surface::pedalPlacements(), &Surface::disabledPlacements() })
        for (const auto& p : *placements)
            legend (page, p);
}

// Each control's legend and what it sends, a block each, down the columns in the surface's order.
void blocks (Page& page, const Input& input)
{
    const auto controls = ControlReadout::controlsOf (input.mode, input.map, input.image);
    // Rounded up, so that the last column may be short: 23 controls in 5 columns need (23 + 4) / 5
    // = 5 rows.
    const int rows = ((int) controls.size() + columns - 1) / columns;
    const float blockHeight = (pageHeight - margin / 2.0f - blocksTop) / (float) rows;
    // The lines as close as the most a block holds needs, never further apart than lineStep.
    int mostLines = 0;
    // A user defined table adds one line to every block's count, whether or not that control has
    // an entry in it.
    for (const auto& control : controls)
        mostLines = juce::jmax (mostLines, control.boxesToShow().size() + (input.userDefinedTable.empty() ? 0 : 1));
    // The title and 12 free units come off the block's height before the lines share the rest. A
    // block 150 high with 5 lines gets (150 - 12 - 28) / 5 = 22, and the text size becomes 24 * 22
    // / 28, about 18.9. A control without lines counts as one, against division by zero.
    const float step = juce::jmin (lineStep, (blockHeight - 12.0f - titleSize) / (float) juce::jmax (1, mostLines));
    const float size = fieldSize * step / lineStep;
    // With no controls rows is 0, but then this loop, which divides by it, does not run.
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& control = controls[i];
        // Columns fill from the top down: with 5 rows, control 7 goes to column 1, row 2, both
        // counted from 0.
        const float x = margin + (float) ((int) i / rows) * blockWidth + 10.0f;
        float y = blocksTop + (float) ((int) i % rows) * blockHeight + titleSize;
        // Text starts 10 units into the block and ends 20 before its edge, which keeps
        // neighbouring columns apart.
        const float room = blockWidth - 30.0f;
        // Title and lines all carry the control's id, so that each of these shapes can be traced
        // back to its control.
        page.text (control.name + " (" + juce::String (control.controlId) + ")", x, y, titleSize, room, true, false,
                   black, control.controlId);
        for (const auto* box : control.boxesToShow())
        {
            y += step;
            page.text (box->caption + ": " + ControlReadout::shownText (*box), x, y, size, room, false, false, black,
                       control.controlId);
        }
        // The entry goes one step under the last field without moving y, and only one line was
        // counted for it, so the table must hold at most one entry for a control.
        for (const auto& kept : input.userDefinedTable)
            if (kept.controlId == control.controlId)
                page.text (userDefinedLine (kept), x, y + step, size, room, false, false, 0xff1d5fa8,
                           control.controlId);
    }
}
} // namespace

// In User Defined mode, or when less than the whole state is asked for, the table stays empty.
// draw and blocks take an empty table to mean that there is no second line to show.
Input inputOf (const Corvex& engine, const juce::String& source, Of of)
{
    const int mode = engine.getCurrentMode();
    // The values follow the order of Input's fields, so a change to that order has to be made here
    // too.
    Input input { engine.getProductId(), mode, engine.getCurrentMap(), engine.getImage(), source };
    // Read as User Defined mode shows it, whichever mode the unit takes.
    if (of == Of::wholeState && mode != userDefinedMode)
        input.userDefinedTable =
            ControlReadout::userDefinedTableOf (engine.getMapForMode (userDefinedMode), engine.getImage());
    return input;
}

// Joins what the control's boxes show into a single line: boxes showing A and B give "User
// Defined: A | B".
juce::String userDefinedLine (const ControlReadout::Control& control)
{
    juce::StringArray shown;
    for (const auto* box : control.boxesToShow())
        shown.add (ControlReadout::shownText (*box));
    return "User Defined: " + shown.joinIntoString (" | ");
}

Drawing draw (const Input& input)
{
    Page page;
    const int modelIndex = keyboardModelIndexOfProduct (input.productId);
    const juce::String model (modelIndex >= 0 ? keyboardModels[(size_t) modelIndex].name : "");
    const float room = pageWidth - 2.0f * margin;
    page.text (model + " - " + dawModeListEntry (input.mode), margin, 160.0f, 50.0f, room, true, false, black);
    // The source is arbitrary text from the caller, so it passes through printableText before it
    // joins the heading.
    auto from = printableText (input.source);
    if (! input.userDefinedTable.empty())
        from << " - the unit takes " << dawModeListEntry (input.mode) << " and keeps the User Defined table "
             << "each control's last line shows";
    // Page::text does not wrap, so a long source makes this line smaller instead of adding
    // another.
    page.text (from, margin, 215.0f, 30.0f, room, false, false, 0xff444444);
    picture (page, input.productId);
    blocks (page, input);
    return page.drawing;
}
} // namespace Card
