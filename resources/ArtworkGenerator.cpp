// Draws the editor's pictures: one keyboard per model, the product banner and the maker's
// logo, and the desktop icon. Usage: veltro-artwork FOLDER (writes kbd3.png ... kbd8.png,
// prod.png, logo.png and icon.png).

#include "base/KeyboardLayout.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>

namespace
{
bool save (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream on an existing file writes at its end, so without this a second run would
    // append the new picture to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

juce::Image drawKeyboard (const KeyboardModel& model)
{
    juce::Image image (juce::Image::ARGB, (int) KeyboardLayout::pictureWidth, (int) KeyboardLayout::pictureHeight,
                       true);
    juce::Graphics g (image);

    // The panel above the keys: dark, with the model name and a small display.
    g.setColour (juce::Colour (0xff2b2d31));
    g.fillRoundedRectangle (0.0f, 0.0f, 675.0f, 174.0f, 6.0f);
    g.setColour (juce::Colour (0xff3a3d43));
    g.fillRect (6, 6, 663, 40);
    g.setColour (juce::Colour (0xff9fd8ff));
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (juce::String (model.name).toUpperCase() + "X", 14, 10, 200, 32, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xff10351f));
    g.fillRoundedRectangle (520.0f, 12.0f, 136.0f, 28.0f, 3.0f);
    g.setColour (juce::Colour (0xff58e08a));
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));
    g.drawText (juce::String (model.keys) + " KEYS", 520, 12, 136, 28, juce::Justification::centred);

    // The keys.
    for (const auto& key : KeyboardLayout::keysOf (model))
    {
        if (key.black)
        {
            g.setColour (juce::Colour (0xff141414));
            g.fillRoundedRectangle (key.x, key.y, key.w, key.h, 1.5f);
            continue;
        }
        const juce::Rectangle<float> area (key.x, key.y, key.w, key.h);
        g.setColour (juce::Colour (0xfff7f7f2));
        g.fillRect (area.reduced (0.5f, 0.0f));
        g.setColour (juce::Colour (0xff8a8a8a));
        g.drawRect (area, 0.6f);
    }
    return image;
}

juce::Image drawBanner()
{
    juce::Image image (juce::Image::ARGB, 220, 32, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff2b2d31));
    g.fillRoundedRectangle (0.0f, 0.0f, 220.0f, 32.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText ("TEVRAK X", 10, 0, 110, 32, juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xff9fd8ff));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    // Right-aligned in a box that ends at 210, which leaves the same 10-pixel margin as on the
    // left.
    g.drawText ("Veltro", 118, 0, 92, 32, juce::Justification::centredRight);
    return image;
}

juce::Image drawLogo()
{
    juce::Image image (juce::Image::ARGB, 175, 51, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff1d5fa8));
    g.fillEllipse (4.0f, 6.0f, 39.0f, 39.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (28.0f, juce::Font::bold));
    // Uses the same box as the circle, so the letter sits at its centre; the words start at 50,
    // clear of the circle's edge at 43.
    g.drawText ("Z", 4, 6, 39, 39, juce::Justification::centred);
    g.setColour (juce::Colour (0xff1d2430));
    g.setFont (juce::Font (26.0f, juce::Font::bold));
    g.drawText ("ZELVOR", 50, 2, 125, 30, juce::Justification::centredLeft);
    g.setFont (juce::Font (14.0f, juce::Font::plain));
    g.drawText ("AUDIO", 52, 30, 120, 18, juce::Justification::centredLeft);
    return image;
}
// The desktop icon, 256 x 256.
juce::Image drawIcon()
{
    juce::Image image (juce::Image::ARGB, 256, 256, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff2b2d31));
    g.fillRoundedRectangle (8.0f, 8.0f, 240.0f, 240.0f, 40.0f);
    g.setColour (juce::Colour (0xfff7f7f2));
    // Keys 34 wide at steps of 38 leave 4-pixel gaps where the panel shows through.
    for (int k = 0; k < 5; ++k)
        g.fillRect (36 + k * 38, 120, 34, 100);
    g.setColour (juce::Colour (0xff141414));
    // Each black key is centred on a gap: the first spans 60 to 84 around the gap from 70 to 74.
    // Leaving out 2 gives the pattern of C to G, with no black key between E and F.
    for (int k : { 0, 1, 3 })
        g.fillRect (60 + k * 38, 120, 24, 60);
    g.setColour (juce::Colour (0xff9fd8ff));
    g.setFont (juce::Font (64.0f, juce::Font::bold));
    g.drawText ("TX", 8, 24, 240, 80, juce::Justification::centred);
    return image;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: veltro-artwork FOLDER\n";
        return 2;
    }

    // Set up before anything is drawn, as the fonts need it, and kept until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative folder is taken from the working directory; an absolute path is used as it
    // stands.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    bool ok = true;
    // save stands to the left of && so that it runs even after an earlier failure: one bad file
    // does not keep the others from being written, but the exit code is still 1.
    for (const auto& model : keyboardModels)
        ok = save (drawKeyboard (model), folder.getChildFile (model.picture)) && ok;
    ok = save (drawBanner(), folder.getChildFile ("prod.png")) && ok;
    ok = save (drawLogo(), folder.getChildFile ("logo.png")) && ok;
    ok = save (drawIcon(), folder.getChildFile ("icon.png")) && ok;
    return ok ? 0 : 1;
}
