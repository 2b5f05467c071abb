// File, process and archive operations of UpkeeperCommonFunk.h.
#include "Upkeeper/UpkeeperCommonFunk.h"

#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "os/process.h"

#include <unzip.h>

#include <algorithm>

namespace
{

// Programs keep the ".exe" ending of the platform the packages are made for; like its file search,
// the ending matches in any letter case.
bool HasExeEnding(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ending == ".exe";
}

void ListExeFilesIn(const std::string& folder, std::vector<std::u16string>& out)
{
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(folder, entries))
        return;
    for (const os::FolderEntry& entry : entries)
    {
        const std::string path = os::JoinPaths(folder, entry.name);
        if (entry.isFolder)
        {
            // Only folders that match the pattern themselves are searched; links are not followed.
            if (!entry.isLink && HasExeEnding(entry.name))
                ListExeFilesIn(path, out);
            continue;
        }
        const bool executable = !entry.isLink && os::IsFile(path) && (os::GetMode(path) & 0111) != 0;
        if (HasExeEnding(entry.name) || executable)
            out.push_back(ToWide(entry.name));
    }
}

std::string TargetPath(const std::string& target, const std::string& name)
{
    return target.empty() ? name : os::JoinPaths(target, name);
}

void MoveTreeIn(const std::string& source, const std::string& target)
{
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(source, entries))
        return;
    for (const os::FolderEntry& entry : entries)
    {
        const std::string from = os::JoinPaths(source, entry.name);
        if (entry.isFolder && !entry.isLink)
        {
            const std::string newTarget = TargetPath(target, entry.name);
            os::CreateFolders(newTarget);
            MoveTreeIn(from, newTarget);
        }
        else
        {
            os::MoveReplacing(from, TargetPath(target, entry.name));
        }
    }
}

// An archive name that stays inside the target folder: not absolute, no drive, no ".." segment,
// with either separator.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    if (name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;)
    {
        const size_t end = name.find_first_of("/\\", start);
        const std::string segment = name.substr(start, end == std::string::npos ? end : end - start);
        if (segment == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Unix permission bits of an entry made on a Unix host, or 0.
unsigned EntryMode(const unz_file_info64& info)
{
    constexpr unsigned kUnixHost = 3;
    if ((info.version >> 8) != kUnixHost)
        return 0;
    const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
    const unsigned type = mode & 0170000;
    if (type != 0 && type != 0100000)
        return 0;
    return mode & 0777;
}

enum class EntryResult
{
    Written,
    Failed,
};

EntryResult ExtractEntry(unzFile zip, const unz_file_info64& info, const std::string& path)
{
    os::CreateFolders(os::ParentFolder(path));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return EntryResult::Failed;
    os::File out;
    if (!out.Open(path, os::OpenMode::Write))
    {
        unzCloseCurrentFile(zip);
        return EntryResult::Failed;
    }
    char buffer[1024];
    bool ok = true;
    for (;;)
    {
        const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || !out.Write(buffer, static_cast<size_t>(n)))
        {
            ok = false;
            break;
        }
    }
    out.Close();
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (!ok)
    {
        // A damaged file must not be moved over a good one later.
        os::RemoveFile(path);
        return EntryResult::Failed;
    }
    if (const unsigned mode = EntryMode(info))
        os::SetMode(path, mode);
    return EntryResult::Written;
}

} // namespace

std::vector<std::u16string> ListExeFiles(const std::u16string& folder)
{
    std::vector<std::u16string> out;
    const std::string narrow = ToNarrow(folder);
    if (!narrow.empty())
        ListExeFilesIn(narrow, out);
    return out;
}

bool FileExists(const std::u16string& folder, const std::u16string& name)
{
    const std::string narrowName = ToNarrow(name);
    const std::string narrowFolder = ToNarrow(folder);
    if (narrowName.empty() || (narrowFolder.empty() && !folder.empty()))
        return false;
    return os::PathExists(TargetPath(narrowFolder, narrowName));
}

bool KillProcesses(const std::vector<std::u16string>& names)
{
    // Only programs run from the application's own folder are stopped: a program of the same name
    // elsewhere on the machine is none of the updater's business.
    std::string app = os::ResolvedPath(".");
    if (app.empty())
        return false;
    if (app.back() != '/')
        app += '/';
    std::vector<std::string> wanted;
    for (const std::u16string& name : names)
        if (std::string narrow = ToNarrow(name); !narrow.empty())
            wanted.push_back(std::move(narrow));

    const os::ProcessId self = os::CurrentProcessId();
    bool killed = false;
    for (const os::ProcessInfo& process : os::ListProcesses())
    {
        if (process.id == 0 || process.id == self || !process.executablePath.starts_with(app))
            continue;
        const std::string base = os::FileNameOf(process.executablePath);
        if (std::find(wanted.begin(), wanted.end(), base) != wanted.end() && os::TerminateProcess(process.id))
            killed = true;
    }
    return killed;
}

void MoveTree(const std::u16string& source, const std::u16string& target)
{
    const std::string from = ToNarrow(source);
    const std::string to = ToNarrow(target);
    if (from.empty() || (to.empty() && !target.empty()))
        return;
    MoveTreeIn(from, to);
}

void MoveOneFile(const std::u16string& sourcePath, const std::u16string& target, const std::u16string& name)
{
    const std::string from = ToNarrow(sourcePath);
    const std::string to = ToNarrow(target);
    const std::string file = ToNarrow(name);
    if (from.empty() || file.empty() || (to.empty() && !target.empty()))
        return;
    os::MoveReplacing(from, TargetPath(to, file));
}

bool UnzipTo(const std::string& archivePath, const std::string& target)
{
    if (target.empty())
        return false;
    os::CreateFolders(target);
    std::string base = target;
    if (base.back() != '/')
        base += '/';

    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok)
    {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name)
        {
            ok = false;
            break;
        }
        std::string entry(name, info.size_filename);
        if (IsSafeEntryName(entry))
        {
            std::replace(entry.begin(), entry.end(), '\\', '/');
            if (entry.back() == '/')
                os::CreateFolders(base + entry);
            else if (ExtractEntry(zip, info, base + entry) != EntryResult::Written)
                ok = false;
        }
        if (!ok)
            break;
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        // A central directory that cannot be walked is a corrupt archive, not the end of it.
        if (next != UNZ_OK)
            ok = false;
    }
    if (unzClose(zip) != UNZ_OK)
        ok = false;
    return ok;
}
