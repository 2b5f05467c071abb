/*
 * Gives each test a private folder tree and points the per-user environment variables into it.
 * Paths are joined to the root made by the constructor, and the destructor deletes that root.
 * EnvOverride notes a variable's previous state before each change and replays the notes on
 * destruction.
 */
#include "testing/TempDir.h"

#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support
{

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/obtest-XXXXXX";
    // mkdtemp replaces the six X characters in the string's own buffer, so pattern holds the real
    // path only after this call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
}

TempDir::~TempDir()
{
    os::DeleteTree(m_Path);
}

std::string TempDir::operator/(const std::string& child) const
{
    return os::JoinPaths(m_Path, child);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const
{
    const std::string path = *this / relative;
    os::CreateFolders(os::ParentFolder(path));
    if (!os::WriteWholeFile(path, content.data(), content.size()))
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string TempDir::Read(const std::string& relative) const
{
    std::string out;
    os::ReadWholeFile(*this / relative, out);
    return out;
}

std::string TempDir::MakeFolder(const std::string& relative) const
{
    const std::string path = *this / relative;
    os::CreateFolders(path);
    return path;
}

EnvOverride::~EnvOverride()
{
    // Newest first, so a variable changed twice ends at its oldest value: going from A to B to C
    // saves A and B, and A is applied last.
    for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
    {
        if (it->had)
            ::setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            ::unsetenv(it->name.c_str());
    }
}

void EnvOverride::Save(const std::string& name)
{
    const char* old = std::getenv(name.c_str());
    m_Saved.push_back({name, old != nullptr, old ? old : ""});
}

void EnvOverride::Set(const std::string& name, const std::string& value)
{
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvOverride::Unset(const std::string& name)
{
    Save(name);
    ::unsetenv(name.c_str());
}

void TempTreeTest::SetUp()
{
    m_AppData = m_Dir.MakeFolder("appdata");
    m_Shared = m_Dir.MakeFolder("shared");
    m_Temp = m_Dir.MakeFolder("tmp");
    m_Home = m_Dir.MakeFolder("home");
    m_Runtime = m_Dir.MakeFolder("run");
    m_Env.Set("XDG_DATA_HOME", m_AppData);
    m_Env.Set("OB_SHARED_DATA_DIR", m_Shared);
    // m_Dir already exists by now, so only a TempDir made after this line lands inside m_Temp.
    m_Env.Set("TMPDIR", m_Temp);
    m_Env.Set("HOME", m_Home);
    m_Env.Set("XDG_RUNTIME_DIR", m_Runtime);
}

} // namespace testing_support
