/*
 * Checks how the XML files below a properties folder are reduced to one checksum and compared with
 * a stored copy. CXmlDescriptionFiles lists the files folder by folder; the checksum is the MD5,
 * in hex, of one little-endian CRC32 per hashed file, in listing order, followed by a two-byte
 * trailer. The helpers at the top rebuild that sequence, so the tests compare two computations and
 * not a recorded digest. Further tests cover how the stored text is read and matched, and run the
 * program that writes it.
 */
#include "Game/Data/ResourcesChecksum.h"

#include "engine/TextConv.h"
#include "engine/fs/Crc.h"
#include "netlib/Digests.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using Files = std::vector<std::pair<std::string, std::string>>;

// The fixture tree: names chosen so that the byte order ("B" < "PlayerLevels" < "_c" < "a") and
// the listing order ("a" < "B" < "d" < "e.xml" < "PlayerLevels" < "_c") differ.
const Files kTree = {
    {"properties/top.xml", "<top/>"},
    {"properties/sub/x.xml", "<not_hashed/>"},
    {"properties/common/a.xml", "<a/>"},
    {"properties/common/B.xml", "<b/>"},
    {"properties/common/_c.xml", "<c/>"},
    {"properties/common/PlayerLevels.xml", "<levels/>"},
    {"properties/common/d.xml", ""},
    {"properties/common/e.xml/f.xml", "<f/>"},
    {"properties/common/.hidden.xml", "<hidden/>"},
    {"properties/common/notes.txt", "not xml"},
    {"properties/quests/q.XML", "<q/>"},
};

std::string Md5Hex(const std::string& bytes)
{
    return netlib::ToHexString(netlib::Md5::Calculate(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// The value as four raw bytes, lowest first: 0x01020304 gives 04 03 02 01. The brace list keeps
// zero bytes, at which a C string would end.
std::string Le(uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// Empty content stands for whatever can't be mapped, an empty file as well as a folder with an
// .xml name, and gives FF FF FF FF without a CRC being computed.
std::string CrcOf(const std::string& content)
{
    return Le(content.empty() ? 0xFFFFFFFFu : ob::fs::ComputeCrc32(content.data(), content.size()));
}

std::string Trailer()
{
    return std::string(reinterpret_cast<const char*>(game::kResourcesChecksumTrailer), 2);
}

void WriteTree(const testing_support::TempDir& dir, const Files& files)
{
    for (const auto& [path, content] : files)
        dir.Write(path, content);
}

std::vector<std::string> Listing(const std::string& root)
{
    std::vector<std::string> out;
    game::CXmlDescriptionFiles files(root);
    ob::WString path;
    while (files.Next(path))
        out.push_back(ob::WideToUtf8(path));
    return out;
}

TEST(ResourcesChecksum, ListsInNtfsOrderFolderByFolderAndHashesTheDocumentedSequence)
{
    testing_support::TempDir dir;
    WriteTree(dir, kTree);
    // Names compare upper-cased, so "_c" (0x5F) follows "PlayerLevels" (P is 0x50). The folder
    // e.xml appears as a name in common and again as a folder that is searched. Not listed are
    // .hidden.xml, notes.txt and the file in properties/sub, while q.XML shows that the
    // extension's case doesn't matter.
    EXPECT_EQ(Listing(dir.Path()),
              std::vector<std::string>(
                  {"properties/./top.xml", "properties/common/a.xml", "properties/common/B.xml",
                   "properties/common/d.xml", "properties/common/e.xml", "properties/common/PlayerLevels.xml",
                   "properties/common/_c.xml", "properties/common/e.xml/f.xml", "properties/quests/q.XML"}));
    // The folder e.xml and the empty d.xml do not map: FF FF FF FF each. PlayerLevels is left out.
    const std::string expected =
        Md5Hex(CrcOf("<top/>") + CrcOf("<a/>") + CrcOf("<b/>") + CrcOf("") + CrcOf("") + CrcOf("<c/>") +
               CrcOf("<f/>") + CrcOf("<q/>") + Trailer());
    // Eight CRCs of 4 bytes and the trailer make 34 bytes of MD5 input.
    EXPECT_EQ(game::ComputeResourcesChecksum(dir.Path()), expected);

    // Made in the opposite order (a different directory order on disk), the tree hashes the same.
    testing_support::TempDir reversed;
    WriteTree(reversed, Files(kTree.rbegin(), kTree.rend()));
    EXPECT_EQ(game::ComputeResourcesChecksum(reversed.Path()), expected);
}

TEST(ResourcesChecksum, OnlyHashedFilesChangeIt)
{
    testing_support::TempDir dir;
    WriteTree(dir, kTree);
    const std::string before = game::ComputeResourcesChecksum(dir.Path());
    for (const char* untouched :
         {"properties/common/PlayerLevels.xml", "properties/sub/x.xml", "properties/common/.hidden.xml",
          "properties/common/notes.txt", "properties/other/new.xml"})
    {
        // The edits pile up: none is undone, so the files before it stay edited while the next is
        // checked. new.xml is a new file altogether, in a folder that isn't searched.
        dir.Write(untouched, "<edited/>");
        EXPECT_EQ(game::ComputeResourcesChecksum(dir.Path()), before) << untouched;
    }
    dir.Write("properties/common/B.xml", "<b edited=\"1\"/>");
    EXPECT_NE(game::ComputeResourcesChecksum(dir.Path()), before);
}

TEST(ResourcesChecksum, WithoutXmlItIsTheDigestOfTheTrailerAlone)
{
    testing_support::TempDir dir;
    EXPECT_EQ(game::ComputeResourcesChecksum(dir.Path()), Md5Hex(Trailer()));
}

TEST(ResourcesChecksum, StoredTextMustMatchExactly)
{
    testing_support::TempDir dir;
    testing_support::TempDir shared;
    WriteTree(dir, kTree);
    const std::string good = game::ComputeResourcesChecksum(dir.Path());
    std::string upper = good;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case
    {
        const char* name;
        std::string stored; // written at the relative path unless null-like
        bool written;
        bool pass;
    };
    // Only the first 32 bytes are compared, so text after a full digest is ignored, but 31
    // characters fail, and so does a change of case.
    const Case cases[] = {
        {"exact with a line break", good + "\n", true, true},
        {"exact, then anything", good + "trailing", true, true},
        {"upper case", upper, true, false},
        {"short", good.substr(0, 31), true, false},
        {"empty", "", true, false},
        {"missing", "", false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir / game::kResourcesChecksumFile;
        // Removes the previous case's file; otherwise "missing" would find the text of the case
        // before it.
        std::remove(path.c_str());
        if (c.written)
            dir.Write(game::kResourcesChecksumFile, c.stored);
        std::string text;
        EXPECT_EQ(game::CheckResourcesChecksum(text, dir.Path(), shared.Path()), c.pass) << c.name;
        EXPECT_EQ(text, good) << c.name; // computed even when the stored file is missing
    }

    // The shared data folder is read first, but the file must exist at the relative path too.
    shared.Write(game::kResourcesChecksumFile, good);
    std::string text;
    // The last case above left no file in dir, so the good shared copy isn't enough. Once a file
    // exists there, even one holding "garbage", the shared text is the one compared.
    EXPECT_FALSE(game::CheckResourcesChecksum(text, dir.Path(), shared.Path()));
    dir.Write(game::kResourcesChecksumFile, "garbage");
    EXPECT_TRUE(game::CheckResourcesChecksum(text, dir.Path(), shared.Path()));
    EXPECT_EQ(game::ReadStoredResourcesChecksum(dir.Path(), shared.Path() + "/"), good);
}

TEST(ResourcesChecksum, StoredTextStopsAtThirtyTwoBytesOrAZero)
{
    EXPECT_EQ(game::ParseStoredResourcesChecksum("abc\0def", 7), "abc");
    EXPECT_EQ(game::ParseStoredResourcesChecksum(std::string(40, 'a').data(), 40), std::string(32, 'a'));
    EXPECT_EQ(game::ParseStoredResourcesChecksum(nullptr, 0), "");
}

TEST(ResourcesChecksum, TheWritersOutputPasses)
{
    testing_support::TempDir dir;
    WriteTree(dir, kTree);
    testing_support::ChildProcess child;
    int code = -1;
    ASSERT_TRUE(child.Start(RESOURCES_CRC, {dir.Path()}, dir.Path(), dir / "run.txt"));
    ASSERT_TRUE(child.Wait(60000, code));
    EXPECT_EQ(code, 0) << dir.Read("run.txt");
    std::string text;
    // The program has stored its result in the tree it was given. The shared folder named here was
    // never created, so the text has to come from dir.
    EXPECT_TRUE(game::CheckResourcesChecksum(text, dir.Path(), dir / "no_shared"));
}

TEST(ResourcesChecksum, NamesCompareAsNtfsListsThem)
{
    EXPECT_TRUE(game::NtfsNameLess(u"a.xml", u"B.xml"));
    // Upper-cased, B (0x42) comes before _ (0x5F); lower-cased, b (0x62) would come after it.
    EXPECT_TRUE(game::NtfsNameLess(u"B.xml", u"_c.xml"));
    EXPECT_TRUE(game::NtfsNameLess(u"ab", u"ABC"));
    EXPECT_FALSE(game::NtfsNameLess(u"ABC", u"abc"));
    EXPECT_FALSE(game::NtfsNameLess(u"\u00e9.xml", u"F.xml")); // upper-cased to 0xC9, after F
}

} // namespace
