// Game pack look-ups against a plain ordered map: CGamePack::FindEntry over a mapped pack of
// 20,000 entries (names normalised once per look-up, binary search over the sorted entry table)
// against std::map<std::u16string, ...>::find with keys that are already lower case. The pack pays
// for lowering its key and for its plain vector search, so the target ratio is at most 1.5. Prints
// the ratio of the two sides' look-up passes, run in turn, and checks that both found the same.

#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/fs/CGamePack.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "tools/gamepack/GamePackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{

constexpr size_t kEntries = 20000;

std::string Name(size_t i)
{
    return "content/level_" + std::to_string(i % 97) + "/Image_" + std::to_string(i) + ".png";
}

// Builds the pack into the run's folder; throws when it cannot.
void BuildPack(const std::string& file)
{
    std::vector<ob::tools::GamePackFile> files;
    for (size_t i = 0; i < kEntries; ++i)
        files.push_back({Name(i), {static_cast<uint8_t>(i)}});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ob::tools::BuildGamePack(files, bytes, error) ||
        !os::WriteWholeFile(file, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot build the pack: " + error);
}

std::vector<std::u16string> Keys(bool lower)
{
    std::vector<std::u16string> keys;
    for (size_t i = 0; i < kEntries; i += 7)
    {
        std::string name = Name(i);
        if (lower)
            for (char& c : name)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        keys.push_back(ob::Utf8ToWide(name));
    }
    return keys;
}

// The digest of a look-up pass: how many were found and the lengths of what was found.
void Compare(bench::Comparisons& runs, const std::string& path)
{
    ob::fs::CGamePack pack;
    if (!pack.Open(ob::fs::CPath::FromUtf8(path)) || !pack.EnsureMapped())
    {
        runs.Fail("the pack does not open");
        return;
    }
    std::map<std::u16string, uint32_t> map; // name -> data size
    for (size_t i = 0; i < kEntries; ++i)
    {
        std::string name = Name(i);
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        map[ob::Utf8ToWide(name)] = 1;
    }
    const auto keys = Keys(false);
    const auto lowerKeys = Keys(true);
    bench::Side ours{"CGamePack::FindEntry", [&]
                     {
                         uint64_t digest = 0;
                         for (const auto& key : keys)
                             if (const auto* entry = pack.FindEntry(key))
                                 digest += (uint64_t(1) << 32) + entry->m_Name.size() + entry->m_Size;
                         return digest;
                     }};
    bench::Side baseline{"std::map<std::u16string>::find, keys already lower case", [&]
                         {
                             uint64_t digest = 0;
                             for (const auto& key : lowerKeys)
                             {
                                 const auto it = map.find(key);
                                 if (it != map.end())
                                     digest += (uint64_t(1) << 32) + it->first.size() + it->second;
                             }
                             return digest;
                         }};
    runs.Compare("game pack look-ups, 20,000 entries", ours, baseline, {.wall = 1.5, .cpu = 1.5});
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    bench::TempFolder folder("gamepack_lookup_bench");
    try
    {
        const std::string path = folder / "bench.pack";
        BuildPack(path);
        Compare(runs, path);
    }
    catch (const std::exception& e)
    {
        runs.Fail(e.what());
    }
    return runs.ExitCode();
}
