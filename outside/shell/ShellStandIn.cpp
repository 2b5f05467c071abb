#include "outside/shell/ShellStandIn.h"

#include "BoundedJson/BoundedJson.h"
#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "StyledJson/BusMessage.h"
#include "StyledJson/StyledJsonWriter.h"
#include "os/file.h"

#include <json/writer.h>
#include <zmq.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>

namespace outside
{

namespace
{

constexpr int kBadRequest = -1;

// A peer declaring a larger frame is dropped before anything is allocated for it.
constexpr int64_t kMaxBusMessage = vestra::kMaxBusMessageBytes;

const Json::Value& Member(const Json::Value& params, const char* name)
{
    static const Json::Value kNull;
    const Json::Value* value = bounded_json::Member(params, name);
    return value != nullptr ? *value : kNull;
}

// A member that must be a text (a missing one reads as the empty text).
bool TextParam(const Json::Value& params, const char* name, std::string& out)
{
    const Json::Value& value = Member(params, name);
    if (!value.isNull() && !value.isString())
        return false;
    out = value.asString();
    return true;
}

std::string Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Control bytes and "%" as %XX, so an exchange stays one line.
std::string Escape(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
    {
        if (c < 0x20 || c == 0x7F || c == '%')
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

bool IsNotice(const std::string& text)
{
    return text.rfind("progress ", 0) == 0 || text == "DownloadFinish" || text == "completed";
}

Json::Value PurchaseRecord(const Purchase& p)
{
    Json::Value record(Json::objectValue);
    record["orderId"] = p.orderId;
    record["productId"] = p.productId;
    record["purchaseTime"] = p.purchaseTime;
    record["purchaseState"] = 0;
    record["developerPayLoad"] = p.payload;
    record["purchaseToken"] = p.token;
    return record;
}

void Unknown(Json::Value& root, std::string& note)
{
    root["return_value"] = kBadRequest;
    root["error"] = note = "unknown method";
}

void BadParams(Json::Value& root, std::string& note)
{
    root["return_value"] = kBadRequest;
    root["error"] = note = "bad params";
}

} // namespace

struct ShellStandIn::Reply
{
    Json::Value root{Json::objectValue};
    std::string note; // for the log
};

ShellStandIn::ShellStandIn() = default;

ShellStandIn::~ShellStandIn()
{
    m_Bridge.reset();
    m_Bus.reset();
    m_Context.reset();
    if (m_Log)
        std::fclose(m_Log);
}

bool ShellStandIn::Open(const ShellSettings& settings, std::string& error)
{
    m_Settings = settings;
    if (!settings.profileFile.empty())
    {
        std::string text;
        if (!os::ReadWholeFile(settings.profileFile, text))
        {
            error = "cannot read the profile " + settings.profileFile;
            return false;
        }
        if (!ReadProfile(text, m_Profile, error))
            return false;
    }
    m_Catalogue = DefaultCatalogue();
    if (!settings.catalogueFile.empty())
    {
        std::string text;
        if (!os::ReadWholeFile(settings.catalogueFile, text))
        {
            error = "cannot read the catalogue " + settings.catalogueFile;
            return false;
        }
        if (!ReadCatalogue(text, m_Catalogue, error))
            return false;
    }
    if (!m_Keys.Open(settings.storageFolder, error) || !m_Purchases.Open(settings.storageFolder, error))
        return false;
    if (!settings.logFile.empty() && !(m_Log = std::fopen(settings.logFile.c_str(), "a")))
    {
        error = "cannot open the log " + settings.logFile;
        return false;
    }
    if (settings.port < 0 || settings.port > 65535)
    {
        error = "port " + std::to_string(settings.port) + " is out of range";
        return false;
    }
    m_Context = std::make_unique<zmq::context_t>(1);
    m_Bus = std::make_unique<zmq::socket_t>(*m_Context, ZMQ_REP);
    m_Bus->set(zmq::sockopt::linger, 0);
    m_Bus->set(zmq::sockopt::maxmsgsize, kMaxBusMessage);
    try
    {
        m_Bus->bind("tcp://127.0.0.1:" + (settings.port ? std::to_string(settings.port) : std::string("*")));
    }
    catch (const zmq::error_t& e)
    {
        error = "cannot listen on port " + std::to_string(settings.port) + ": " + e.what();
        return false;
    }
    const std::string endpoint = m_Bus->get(zmq::sockopt::last_endpoint);
    m_Port = std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
    if (!settings.bridgeFolder.empty() && !ConnectBridge(error))
        return false;
    const std::string portText = std::to_string(m_Port) + "\n";
    const std::string portFile = settings.gameFolder + "/VestraSDKData.bin";
    if (!os::WriteFileAtomic(portFile, portText.data(), portText.size()))
    {
        error = "cannot write " + portFile;
        return false;
    }
    return true;
}

bool ShellStandIn::ConnectBridge(std::string& error)
{
    const std::string path = m_Settings.bridgeFolder + "/Portmark.bin";
    std::string text;
    int httpPort = 0;
    int busPort = 0;
    std::istringstream numbers(os::ReadWholeFile(path, text) ? text : std::string());
    if (!(numbers >> httpPort >> busPort) || busPort < 1 || busPort > 65535)
    {
        error = "no bridge port in " + path;
        return false;
    }
    m_Bridge = std::make_unique<zmq::socket_t>(*m_Context, ZMQ_SUB);
    m_Bridge->set(zmq::sockopt::linger, 0);
    m_Bridge->set(zmq::sockopt::maxmsgsize, kMaxBusMessage);
    m_Bridge->set(zmq::sockopt::subscribe, "");
    m_Bridge->connect("tcp://127.0.0.1:" + std::to_string(busPort));
    return true;
}

std::string ShellStandIn::Handle(const std::string& request)
{
    const std::string text = request.substr(0, request.find('\0'));
    if (m_Settings.notices && IsNotice(text))
    {
        Log("notice " + Escape(text));
        return FrameBusReply("ok");
    }
    BusRequest parsed;
    std::string error;
    Reply reply;
    if (!ReadBusRequest(request, parsed, error))
    {
        reply.root["return_value"] = kBadRequest;
        reply.root["error"] = error;
        Log("error " + Escape(error) + " " + std::to_string(kBadRequest));
    }
    else
    {
        reply = Dispatch(parsed.className, parsed.method, parsed.params);
        std::string line = Escape(parsed.className) + "." + Escape(parsed.method) + " " +
                           Compact(reply.root["return_value"]);
        if (!reply.note.empty())
            line += " " + Escape(reply.note);
        Log(line);
    }
    return FrameBusReply(WriteStyledJson(reply.root));
}

ShellStandIn::Reply ShellStandIn::Dispatch(const std::string& className, const std::string& method,
                                           const Json::Value& params)
{
    Reply reply;
    // Params are an object or absent; any other JSON type is a bad request, never one without members.
    if (!params.isNull() && !params.isObject())
    {
        BadParams(reply.root, reply.note);
        return reply;
    }
    if (className == "AppStorage")
        return Storage(method, params);
    if (className == "F2PClientSDKUserInfo")
        return UserInfo(method, params);
    if (className == "F2PClientSDKInAppBilling")
        return Billing(method, params);
    reply.root["return_value"] = kBadRequest;
    reply.root["error"] = reply.note = "unknown class";
    return reply;
}

ShellStandIn::Reply ShellStandIn::Storage(const std::string& method, const Json::Value& params)
{
    Reply reply;
    Json::Value& root = reply.root;
    if (method == "IsAvailable")
    {
        root["return_value"] = true;
        return reply;
    }
    if (method != "GetData" && method != "GetLargeData" && method != "SetLargeData")
    {
        Unknown(root, reply.note);
        return reply;
    }
    std::string key;
    std::string hex;
    if (!TextParam(params, "_key", key) || !TextParam(params, "_data", hex))
    {
        BadParams(root, reply.note);
        return reply;
    }
    reply.note = "key=" + key;
    if (method == "SetLargeData")
    {
        if (hex.size() % 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        {
            BadParams(root, reply.note);
            return reply;
        }
        root["return_value"] = m_Keys.Set(key, vestra::DecodeHex(hex));
        reply.note += " bytes=" + std::to_string(hex.size() / 2);
        return reply;
    }
    std::vector<uint8_t> bytes;
    const int code = m_Keys.Get(key, bytes);
    if (method == "GetData")
    {
        // The client reads a text here; a refused key answers with its code, which it takes as a failure.
        if (code == storage_codes::kBadKey)
            root["return_value"] = code;
        else
            root["return_value"] = vestra::EncodeHex(bytes);
        return reply;
    }
    root["return_value"] = code;
    root["_data"] = vestra::EncodeHex(bytes);
    return reply;
}

ShellStandIn::Reply ShellStandIn::UserInfo(const std::string& method, const Json::Value& params)
{
    Reply reply;
    Json::Value& root = reply.root;
    if (method == "IsAvailable")
        root["return_value"] = true;
    else if (method == "GetFirstName")
        root["return_value"] = m_Profile.firstName;
    else if (method == "GetLastName")
        root["return_value"] = m_Profile.lastName;
    else if (method == "GetNickName")
        root["return_value"] = m_Profile.nickName;
    else if (method == "GetUserId")
        root["return_value"] = m_Profile.userId;
    else if (method == "GetAvatar")
    {
        std::string size;
        if (!TextParam(params, "size", size))
        {
            BadParams(root, reply.note);
            return reply;
        }
        // "WxH" asks for that size; anything else gets the profile's.
        unsigned width = 0;
        unsigned height = 0;
        char x = 0;
        std::istringstream wanted(size);
        Json::Value& avatar = root["return_value"] = Json::Value(Json::objectValue);
        const bool sized = (wanted >> width >> x >> height) && x == 'x' && width && height;
        avatar["width"] = sized ? width : m_Profile.avatarWidth;
        avatar["height"] = sized ? height : m_Profile.avatarHeight;
        avatar["url"] = m_Profile.avatarUrl;
    }
    else
        Unknown(root, reply.note);
    return reply;
}

ShellStandIn::Reply ShellStandIn::Billing(const std::string& method, const Json::Value& params)
{
    Reply reply;
    Json::Value& root = reply.root;
    std::string type;
    if (method == "GetProductDetails")
    {
        const Json::Value& ids = Member(params, "products");
        if (!TextParam(params, "type", type) || !ids.isArray())
        {
            BadParams(root, reply.note);
            return reply;
        }
        Json::Value& details = root["return_params"]["productsDetails"] = Json::Value(Json::arrayValue);
        for (const Json::Value& id : ids)
            for (const Product& p : m_Catalogue)
                if (id.isString() && id.asString() == p.id && (type.empty() || type == p.type))
                {
                    Json::Value& record = details.append(Json::Value(Json::objectValue));
                    record["productId"] = p.id;
                    record["type"] = p.type;
                    record["price"] = p.price;
                    record["title"] = p.title;
                    record["description"] = p.description;
                }
        root["return_value"] = details.empty() ? billing_codes::kUnavailable : billing_codes::kDone;
        return reply;
    }
    if (method == "SellProduct")
    {
        std::string product;
        std::string payload;
        if (!TextParam(params, "type", type) || !TextParam(params, "product", product) ||
            !TextParam(params, "developerPayLoad", payload))
        {
            BadParams(root, reply.note);
            return reply;
        }
        reply.note = "product=" + product;
        const auto known = std::find_if(m_Catalogue.begin(), m_Catalogue.end(),
                                        [&](const Product& p) { return p.id == product; });
        if (known == m_Catalogue.end())
        {
            root["return_value"] = billing_codes::kUnavailable;
            return reply;
        }
        const NextSale next = m_Purchases.TakeNextSale();
        if (next == NextSale::Fail)
        {
            root["return_value"] = billing_codes::kError;
            reply.note += " refused";
            return reply;
        }
        Purchase purchase;
        purchase.productId = product;
        purchase.type = known->type;
        purchase.payload = payload;
        purchase.pending = next == NextSale::Pending;
        Purchase added;
        const bool recorded =
            m_Purchases.Add(purchase, added, known->amount, std::to_string(m_Profile.userId));
        root["return_value"] = recorded ? billing_codes::kDone : billing_codes::kError;
        if (recorded)
            reply.note += " order=" + added.orderId + (added.pending ? " pending" : "");
        // The platform tells the game servers as the payment completes, before the game hears of it.
        if (recorded && !added.pending)
        {
            m_NextNoticeTry = {};
            TellSales();
        }
        return reply;
    }
    if (method == "Update")
    {
        TellSales();
        std::vector<Purchase> delivered;
        const bool saved = m_Purchases.TakeUndelivered(
            delivered, static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count()));
        root["return_value"] = saved ? billing_codes::kDone : billing_codes::kError;
        if (!delivered.empty())
        {
            Json::Value& list = root["return_params"]["purchaseData"] = Json::Value(Json::arrayValue);
            for (const Purchase& p : delivered)
            {
                list.append(PurchaseRecord(p));
                reply.note += (reply.note.empty() ? "delivered=" : ",") + p.orderId;
            }
        }
        return reply;
    }
    if (method == "GetPurchases")
    {
        std::string token;
        if (!TextParam(params, "type", type) || !TextParam(params, "continuationToken", token))
        {
            BadParams(root, reply.note);
            return reply;
        }
        const std::vector<Purchase> owned = m_Purchases.Owned(type);
        // The token is the index of the page's first purchase.
        size_t first = 0;
        if (!token.empty())
        {
            if (token.size() > 9 || token.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(token) > owned.size())
            {
                root["return_value"] = billing_codes::kDeveloperError;
                reply.note = "bad token";
                return reply;
            }
            first = std::stoul(token);
        }
        const size_t end = std::min(owned.size(), first + m_Settings.purchasesPerPage);
        Json::Value& returned = root["return_params"] = Json::Value(Json::objectValue);
        Json::Value& products = returned["products"] = Json::Value(Json::arrayValue);
        Json::Value& records = returned["purchaseData"] = Json::Value(Json::arrayValue);
        for (size_t i = first; i < end; ++i)
        {
            products.append(owned[i].productId);
            records.append(PurchaseRecord(owned[i]));
        }
        returned["continuationToken"] = end < owned.size() ? std::to_string(end) : std::string();
        root["return_value"] = billing_codes::kDone;
        reply.note = "count=" + std::to_string(end - first);
        return reply;
    }
    if (method == "ConsumePurchase")
    {
        std::string token;
        if (!TextParam(params, "purchaseToken", token))
        {
            BadParams(root, reply.note);
            return reply;
        }
        root["return_value"] = m_Purchases.Consume(token);
        return reply;
    }
    Unknown(root, reply.note);
    return reply;
}

void ShellStandIn::Serve(const std::atomic<bool>& stop,
                         const std::function<void(const std::string&)>& printed)
{
    while (!stop && (m_Settings.once <= 0 || m_Answered < m_Settings.once))
    {
        zmq::pollitem_t items[2] = {{m_Bus->handle(), 0, ZMQ_POLLIN, 0},
                                    {m_Bridge ? m_Bridge->handle() : nullptr, 0, ZMQ_POLLIN, 0}};
        zmq::poll(items, m_Bridge ? 2 : 1, std::chrono::milliseconds(50));
        if (items[0].revents & ZMQ_POLLIN)
        {
            zmq::message_t request;
            if (!m_Bus->recv(request, zmq::recv_flags::dontwait))
                continue;
            // A request of several parts is answered as its first.
            std::string text = request.to_string();
            while (request.more())
            {
                zmq::message_t rest;
                if (!m_Bus->recv(rest))
                    break;
                request.swap(rest);
            }
            const std::string reply = Handle(text);
            // The client may have given up; the reply then goes nowhere and the next request is served.
            (void)m_Bus->send(zmq::buffer(reply), zmq::send_flags::dontwait);
            ++m_Answered;
        }
        if (m_Bridge && (items[1].revents & ZMQ_POLLIN))
        {
            zmq::message_t message;
            while (m_Bridge->recv(message, zmq::recv_flags::dontwait))
            {
                const std::string text = message.to_string().substr(0, message.to_string().find('\0'));
                Json::Value parsed;
                const int opId = bounded_json::ReadJson(text, parsed)
                                     ? bounded_json::Int(parsed, "opId").value_or(0)
                                     : 0;
                // The bridge sends each message three times under one "opId".
                if (opId != 0 && opId == m_LastOpId)
                    continue;
                m_LastOpId = opId;
                Log("published " + Escape(text));
                if (printed)
                    printed(text);
            }
        }
    }
}

void ShellStandIn::TellSales()
{
    if (m_Settings.salesUrl.empty() || m_Purchases.Notices().empty() ||
        std::chrono::steady_clock::now() < m_NextNoticeTry)
        return;
    constexpr auto kRetryAfter = std::chrono::seconds(2);
    // A copy: a told notice leaves the store's list.
    const std::vector<OutgoingNotice> notices = m_Purchases.Notices();
    for (const OutgoingNotice& n : notices)
    {
        std::string error;
        const int status = PostSaleNotice(m_Settings.salesUrl, m_Settings.salesSecret,
                                          WriteSaleNotice({n.order, n.product, n.amount, n.user}), error);
        // 200 is taken and 400 refused for good (a notice the server cannot read never becomes one it
        // can, and would hold up the later ones); any other answer or none is told again later, so no
        // sale is lost to a server that is down or set up with another secret.
        const bool final = status == 200 || status == 400;
        Log("sale-notice " + Escape(n.order) + " " + std::to_string(status) +
            (error.empty() ? "" : " " + Escape(error)) + (status == 400 ? " dropped" : ""));
        if (!final || !m_Purchases.NoticeTold(n.order))
        {
            m_NextNoticeTry = std::chrono::steady_clock::now() + kRetryAfter;
            return;
        }
    }
}

void ShellStandIn::Log(const std::string& line)
{
    if (!m_Log)
        return;
    std::fprintf(m_Log, "%s %s\n", Now().c_str(), line.c_str());
    std::fflush(m_Log);
}

} // namespace outside
