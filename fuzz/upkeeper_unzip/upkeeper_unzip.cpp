// Upkeeper's package unpacking: whatever an archive names, nothing is written outside the target
// folder (no file beside it, no link leading out of it).

#include "Upkeeper/UpkeeperCommonFunk.h"
#include "fuzz/FuzzCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// One private folder per process below the temporary folder, emptied for every input.
const fs::path& WorkFolder()
{
    static const fs::path folder = []
    {
        std::string pattern = (fs::temp_directory_path() / "upkeeper-unzip-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& work = WorkFolder();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(work, error))
        fs::remove_all(entry.path(), error);
    const fs::path archive = work / "package.zip";
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const fs::path target = work / "target";
    fs::create_directories(target);
    UnzipTo(archive.string(), target.string());
    for (const auto& entry : fs::directory_iterator(work, error))
    {
        const std::string name = entry.path().filename().string();
        if (name != "package.zip" && name != "target")
        {
            std::fprintf(stderr, "written outside the target: %s\n", name.c_str());
            std::abort();
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(target, error))
        FUZZ_CHECK(!entry.is_symlink());
    return 0;
}
