#include "MonitorMessages.h"
#include "model/FunctionLabels.h"

namespace MonitorMessages
{
namespace
{
juce::String nameIn (int typeCode, int number)
{
    return juce::String (juce::CharPointer_UTF8 (FunctionLabels::valueNameTable (typeCode)[number & 0x7F])).trim();
}
} // namespace

Meaning describe (const Wire::Bytes& message)
{
    Meaning meaning;
    if (message.empty())
        return (meaning.kind = "other"), meaning;
    const int status = message[0];
    if (status == 0xF0)
        return (meaning.kind = "sysex"), meaning;
    if (status < 0x80 || status >= 0xF0)
        return (meaning.kind = "other"), meaning;

    meaning.channel = (status & 0x0F) + 1;
    const int data1 = message.size() > 1 ? message[1] : -1, data2 = message.size() > 2 ? message[2] : -1;
    switch (status & 0xF0)
    {
        case 0x90:
        case 0x80:
            // A note-on with velocity 0 is how many units end a note.
            meaning.kind = (status & 0xF0) == 0x90 && data2 != 0 ? "note-on" : "note-off";
            meaning.number = data1;
            meaning.value = data2;
            meaning.label = nameIn (noteType, data1);
            break;
        case 0xB0:
            meaning.kind = "cc";
            meaning.number = data1;
            meaning.value = data2;
            meaning.label = nameIn (ccType, data1);
            break;
        case 0xC0:
            meaning.kind = "program";
            meaning.number = data1;
            break;
        case 0xE0:
            meaning.kind = "pitch-bend";
            meaning.value = data1 >= 0 && data2 >= 0 ? data1 | (data2 << 7) : -1;
            break;
        default: meaning.kind = "other"; break;
    }
    return meaning;
}

juce::String text (const Meaning& meaning, const Wire::Bytes& message)
{
    juce::String line (meaning.kind.paddedRight (' ', 11));
    if (meaning.channel > 0)
        line << "ch " << juce::String (meaning.channel).paddedRight (' ', 3);
    if (meaning.kind == "sysex")
        line << (int) message.size() << " bytes";
    // Program change and channel pressure carry one data byte, the others two.
    const size_t needed = (message[0] & 0xE0) == 0xC0 ? 2 : 3;
    if (meaning.channel > 0 && message.size() < needed)
        return (line << (message.size() == 1 ? juce::String (" a status byte alone")
                                             : " cut short: " + juce::String ((int) message.size()) + " of "
                                                   + juce::String ((int) needed) + " bytes"));
    if (meaning.number >= 0)
        line << " " << meaning.number << (meaning.label.isNotEmpty() ? " " + meaning.label : juce::String());
    if (meaning.kind == "note-on" || meaning.kind == "note-off")
        line << "  velocity " << meaning.value;
    else if (meaning.kind == "cc" || meaning.kind == "pitch-bend")
        line << (meaning.kind == "cc" ? "  value " : " ") << meaning.value;
    return line.trimEnd();
}

ControlMatch::Senders controlsSending (const Wire::Bytes& message, int modeIndex, const DeviceImage& image)
{
    return ControlMatch::controlsSending (message, modeIndex, image);
}
} // namespace MonitorMessages
