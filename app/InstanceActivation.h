#pragma once

#include <juce_events/juce_events.h>

// Keeps the program to one running copy per user. The lock and the note a second copy leaves
// for the first (to bring it to the front) live in a folder only the user can write
// ($XDG_RUNTIME_DIR, else a private folder in the user's cache), so no other user can hold
// the lock and stop the program.
class InstanceActivation final : private juce::Timer
{
public:
    // fileToOpen: what this copy was started to open; a later copy passes it to the first.
    // A later copy hands fileToOpen over only when it may (one it cannot open is not).
    explicit InstanceActivation (const juce::File& fileToOpen = {}, bool mayHandOver = true);
    ~InstanceActivation() override;

    // False when another copy runs; that copy has then been asked to come to the front.
    bool isFirstInstance() const noexcept { return first; }

    // For a later copy: whether the first one took its note (and the file to open) within a
    // few seconds; a note not taken by then is withdrawn.
    bool wasHandedOver() const noexcept { return handedOver; }

    // Called on the message thread when a later copy was started, with the file it was
    // started to open (none when it was started without one).
    std::function<void (const juce::File&)> onAnotherInstanceStarted;

    // The file a note taken from a later copy names: none for a note that cannot be read or
    // names no full path.
    static juce::File fileOfNote (const juce::File& note);

private:
    void timerCallback() override;
    bool handOver (const juce::File& fileToOpen) const;

    const juce::File folder;
    int lockFd = -1;
    bool first = false, handedOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceActivation)
};
