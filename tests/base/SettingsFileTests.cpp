/*
 * Checks SettingsFile against JUCE's PropertiesFile in both directions, then against damaged or
 * oversized input, and lastly the way a bad file is moved aside. Reading fills a StringPairArray
 * and reports through a juce::Result, so the tests look at both: a failure must also leave the
 * array empty. compressedFile builds binary files by hand, which allows counts and strings that
 * PropertiesFile itself would not write.
 */
#include "base/SettingsFile.h"
#include "ScratchFolder.h"
#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>
#include <sys/stat.h>

namespace
{
// A compressed binary properties file as JUCE lays it out: "CPRP", then a zlib stream of a
// count and zero-ended strings.
juce::MemoryBlock compressedFile (const std::function<void (juce::OutputStream&)>& content)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    // The tag stays outside the compressed stream, so a reader can recognise the format before
    // inflating.
    out.write ("CPRP", 4);
    {
        // The compressor writes the end of its zlib stream when destroyed, so this scope has to
        // close before the block is flushed and returned.
        juce::GZIPCompressorOutputStream zipped (out, 9);
        content (zipped);
    }
    // The block grows ahead of what is written; flushing trims it to the real length, without
    // which stray bytes would follow the stream.
    out.flush();
    return bytes;
}
} // namespace

TEST (SettingsFile, readsWhatJucesPropertiesFileWritesInEachFormat)
{
    ScratchFolder scratch ("veltro-settings");
    const std::pair<const char*, juce::PropertiesFile::StorageFormat> formats[] = {
        { "xml", juce::PropertiesFile::storeAsXML },
        { "binary", juce::PropertiesFile::storeAsBinary },
        { "compressed", juce::PropertiesFile::storeAsCompressedBinary },
    };
    for (const auto& [name, format] : formats)
    {
        const auto file = scratch.folder.getChildFile (name);
        {
            // PropertiesFile saves unsaved values in its destructor, so it must be gone before the
            // file is read below.
            juce::PropertiesFile::Options options;
            options.storageFormat = format;
            juce::PropertiesFile properties (file, options);
            properties.setValue ("firmwareServerBaseUrl", "https://example.test/fw/");
            juce::XmlElement modes ("modes");
            modes.createNewChildElement ("map")->setAttribute ("mode", "Cubase");
            // The element is stored as XML text inside a value, so in the XML format it also tests
            // markup nested in markup.
            properties.setValue ("modes", &modes);
        }
        juce::StringPairArray values;
        const auto read = SettingsFile::read (file, {}, values);
        ASSERT_TRUE (read.wasOk()) << name << ": " << read.getErrorMessage();
        EXPECT_EQ (values["firmwareServerBaseUrl"], "https://example.test/fw/") << name;
        EXPECT_TRUE (juce::parseXML (values["modes"])->getChildByName ("map") != nullptr) << name;
    }

    // And what it writes, JUCE reads.
    juce::StringPairArray written;
    written.set ("modes", "<modes current=\"Cubase\"/>");
    written.set ("session", "1");
    const auto file = scratch.folder.getChildFile ("ours");
    ASSERT_TRUE (SettingsFile::writeCompressed (file, written).wasOk());
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    juce::PropertiesFile properties (file, options);
    EXPECT_EQ (properties.getValue ("session"), "1");
    EXPECT_EQ (properties.getXmlValue ("modes")->getStringAttribute ("current"), "Cubase");
    // Masking with 0777 drops the file type bits and leaves the permissions.
    EXPECT_EQ (modeOf (file) & 0777, 0600) << "the session is the user's own";
}

TEST (SettingsFile, refusesHostileFilesQuicklyAndWithoutHarm)
{
    ScratchFolder scratch ("veltro-settings");
    auto make = [&scratch] (const char* name, const juce::MemoryBlock& bytes) {
        const auto f = scratch.folder.getChildFile (name);
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    };
    auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

    const auto fifo = scratch.folder.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    juce::MemoryOutputStream deep;
    // Nothing closes the 300,000 tags, about 900,000 bytes. A reader that recursed once per level
    // could run out of stack.
    deep << "<PROPERTIES><VALUE name=\"modes\">" << juce::String::repeatedString ("<a>", 300000);
    // A few megabytes of zeros packed into a few kilobytes: a value past the content cap.
    const auto bomb = compressedFile ([] (juce::OutputStream& out) {
        out.writeInt (1);
        out.writeString ("modes");
        juce::HeapBlock<char> zeros (1 << 20, true);
        // Eight blocks of 1 MiB make 8,388,608 bytes once inflated, so the small size on disk says
        // nothing about the work of reading it.
        for (int i = 0; i < 8; ++i)
            out.write (zeros, 1 << 20);
    });
    auto cut = compressedFile ([] (juce::OutputStream& out) {
        out.writeInt (2);
        out.writeString ("modes");
        out.writeString ("<modes/>");
    });
    // The content announces two pairs and holds one, and losing six bytes also cuts into the end
    // of the zlib stream, which closes with a four-byte checksum.
    cut.setSize (cut.getSize() - 6);
    // No string follows the count, so a reader must not trust it to size anything or loop on it
    // past the end of the data.
    const auto manyValues = compressedFile ([] (juce::OutputStream& out) { out.writeInt (1000000); });
    const auto notUtf8 = compressedFile ([] (juce::OutputStream& out) {
        out.writeInt (1);
        // The length is given because the literal contains zeros: the key is k and 0xFF, a byte
        // UTF-8 never uses, and the value is v.
        out.write ("k\xff\0v\0", 5);
    });

    struct Case
    {
        const char* what;
        juce::File file;
    };
    const Case cases[] = {
        { "missing", scratch.folder.getChildFile ("missing") },
        { "a folder", scratch.folder },
        { "a FIFO with no writer", fifo },
        { "an endless device", juce::File ("/dev/zero") },
        { "over the file cap", make ("large", juce::MemoryBlock (70 * 1024, true)) },
        { "XML 300,000 deep", make ("deep", deep.getMemoryBlock()) },
        { "a compressed bomb", make ("bomb", bomb) },
        { "a compressed file cut short", make ("cut", cut) },
        { "a count past every limit", make ("count", manyValues) },
        { "a key that is not UTF-8", make ("utf8", notUtf8) },
        { "not a properties file", make ("junk", text ("<html>hello</html>")) },
        { "a DTD", make ("dtd", text ("<!DOCTYPE x [<!ENTITY a \"b\">]><PROPERTIES/>")) },
    };
    for (const auto& c : cases)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        juce::StringPairArray values;
        // An entry from before the call must not survive a failed read and pass for a setting.
        values.set ("left", "over");
        EXPECT_TRUE (SettingsFile::read (c.file, {}, values).failed()) << c.what;
        EXPECT_EQ (values.size(), 0) << c.what;
        // The two seconds catch slow refusals; a read that blocked on the FIFO would hang the test
        // instead.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << c.what;
    }
}

TEST (SettingsFile, aBadFileIsKeptAsideUnderANewNameNeverDeleted)
{
    ScratchFolder scratch ("veltro-settings");
    const auto file = scratch.folder.getChildFile ("Tevx.conf");
    file.replaceWithText ("junk");
    // The returned file is the new place of the content, moved rather than copied, since the old
    // name must no longer exist.
    const auto aside = SettingsFile::setAside (file, "not a properties file");
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (aside.getFileName().startsWith ("Tevx.conf.bad-")) << aside.getFullPathName();
    EXPECT_EQ (aside.loadFileAsString(), "junk");

    file.replaceWithText ("junk again");
    // Comes straight after the first call, when a name taken from a coarse clock alone could
    // repeat. The new name must differ and the first copy must keep its content.
    const auto second = SettingsFile::setAside (file, "not a properties file");
    EXPECT_NE (second, aside);
    EXPECT_EQ (second.loadFileAsString(), "junk again");
    EXPECT_EQ (aside.loadFileAsString(), "junk");
}
