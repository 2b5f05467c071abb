#pragma once
// A fresh temporary folder per test, deleted with everything in it afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support
{

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // Path of a child (not created).
    std::string operator/(const std::string& child) const;
    // Writes a file below the folder, creating its parent folders; returns its path.
    std::string Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string m_Path;
};

// Sets environment variables for the lifetime of the object and restores the old values afterwards.
class EnvOverride
{
public:
    EnvOverride() = default;
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

private:
    struct Saved
    {
        std::string name;
        bool had;
        std::string value;
    };
    void Save(const std::string& name);
    std::vector<Saved> m_Saved;
};

// A fixture with a temporary folder that also holds the per-user folders: XDG_DATA_HOME,
// XDG_RUNTIME_DIR, TMPDIR, HOME and the shared data folder all point inside it.
class TempTreeTest : public ::testing::Test
{
protected:
    void SetUp() override;

    TempDir m_Dir;
    EnvOverride m_Env;
    std::string m_AppData, m_Shared, m_Temp, m_Home, m_Runtime;
};

} // namespace testing_support
