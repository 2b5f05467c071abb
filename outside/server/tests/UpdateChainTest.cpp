// The updater program against the stand-in's update service: a chain of two packages with signed
// manifests is installed; a manifest signed by another key, or a package changed by one byte, is
// fetched and refused.

#include "outside/server/StandInServer.h"
#include "outside/server/Tools.h"

#include "testing/ChildProcess.h"
#include "testing/SigningFixture.h"
#include "testing/TempDir.h"
#include "testing/ZipFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UpdateChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data = m_Dir.MakeFolder("data");
        AddStep("0.0.0", "1.0", "p10.zip", {{"data/a.txt", "v1.0"}});
        AddStep("1.0", "1.1", "p11.zip", {{"data/a.txt", "v1.1"}, {"b.txt", "new in 1.1"}});
        outside::ServerConfig config;
        config.dataFolder = m_Data;
        m_Server = std::make_unique<outside::StandInServer>(config);
        // The updater holds only the public key.
        const std::string settings =
            m_Dir.Write("updater/upkeeper.conf",
                        "update_service = " + m_Server->Url("") + "\npublic_key = publisher.pem\n");
        m_Dir.Write("updater/publisher.pem", ReadAll(m_Data + "/keys/publisher.pem"));
        m_Env.Set("OB_UPKEEPER_SETTINGS", settings);
    }

    void AddStep(const std::string& from, const std::string& version, const std::string& name,
                 const std::vector<testing_support::ZipEntry>& entries)
    {
        const std::string zip = m_Dir / name;
        ASSERT_TRUE(testing_support::WriteZip(zip, entries));
        outside::AddUpdateOptions options{m_Data, "C", "K", from, version, zip};
        std::string error;
        ASSERT_TRUE(outside::AddUpdate(options, error)) << error;
    }

    // Runs the updater in a fresh application folder; its exit code.
    int RunUpdater(const std::string& app)
    {
        m_Dir.MakeFolder(app);
        testing_support::ChildProcess updater;
        if (!updater.Start(UPKEEPER_PROGRAM, {"C", "K", "0", m_Dir / (app + "/shell")}, m_Dir / app,
                           m_Dir / (app + ".out")))
            return -1;
        int code = -1;
        return updater.Wait(60000, code) ? code : -1;
    }
    std::string Log() const { return ReadAll(m_Server->LogFile()); }
    // The log from `from` on once it holds `text` (or after 10 s): a line is written after its reply
    // went out, so it may trail the updater's end.
    std::string LogWith(const std::string& text, size_t from = 0) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string log = Log().substr(from);
        while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            log = Log().substr(from);
        }
        return log;
    }

    testing_support::TempDir m_Dir;
    testing_support::EnvOverride m_Env;
    std::string m_Data;
    std::unique_ptr<outside::StandInServer> m_Server;
};

TEST_F(UpdateChainTest, InstallsBothSignedPackagesInOneRun)
{
    ASSERT_EQ(RunUpdater("app"), 0) << ReadAll(m_Dir / "app.out");
    EXPECT_EQ(m_Dir.Read("app/data/a.txt"), "v1.1");
    EXPECT_EQ(m_Dir.Read("app/b.txt"), "new in 1.1");
    EXPECT_NE(m_Dir.Read("app/up_C.bin").find("1.1"), std::string::npos);
    const std::string log = LogWith(" GET /C/K/next_update/ 200 2\n");
    for (const char* line :
         {" GET /C/K/next_update/ 200 ", " GET /packages/C/K/p10.zip.manifest 200 ",
          " GET /packages/C/K/p10.zip.manifest.sig 200 64", " GET /packages/C/K/p10.zip 200 ",
          " GET /packages/C/K/p11.zip.manifest.sig 200 64", " GET /packages/C/K/p11.zip 200 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(UpdateChainTest, RefusesAManifestSignedByAnotherKeyOrAPackageChangedByOneByte)
{
    const std::string package = m_Data + "/updates/C/K/p11.zip";
    const std::string original = ReadAll(package), signature = ReadAll(package + ".manifest.sig");
    std::string changed = original;
    changed[changed.size() / 2] ^= 1;
    struct Case
    {
        const char* app;
        std::string bytes, signature;
        std::string fetched; // the last file the updater fetched before it refused
        bool packageFetched;
    };
    const Case cases[] = {
        {"resigned", original, testing_support::TestSigner().Sign(ReadAll(package + ".manifest")),
         " GET /packages/C/K/p11.zip.manifest.sig 200 64", false},
        {"changed", changed, signature, " GET /packages/C/K/p11.zip 200 " + std::to_string(changed.size()),
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.app);
        std::ofstream(package, std::ios::binary | std::ios::trunc) << c.bytes;
        std::ofstream(package + ".manifest.sig", std::ios::binary | std::ios::trunc) << c.signature;
        const size_t before = Log().size();
        ASSERT_EQ(RunUpdater(c.app), 0) << ReadAll(m_Dir / (std::string(c.app) + ".out"));
        // 1.0 is in place; of 1.1 nothing was installed.
        EXPECT_EQ(m_Dir.Read(std::string(c.app) + "/data/a.txt"), "v1.0");
        EXPECT_FALSE(std::filesystem::exists(m_Dir / (std::string(c.app) + "/b.txt")));
        const std::string config = m_Dir.Read(std::string(c.app) + "/up_C.bin");
        EXPECT_NE(config.find("1.0"), std::string::npos) << config;
        EXPECT_EQ(config.find("1.1"), std::string::npos) << config;
        const std::string log = LogWith(c.fetched, before);
        EXPECT_NE(log.find(c.fetched), std::string::npos) << log;
        EXPECT_EQ(log.find(" GET /packages/C/K/p11.zip 200 ") != std::string::npos, c.packageFetched) << log;
        EXPECT_NE(ReadAll(m_Dir / (std::string(c.app) + "/updater.log")).find("p11.zip refused"),
                  std::string::npos);
    }
}

} // namespace
