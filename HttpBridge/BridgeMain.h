#pragma once
// The bridge's start-up: logging, the bus publisher, then the search for a free HTTP port, with
// "Portmark.bin" rewritten before every attempt so that it always names the port being tried.

#include <cstdint>
#include <functional>
#include <string>

struct PortSearch
{
    std::string m_PortFile = "Portmark.bin";
    int m_FirstPort = 10600;
    // Past this port every failure also logs "Unable bind server"; past 65535 the search gives up.
    int m_WarnAbovePort = 10700;
    int m_OpenRetries = 21;
    uint32_t m_RetryDelayMs = 100;
    // Serves on the port; returns only by throwing. The bridge's is RunWebServer with its handler.
    std::function<void(int port)> m_RunServer;
};

// Runs the search; returns the exit code once it ends (1: the port file cannot be written, or no
// port up to 65535 could be served on).
int SearchHttpPort(int busPort, const PortSearch& search);

// The whole program: what main runs.
int BridgeMain();
