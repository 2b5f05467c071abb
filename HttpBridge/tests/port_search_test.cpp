#include "F2PLogSource/tests/CaptureListener.h"
#include "HttpBridge/BridgeMain.h"
#include "os/folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <new>

namespace
{

class PortSearchTest : public ::testing::Test
{
protected:
    PortSearchTest()
    {
        F2PLogManager::Instance().AddListener(&m_Log);
        m_Search.m_PortFile = m_Dir / "Portmark.bin";
        m_Search.m_RetryDelayMs = 1;
    }
    std::vector<std::string> Messages()
    {
        F2PLogManager::Instance().Flush(5000);
        std::vector<std::string> messages;
        for (const std::string& line : m_Log.Lines())
            if (line.find(" main ") != std::string::npos)
                messages.push_back(line.substr(0, line.size() - 1));
        return messages;
    }

    testing_support::TempDir m_Dir;
    PortSearch m_Search;
    std::vector<std::string> m_FileDuringCall;
    CaptureListener m_Log{{kF2PFieldLevelName, kF2PFieldFunction, kF2PFieldMessage}, 3, 3};
};

TEST_F(PortSearchTest, EveryAttemptRewritesThePortFileAndTheSearchEndsPast65535)
{
    m_Search.m_FirstPort = 65534;
    m_Search.m_RunServer = [this](int)
    {
        m_FileDuringCall.push_back(m_Dir.Read("Portmark.bin"));
        throw "INVALID_SOCKET";
    };
    EXPECT_EQ(SearchHttpPort(9600, m_Search), 1);
    EXPECT_EQ(m_FileDuringCall, (std::vector<std::string>{"65534 9600\r\n", "65535 9600\r\n"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              " INFO main Try Start HTTP server on 65534",
                              " CRIT main Unable bind server",
                              " WARN main Unable start at 65535",
                              " INFO main Try Start HTTP server on 65535",
                              " CRIT main Unable bind server",
                          }));
}

TEST_F(PortSearchTest, AnyFailureMovesOnAndAPortFileThatCannotBeOpenedEndsIt)
{
    m_Search.m_FirstPort = 10699;
    m_Search.m_RunServer = [this](int port)
    {
        m_FileDuringCall.push_back(m_Dir.Read("Portmark.bin"));
        if (port == 10699)
            throw std::bad_alloc();
        if (port == 10700)
            throw "Invalid Socket";
        // The port file turns into a folder, so the next attempt cannot write it.
        os::DeleteTree(m_Search.m_PortFile);
        m_Dir.MakeFolder("Portmark.bin");
        throw 42;
    };
    EXPECT_EQ(SearchHttpPort(-1, m_Search), 1);
    EXPECT_EQ(m_FileDuringCall, (std::vector<std::string>{"10699 -1\r\n", "10700 -1\r\n", "10701 -1\r\n"}));

    std::vector<std::string> expected = {
        " INFO main Try Start HTTP server on 10699",
        " WARN main Unable start at 10700",
        " INFO main Try Start HTTP server on 10700",
        " CRIT main Unable bind server",
        " WARN main Unable start at 10701",
        " INFO main Try Start HTTP server on 10701",
        " CRIT main Unable bind server",
        " WARN main Unable start at 10702",
    };
    expected.insert(expected.end(), 21, " WARN main Unable open Portmark.bin for writing");
    expected.push_back(" CRIT main Write to Portmark.bin failed");
    EXPECT_EQ(Messages(), expected);
}

} // namespace
