#pragma once

#include "model/ControlReadout.h"
#include <utility>
#include <vector>

class Corvex;
class DeviceImage;

// A card of a mapping to print: the controller's picture as the editor draws it and, for each
// control, its legend and what it sends in the mode. Made once as a list of shapes and texts,
// which the SVG writer writes out and the PNG writer paints.
namespace Card
{
// The page: 279.4 x 210 mm in tenths of a millimetre, the room a landscape A4 page (297 x 210)
// and a landscape Letter page (279.4 x 215.9) have in common.
inline constexpr float pageWidth = 2794.0f, pageHeight = 2100.0f;

struct Shape
{
    enum class Kind
    {
        box,  // x, y, w, h, with rounded corners
        path, // points, closed
        text  // text on the baseline y, starting at x or centred on it
    };

    Kind kind = Kind::box;
    float x = 0, y = 0, w = 0, h = 0, corner = 0;
    std::vector<std::pair<float, float>> points;
    juce::uint32 fill = 0, stroke = 0; // ARGB; 0: none
    float strokeWidth = 0;
    juce::String text;
    float size = 0; // the text's height
    bool bold = false, centred = false;
    int controlId = 0; // the control a text tells of, 0 for none
};

struct Drawing
{
    float width = pageWidth, height = pageHeight;
    std::vector<Shape> shapes;
};

// The width a text is painted at, in the page's units: measured in the face the PNG paints
// with, the one the SVG names first.
float widthOf (const Shape& text);

// What the card shows: the model (its product id), the mode and its map as the engine holds
// them, and the unit's memory the boxes are read from; source names where it came from (a
// file's name). A setup that selects another mode than User Defined adds the User Defined
// table it keeps, each control as that mode shows it: a line more in the control's block.
struct Input
{
    int productId;
    int mode;
    ModeMap map;
    const DeviceImage& image;
    juce::String source;
    std::vector<ControlReadout::Control> userDefinedTable = {};
};

// What a card is of: a mapping file's one mode, or the whole state the unit keeps (a setup's,
// the editor's, which Save Setup writes and Send sends), with the User Defined table the
// unit keeps whichever mode it selects.
enum class Of
{
    oneMode,
    wholeState
};

// The card of the engine's state: its model, its mode and map, and for a whole state in
// another mode than User Defined, the User Defined table. source names where it came from.
Input inputOf (const Corvex& engine, const juce::String& source, Of of);

// The line a control's block gets for its row of a setup's User Defined table: "User
// Defined: " and its boxes, apart by " | ".
juce::String userDefinedLine (const ControlReadout::Control& control);

Drawing draw (const Input& input);
} // namespace Card
