#pragma once
// The data of one asset as a package hands it to a factory: up to two file buffer records. Package
// buffers are borrowed (kind 3): they point into the package data and are never freed.

#include "engine/fs/FileBuffer.h"

#include <cstdint>

namespace ob::res
{

struct CAssetData
{
    uint32_t m_Count = 0; // buffers in use, 0 to 2
    ob::fs::FileBuffer m_Buffers[2] = {};

    // Frees the block; with releaseBuffers, first releases each used buffer by its kind as the file
    // access points do (1 delete, 2 unmap, 4 array delete, 5 platform release, 0 and 3 nothing).
    void Destroy(bool releaseBuffers);
};

} // namespace ob::res
