// Loading a level bindump against reading its file: CLevelLoader::LoadLevel of a 20-scene,
// 10,000-object bindump on disk (the read and the validation pass that makes reading in place safe)
// against one plain read(2) of the same file, in turn (bench/Interleaved.h). Warm (the file is read
// once before anything is timed). The validation walks every record once, so it should cost little beside the read:
// the target ratio is at most 1.3.

#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "qe/CLevelLoader.h"
#include "qe/LevelData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kScenes = 20;
constexpr int kObjectsPerScene = 500;

namespace lw = qe::level_write;
using namespace qe::level_layout;

std::vector<uint8_t> MakeBlock()
{
    std::vector<uint8_t> out;
    lw::U32(out, kMagic);
    lw::U32(out, 0);
    lw::String(out, "bench");
    lw::PackageList(out, "");
    const size_t levelCounts = out.size();
    lw::U32(out, kScenes);
    lw::U32(out, 0);
    const size_t scenesStart = out.size();
    for (int s = 0; s < kScenes; ++s)
    {
        const size_t scene = out.size();
        lw::String(out, "scene_" + std::to_string(s));
        lw::PackageList(out, "");
        lw::Guid(out, static_cast<uint64_t>(s + 1));
        lw::U32(out, s == 0 ? 1 : 0);
        for (int i = 0; i < 6; ++i)
            lw::I32(out, 0);
        lw::U32(out, kObjectsPerScene);
        lw::U32(out, 0);
        for (int o = 0; o < kObjectsPerScene; ++o)
        {
            lw::String(out, "object_" + std::to_string(o));
            lw::String(out, "");
            lw::U32(out, 0);
            lw::Guid(out, static_cast<uint64_t>(s * kObjectsPerScene + o + 100));
            lw::U32(out, 8);
            lw::U32(out, 3);
            lw::U32(out, 1);
            lw::String(out, "hint");
            lw::String(out, "value");
            lw::Label(out, "label");
            lw::String(out, "image_" + std::to_string(o));
            lw::Color(out, {255, 255, 255, 255});
            lw::Vec(out, {10, 20});
            lw::Vec(out, {30, 40});
            lw::F32(out, 0);
            lw::U32(out, 0);
            lw::U32(out, 0);
        }
        lw::PatchU32(out.data() + scene + kSceneSize, static_cast<uint32_t>(out.size() - scene));
    }
    lw::PatchU32(out.data() + levelCounts + 4, static_cast<uint32_t>(out.size() - scenesStart));
    lw::PatchU32(out.data() + kContainerScriptOffset, static_cast<uint32_t>(out.size()));
    lw::U32(out, 0x02435351);
    return out;
}

// Both sides answer a digest of the level's bytes, so the loaded block must equal the file.
uint64_t LoadLevel(const std::string& folder)
{
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(folder));
    if (!loader.LoadLevel(ob::ShortString("bench")))
        return 0;
    return bench::WordDigest(loader.Data(), loader.Size());
}

uint64_t PlainRead(const std::string& path, std::vector<uint8_t>& buffer)
{
    os::File file;
    if (!file.Open(path, os::OpenMode::Read))
        return 0;
    buffer.resize(static_cast<size_t>(file.Size()));
    const int64_t got = file.Read(buffer.data(), buffer.size());
    return got == static_cast<int64_t>(buffer.size()) ? bench::WordDigest(buffer.data(), buffer.size()) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons comparisons(argc, argv);
    const bench::TempFolder folder("level_load_bench");
    const std::string path = folder / "level_bench.xml";
    const std::vector<uint8_t> block = MakeBlock();
    if (!os::WriteWholeFile(path, block.data(), block.size()))
    {
        std::fprintf(stderr, "cannot write the level\n");
        return 1;
    }
    // Warm: the file is in the page cache and the file access points exist before anything is timed.
    if (LoadLevel(folder.Path().string()) == 0)
    {
        std::fprintf(stderr, "the level does not load\n");
        return 1;
    }
    std::vector<uint8_t> buffer;
    bench::Goal goal;
    goal.wall = 1.3;
    comparisons.Compare("LoadLevel of a 20-scene, 10,000-object bindump vs read(2) of its file",
                        {"CLevelLoader::LoadLevel", [&] { return LoadLevel(folder.Path().string()); }},
                        {"read(2)", [&] { return PlainRead(path, buffer); }}, goal);
    return comparisons.ExitCode();
}
