#pragma once
// The shell stand-in: the shell's bus (a REP socket on 127.0.0.1) with its storage, identity and
// billing services, the updater's progress notices and a subscriber to the bridge's messages.

#include "outside/sales/SaleNotice.h"
#include "outside/shell/ShellStores.h"

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace zmq
{
class context_t;
class socket_t;
} // namespace zmq

namespace outside
{

struct ShellSettings
{
    std::string gameFolder;    // gets "VestraSDKData.bin"
    std::string storageFolder; // keys, purchases, "next-sale"
    std::string profileFile;   // "" keeps the test player
    std::string catalogueFile; // "" gives DefaultCatalogue()
    int port = 0;              // 0: a free one
    int once = 0;              // > 0: end after answering that many requests
    bool notices = false;      // accept the updater's notices
    std::string bridgeFolder;  // "": no subscriber; else the folder of the bridge's "Portmark.bin"
    std::string logFile;       // "": no log
    size_t purchasesPerPage = 10;
    // Where the game servers take the notices of sales ("": none are told; they wait in the store).
    std::string salesUrl;
    std::string salesSecret = kDefaultSalesSecret;
};

class ShellStandIn
{
public:
    ShellStandIn();
    ~ShellStandIn();
    ShellStandIn(const ShellStandIn&) = delete;
    ShellStandIn& operator=(const ShellStandIn&) = delete;

    // Reads the profile and catalogue, opens the stores and the log, binds the bus and writes the port
    // file; false with error otherwise.
    bool Open(const ShellSettings& settings, std::string& error);
    int Port() const { return m_Port; }

    // One request's reply (framed for the bus); logs the exchange.
    std::string Handle(const std::string& request);

    // Serves until stop is set (checked every 50 ms) or the requests of --once are answered. Each
    // published bridge message goes to printed.
    void Serve(const std::atomic<bool>& stop, const std::function<void(const std::string&)>& printed);

private:
    struct Reply;
    Reply Dispatch(const std::string& className, const std::string& method, const Json::Value& params);
    Reply Storage(const std::string& method, const Json::Value& params);
    Reply UserInfo(const std::string& method, const Json::Value& params);
    Reply Billing(const std::string& method, const Json::Value& params);
    bool ConnectBridge(std::string& error);
    // Tells the game servers of the sales not yet told, in sale order; after a failure waits a while
    // before it tries again, so a server that is down does not slow every request.
    void TellSales();
    void Log(const std::string& line);

    ShellSettings m_Settings;
    KeyStore m_Keys;
    Profile m_Profile;
    std::vector<Product> m_Catalogue;
    PurchaseStore m_Purchases;
    std::unique_ptr<zmq::context_t> m_Context;
    std::unique_ptr<zmq::socket_t> m_Bus;
    std::unique_ptr<zmq::socket_t> m_Bridge;
    int m_Port = 0;
    int m_Answered = 0;
    int m_LastOpId = 0;
    std::chrono::steady_clock::time_point m_NextNoticeTry{};
    std::FILE* m_Log = nullptr;
};

} // namespace outside
