/*
 * Maps host mode numbers to the image's ten tables and resets the image to its startup contents:
 * the factory header and pedal records, with zeroed mode tables.
 */
#include "DeviceImage.h"
#include "FactoryDefaults.h"

int DeviceImage::tableIndexOf (int modeIndex)
{
    // Table slots: modes 0..4 own slots 0..4, Pro Tools (5) shares slot 0, modes 6..10 own slots 5..9.
    jassert (juce::isPositiveAndBelow (modeIndex, 11));
    modeIndex = juce::jlimit (0, 10, modeIndex);
    if (modeIndex == 5)
        return 0;
    return modeIndex < 5 ? modeIndex : modeIndex - 1;
}

ModeTable& DeviceImage::modeTable (int modeIndex) { return tables[(size_t) tableIndexOf (modeIndex)]; }

const ModeTable& DeviceImage::modeTable (int modeIndex) const { return tables[(size_t) tableIndexOf (modeIndex)]; }

void DeviceImage::restoreStartupState()
{
    keyboardHeader.fill (0);
    // The factory header has five bytes and the image's eight, so the fill above leaves bytes 5 to
    // 7 zero.
    std::copy (FactoryDefaults::keyboardHeader.begin(), FactoryDefaults::keyboardHeader.end(), keyboardHeader.begin());
    pedalRecords = FactoryDefaults::pedalRecords;
    for (auto& table : tables)
        for (auto& record : table)
            record.fill (0);
}
