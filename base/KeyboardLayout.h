#pragma once

#include "KeyboardModels.h"
#include <vector>

// Where a model's keys lie on its keyboard picture (675 x 174): the picture's own drawing and
// the printed card read them from here.
namespace KeyboardLayout
{
inline constexpr float pictureWidth = 675.0f, pictureHeight = 174.0f;
// The keys' area below the panel that names the model.
inline constexpr float keysX = 6.0f, keysY = 52.0f, keysWidth = 663.0f, keysHeight = 116.0f;
// A black key's width and length against a white key's.
inline constexpr float blackWidth = 0.6f, blackLength = 0.62f;

struct Key
{
    float x, y, w, h;
    bool black;
};

inline bool isBlack (int note)
{
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// Every key of the model, the white ones first (left to right), then the black ones drawn
// over them.
inline std::vector<Key> keysOf (const KeyboardModel& model)
{
    int whiteKeys = 0;
    for (int k = 0; k < model.keys; ++k)
        whiteKeys += isBlack (model.lowestNote + k) ? 0 : 1;
    const float whiteWidth = keysWidth / (float) whiteKeys;

    std::vector<Key> keys;
    int white = 0;
    for (int k = 0; k < model.keys; ++k)
        if (! isBlack (model.lowestNote + k))
            keys.push_back ({ keysX + (float) white++ * whiteWidth, keysY, whiteWidth, keysHeight, false });
    white = 0;
    for (int k = 0; k < model.keys; ++k)
    {
        if (! isBlack (model.lowestNote + k))
        {
            ++white;
            continue;
        }
        keys.push_back ({ keysX + (float) white * whiteWidth - whiteWidth * blackWidth / 2.0f, keysY,
                          whiteWidth * blackWidth, keysHeight * blackLength, true });
    }
    return keys;
}
} // namespace KeyboardLayout
