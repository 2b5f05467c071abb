/*
 * Checks the pack writer from both ends: a temporary folder is packed and read back with the
 * engine's own Parse, and lists with bad names go straight to BuildGamePack.
 */
#include "tools/gamepack/GamePackWriter.h"

#include "engine/TextConv.h"
#include "engine/fs/GamePackFormat.h"
#include "os/file.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(GamePackWriter, PacksAFolderSortedAndLowered)
{
    testing_support::TempDir dir;
    // By raw name "Gui/Main.pkg" sorts before "gui/a.png"; lowered, the order turns round, so the
    // expected list depends on sorting after the lowering.
    dir.Write("in/Gui/Main.pkg", "pkg");
    dir.Write("in/gui/a.png", "png");
    dir.Write("in/.hidden", "no");
    dir.Write("in/B.txt", "");
    std::string error;
    // Nothing has made the "out" folder yet, so PackFolder must create it.
    ASSERT_TRUE(ob::tools::PackFolder(dir / "in", dir / "out/game.pack", error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(dir / "out/game.pack", bytes));
    ob::fs::gamepack::HeaderValues header;
    std::vector<ob::fs::gamepack::Entry> entries;
    ASSERT_TRUE(ob::fs::gamepack::Parse(bytes.data(), bytes.size(), header, &entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(ob::WideToUtf8(e.m_Name));
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "gui/a.png", "gui/main.pkg"}));
    // m_Offset counts from the start of the pack, not from the start of its data.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(bytes.data()) + entries[2].m_Offset, entries[2].m_Size),
        "pkg");
    EXPECT_EQ(entries[0].m_Size, 0u);
}

TEST(GamePackWriter, RefusesNamesThePackCannotHold)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(ob::tools::BuildGamePack({{"A.txt", {}}, {"a.txt", {}}}, out, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_FALSE(ob::tools::BuildGamePack({{"/abs.txt", {}}}, out, error));
    EXPECT_FALSE(ob::tools::BuildGamePack({{"", {}}}, out, error));
    // The pair pins the limit: 112 characters are refused, 111 still fit.
    EXPECT_FALSE(ob::tools::BuildGamePack({{std::string(112, 'n'), {}}}, out, error));
    EXPECT_TRUE(ob::tools::BuildGamePack({{std::string(111, 'n'), {}}}, out, error)) << error;
    testing_support::TempDir dir;
    EXPECT_FALSE(ob::tools::PackFolder(dir / "missing", dir / "x.pack", error));
}

} // namespace
