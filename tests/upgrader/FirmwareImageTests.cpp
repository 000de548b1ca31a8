/*
 * Checks which byte blocks are turned away as text before they can count as firmware, and what is
 * reported for an image that is described. A table runs through one check: plain text and markup
 * must give an exact refusal message, while control bytes or broken UTF-8 elsewhere let the block
 * pass. Two helpers feed the table, one turning strings into raw bytes and one building the
 * expected message. Two shorter tests cover escaping in the quoted text and the size and checksum
 * line.
 */
#include "upgrader/FirmwareImage.h"
#include <gtest/gtest.h>

using namespace zelvor;

namespace
{
// Takes the length from the string, so NUL bytes inside an image are kept and no terminator is
// added.
juce::MemoryBlock bytesOf (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); }

// The name f.bin is fixed here and must match the one the table loop passes in. UTF-8 is decoded
// explicitly because some beginnings hold letters outside ASCII.
juce::String refusal (const char* beginning)
{
    return juce::String ("f.bin: text, not a firmware image (it begins \"") + juce::String::fromUTF8 (beginning)
           + "\")";
}
} // namespace

// Each image as a person would meet it: a README renamed, a server's error page saved under
// a firmware name, an XML answer; and images with a few text-like bytes that are firmware.
TEST (FirmwareImage, textWebPagesAndXmlAreRefusedAndBinaryImagesPass)
{
    struct Case
    {
        const char* what;
        std::string image;
        // The quoted beginning is at most 32 bytes before the dots: 31 x's and a two-byte letter
        // would make 33, so that letter is dropped whole.
        juce::String expected; // empty: taken
    };
    // The explicit length 5 is needed: the first byte is NUL, and without a length the string
    // would come out empty.
    const std::string binaryTail ("\x00\x01\x02\xFE\xFF", 5);
    const Case cases[] = {
        { "a README", "# Tevrak X Veltro\n\nA desktop editor\tand firmware upgrader.\n",
          refusal ("# Tevrak X Veltro") },
        { "text with CR LF line ends", "line one\r\nline two\r\n", refusal ("line one") },
        { "an error page", "<!DOCTYPE html>\n<html><body>404</body></html>\n", refusal ("<!DOCTYPE html>") },
        { "lower case after blank lines and tabs", "\n\n\t  <!doctype html><title>x</title>",
          refusal ("<!doctype html><title>x</title>") },
        { "an html element in capitals", "  <HTML>\n<BODY>", refusal ("<HTML>") },
        { "mixed case html", "\r\n<Html lang=\"en\">", refusal ("<Html lang=\"en\">") },
        { "an XML document", "<?xml version=\"1.0\"?>\n<error/>", refusal ("<?xml version=\"1.0\"?>") },
        { "a web page followed by binary bytes", "<html>" + binaryTail, refusal ("<html>") },
        { "UTF-8 text behind a byte order mark",
          "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
          "e aus K\xC3\xB6ln\n",
          refusal ("Gr\xC3\xBC\xC3\x9F"
                   "e aus K\xC3\xB6ln") },
        { "a long first line is cut", std::string (100, 'x') + "\n", refusal ("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...") },
        { "a cut never splits a letter", std::string (31, 'x') + "\xC3\xA9\xC3\xA9\n",
          refusal ("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...") },

        { "text with one NUL byte", std::string ("firmware 1.2 for the Tevrak 3X\n") + '\0' + "rest", {} },
        { "text with an escape character", "abc\x1B[2Jdef", {} },
        { "text with DEL",
          "abc\x7F"
          "def",
          {} },
        { "text with a C1 control",
          "abc\xC2\x85"
          "def",
          {} },
        { "bytes that are no UTF-8",
          "abc\xFF\xFE"
          "def",
          {} },
        { "a binary image", binaryTail + "Tevrak" + binaryTail, {} },
        { "a '<' that opens no page", "  <hello>" + binaryTail, {} },
        { "empty: its size is refused elsewhere", "", {} },
    };
    for (const auto& c : cases)
    {
        // A passing result has an empty message, so an image wrongly taken fails the comparison
        // below too.
        const auto result = FirmwareImage::checkNotText ("f.bin", bytesOf (c.image));
        if (c.expected.isEmpty())
            EXPECT_TRUE (result.wasOk()) << c.what << ": " << result.getErrorMessage();
        else
            EXPECT_EQ (result.getErrorMessage(), c.expected) << c.what;
    }
}

// The bytes E2 80 AE encode U+202E. The literal is split after them because the hex escape would
// otherwise swallow the letters "def".
TEST (FirmwareImage, theQuotedBeginningIsShownPrintable)
{
    // A bidirectional override in the first line would reorder the message on a terminal.
    const auto result = FirmwareImage::checkNotText ("f.bin", bytesOf ("abc\xE2\x80\xAE"
                                                                       "def\n"));
    EXPECT_EQ (result.getErrorMessage(), "f.bin: text, not a firmware image (it begins \"abc\\u202edef\")");
}

TEST (FirmwareImage, factsNameTheSizeAndTheCrc)
{
    // zlib.crc32(b"123456789") is CBF43926.
    const auto facts = FirmwareImage::factsOf ("tevrak_3x_fw.bin", bytesOf ("123456789"));
    // Nine bytes, not ten: a counted terminator would change both the size and the CRC.
    EXPECT_EQ (facts.describe(), "tevrak_3x_fw.bin (9 bytes, CRC-32 CBF43926)");
}
