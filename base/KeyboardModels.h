#pragma once

#include <array>
#include <cstddef>
#include <string>

// The Tevrak X line: one row per model, in the order every list shows them.
struct KeyboardModel
{
    int number;          // as printed on the unit: Tevrak 3, 4, 5, 6, 8
    int productId;       // the id the unit answers to on the wire
    const char* name;    // display name
    const char* picture; // embedded keyboard picture
    int keys;
    int lowestNote;       // MIDI note of the lowest key
    const char* portName; // the unit's MIDI ports in normal mode
};

inline constexpr std::array<KeyboardModel, 5> keyboardModels { {
    { 3, 147, "Tevrak 3", "kbd3.png", 37, 48, "Tevrak 3X MIDI" },
    { 4, 148, "Tevrak 4", "kbd4.png", 49, 36, "Tevrak 4X MIDI" },
    { 5, 149, "Tevrak 5", "kbd5.png", 61, 36, "Tevrak 5X MIDI" },
    { 6, 150, "Tevrak 6", "kbd6.png", 76, 28, "Tevrak 6X MIDI" },
    { 8, 151, "Tevrak 8", "kbd8.png", 88, 21, "Tevrak 8X MIDI" },
} };

inline constexpr int numKeyboardModels = (int) keyboardModels.size();

// Tevrak 3: the model the program starts with.
inline constexpr KeyboardModel defaultKeyboardModel = keyboardModels[0];

// The model's position in the list, or -1.
constexpr int keyboardModelIndexOfNumber (int number)
{
    for (int i = 0; i < numKeyboardModels; ++i)
        if (keyboardModels[(std::size_t) i].number == number)
            return i;
    return -1;
}

constexpr int keyboardModelIndexOfProduct (int productId)
{
    for (int i = 0; i < numKeyboardModels; ++i)
        if (keyboardModels[(std::size_t) i].productId == productId)
            return i;
    return -1;
}

// The model numbers as a text: "3|4|5|6|8" with "|", or "3, 4, 5, 6 or 8" with ", " and " or ".
inline std::string keyboardModelNumbers (const char* separator, const char* lastSeparator = nullptr)
{
    std::string text;
    for (int i = 0; i < numKeyboardModels; ++i)
    {
        if (i > 0)
            text += (i == numKeyboardModels - 1 && lastSeparator != nullptr) ? lastSeparator : separator;
        text += std::to_string (keyboardModels[(std::size_t) i].number);
    }
    return text;
}

constexpr bool isKeyboardModelProduct (int productId) { return keyboardModelIndexOfProduct (productId) >= 0; }

// Contained in the port name of every unit of the line that waits in firmware upgrade mode.
inline constexpr const char* upgradePortWord = "Zelvor firmware upgrade";

// The maker's generic port names (a wildcard, matched ignoring case), which the upgrader's
// test mode takes for units.
inline constexpr const char* makerPortPattern = "ZELVOR*Midi*";
