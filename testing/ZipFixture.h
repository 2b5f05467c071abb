#pragma once
// Writes zip archives for tests with minizip's writer (header-only; the test program links minizip).

#include <zip.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace testing_support
{

struct ZipEntry
{
    std::string name;
    std::string data;
    unsigned mode = 0;   // Unix permission bits stored in the external attributes; 0: none (DOS host)
    bool stored = false; // no compression, so the data stands in the archive as it is
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries)
    {
        zip_fileinfo info{};
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        info.external_fa =
            entry.mode ? (static_cast<uLong>((folder ? 0040000u : 0100000u) | entry.mode) << 16) : 0;
        const uLong madeBy = entry.mode ? (3u << 8) | 20u : 20u;
        ok =
            ok &&
            zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : Z_DEFAULT_COMPRESSION,
                                    0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0,
                                    0) == ZIP_OK &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
            zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace testing_support
