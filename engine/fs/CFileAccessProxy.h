#pragma once
// File access points: each can say whether a relative path exists at its place, load it into a
// FileBuffer and list a folder. CFileAccessPoints (CFileAccessPoints.h) keeps the search list.

#include "engine/WChar.h"
#include "engine/fs/CFileManager.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>

namespace ob::fs
{

enum FileAccessPointKind : int32_t
{
    kFapUnspecified = 0,      // no base folder: the path is used as it is
    kFapWorkingDir = 1,       // "./"
    kFapGamePackManager = 2,  // the loaded game packs
    kFapAppDataDir = 3,       // the configuration's user folder
    kFapCommonAppDataDir = 4, // the configuration's shared data folder
    kFapApk = 6,              // application package of another platform (package number 0)
    kFapMainObb = 7,          // its main expansion file (1)
    kFapPatchObb = 8,         // its patch expansion file (2)
};

class CFileAccessProxy
{
public:
    explicit CFileAccessProxy(int32_t kind) : m_Kind(kind) {}
    virtual ~CFileAccessProxy() = default;
    CFileAccessProxy(const CFileAccessProxy&) = delete;
    CFileAccessProxy& operator=(const CFileAccessProxy&) = delete;

    virtual bool Exists(const CPath& path) = 0;
    // Fills buffer; release it with CFileAccessPoints::ReleaseBuffer.
    virtual bool Load(const CPath& path, FileBuffer& buffer) = 0;
    // Files only, never folders.
    virtual FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) = 0;

    // The front callers use for the listing slot.
    FileEntryList EnumerateFiles(const CPath& folder, WStringView mask, bool recursive)
    {
        return Enumerate(folder, mask, recursive);
    }

    int32_t m_Kind;
};

// A folder on disk through the file manager; paths are joined to the base folder.
class CFapFileManager : public CFileAccessProxy
{
public:
    CFapFileManager(int32_t kind, CPath baseFolder)
        : CFileAccessProxy(kind), m_BaseFolder(std::move(baseFolder))
    {
    }

    bool Exists(const CPath& path) override;
    // A mapping (kind 2).
    bool Load(const CPath& path, FileBuffer& buffer) override;
    // The listed paths include the base folder.
    FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) override;

    CPath m_BaseFolder;
};

class CFapUnspecified : public CFapFileManager
{
public:
    CFapUnspecified() : CFapFileManager(kFapUnspecified, CPath()) {}
};

class CFapWorkingDir : public CFapFileManager
{
public:
    CFapWorkingDir() : CFapFileManager(kFapWorkingDir, CPath(u"./")) {}
};

class CFapAppDataDir : public CFapFileManager
{
public:
    explicit CFapAppDataDir(CPath userFolder) : CFapFileManager(kFapAppDataDir, std::move(userFolder)) {}
};

class CFapCommonAppDataDir : public CFapFileManager
{
public:
    explicit CFapCommonAppDataDir(CPath sharedFolder)
        : CFapFileManager(kFapCommonAppDataDir, std::move(sharedFolder))
    {
    }
};

// What the game-pack point forwards to: the game-pack manager, which registers itself when it
// exists. Load lends data from inside a pack (kind 3: releasing it frees nothing).
class IGamePackAccess
{
public:
    virtual ~IGamePackAccess() = default;
    virtual bool Exists(const CPath& path) = 0;
    virtual bool Load(const CPath& path, FileBuffer& buffer) = 0;
    virtual FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) = 0;
};

// Answers false and lists nothing while no game-pack manager is registered.
class CFapGamePackManager : public CFileAccessProxy
{
public:
    using Source = IGamePackAccess* (*)();
    // The function that gives the game-pack manager (creating it on first use); null for none.
    static void SetSource(Source source);

    CFapGamePackManager() : CFileAccessProxy(kFapGamePackManager) {}
    bool Exists(const CPath& path) override;
    bool Load(const CPath& path, FileBuffer& buffer) override;
    FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) override;
};

// The package points of another platform: the file manager's package slots, which answer false and
// list nothing here.
class CFapAndroid : public CFileAccessProxy
{
public:
    CFapAndroid(int32_t kind, int package) : CFileAccessProxy(kind), m_Package(package) {}
    bool Exists(const CPath& path) override;
    bool Load(const CPath& path, FileBuffer& buffer) override;
    FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive) override;

    int m_Package;
};

class CFapApk : public CFapAndroid
{
public:
    CFapApk() : CFapAndroid(kFapApk, 0) {}
};

class CFapMainObb : public CFapAndroid
{
public:
    CFapMainObb() : CFapAndroid(kFapMainObb, 1) {}
};

class CFapPatchObb : public CFapAndroid
{
public:
    CFapPatchObb() : CFapAndroid(kFapPatchObb, 2) {}
};

} // namespace ob::fs
