#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>
#include <string>
#include <vector>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
bool isValidUtf8 (const char* bytes, std::size_t size);

// "a NUL byte at line L, column C" for the first NUL in the text (columns count characters),
// or empty when there is none. Text read as a C string would end there and hide the rest.
std::string nulByteAt (const char* bytes, std::size_t size);

// Appends "\\uXXXX" (four lower-case hex digits, more for a code point beyond them): the
// escape JSON and our printable text share.
void appendUnicodeEscape (std::string& out, unsigned int codePoint);

// Appends a code point as UTF-8.
void appendUtf8 (std::string& out, unsigned int codePoint);

// argv[1..] as strings; false, with nothing taken, when one is not valid UTF-8: JUCE would
// read such bytes as other characters (and its paths made of them may never end normalising).
bool argumentsFromUtf8 (int argc, const char* const* argv, juce::StringArray& args);

// The same for arguments without the program's name (Platform::programArguments).
bool argumentsFromUtf8 (const std::vector<std::string>& arguments, juce::StringArray& args);
