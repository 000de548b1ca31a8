#pragma once

#include "MappingSchema.h"
#include <array>

class DeviceImage;

// One host mode's 35 controls, as a "map" tree. A thin handle: copies share the same
// tree, and it converts to the juce::ValueTree it refers to (which JUCE 7 no longer
// lets us derive from).
class ModeMap final
{
public:
    // A mode's factory map; the image gets the factory bytes as resetToDefaults gives them.
    ModeMap (int modeIndex, DeviceImage& image);

    // Wraps an existing tree without copying its data.
    static ModeMap wrapping (const juce::ValueTree& tree);

    void initControls();

    // Restores the factory image (except in Pro Tools) and derives every control from it.
    void resetToDefaults (DeviceImage& image);

    static constexpr int numControls() { return ::numControls; }

    juce::ValueTree getControl (int position) const;
    juce::ValueTree getControlById (int controlId) const;
    int getModeIndex() const;

    // Buttons, pedals and wheels, jog wheels, faders, piano: each list sorted by id.
    std::array<juce::Array<juce::ValueTree>, 5> controlsByKind() const;

    // The tree itself, shared.
    juce::ValueTree& getTree() noexcept { return tree; }
    const juce::ValueTree& getTree() const noexcept { return tree; }
    operator const juce::ValueTree&() const noexcept { return tree; }

    bool isValid() const noexcept { return tree.isValid(); }
    const juce::var& operator[] (const juce::Identifier& name) const { return tree[name]; }
    bool hasProperty (const juce::Identifier& name) const { return tree.hasProperty (name); }
    void setProperty (const juce::Identifier& name, const juce::var& value) { tree.setProperty (name, value, nullptr); }

private:
    struct WrapTag
    {
    };
    ModeMap (const juce::ValueTree& t, WrapTag) : tree (t) {}

    juce::ValueTree tree;
};
