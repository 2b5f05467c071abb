#include "outside/shell/ShellStores.h"

#include "BoundedJson/BoundedJson.h"
#include "os/file.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

namespace outside
{

namespace
{

namespace fs = std::filesystem;

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadUInt32(const std::string& text, uint32_t& out)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const uint64_t value = std::stoull(text);
    if (value > UINT32_MAX)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// Makes folder and proves it writable.
bool MakeWritableFolder(const std::string& folder, std::string& error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string probe = folder + "/.write-probe";
    if (ec || !os::WriteWholeFile(probe, "", 0))
    {
        error = "cannot write to the folder " + folder;
        return false;
    }
    fs::remove(probe, ec);
    return true;
}

std::string FreshToken()
{
    static std::random_device device;
    std::string token;
    for (int i = 0; i < 4; ++i)
    {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", device());
        token += part;
    }
    return token;
}

} // namespace

bool KeyStore::Open(const std::string& folder, std::string& error)
{
    m_Folder = folder + "/keys";
    return MakeWritableFolder(m_Folder, error);
}

bool KeyStore::IsValidKey(const std::string& key)
{
    if (key.empty() || key == "." || key == ".." || key.size() > 200)
        return false;
    return std::all_of(key.begin(), key.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

int KeyStore::Get(const std::string& key, std::vector<uint8_t>& out) const
{
    out.clear();
    if (!IsValidKey(key))
        return storage_codes::kBadKey;
    return os::ReadWholeFile(m_Folder + "/" + key, out) ? storage_codes::kDone : storage_codes::kMissing;
}

int KeyStore::Set(const std::string& key, const std::vector<uint8_t>& bytes)
{
    if (!IsValidKey(key))
        return storage_codes::kBadKey;
    return os::WriteFileAtomic(m_Folder + "/" + key, bytes.data(), bytes.size())
               ? storage_codes::kDone
               : storage_codes::kWriteFailed;
}

bool ReadProfile(const std::string& text, Profile& profile, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? line : Trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
        bool good = equals != std::string::npos;
        if (!good)
            ;
        else if (key == "first_name")
            profile.firstName = value;
        else if (key == "last_name")
            profile.lastName = value;
        else if (key == "nick_name")
            profile.nickName = value;
        else if (key == "avatar_url")
            profile.avatarUrl = value;
        else if (key == "user_id")
            good = ReadUInt32(value, profile.userId);
        else if (key == "avatar_width")
            good = ReadUInt32(value, profile.avatarWidth);
        else if (key == "avatar_height")
            good = ReadUInt32(value, profile.avatarHeight);
        else
            good = false;
        if (!good)
        {
            error = "profile line " + std::to_string(number) + ": \"" + line + "\"";
            return false;
        }
    }
    return true;
}

bool ReadCatalogue(const std::string& text, std::vector<Product>& products, std::string& error)
{
    std::vector<Product> read;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(trimmed);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(Trim(field));
        const auto fail = [&](const std::string& why)
        {
            error = "catalogue line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (fields.size() != 5 && fields.size() != 6)
            return fail("expected \"id | type | price | title | description [| amount]\"");
        Product product{fields[0], fields[1], fields[2], fields[3], fields[4]};
        if (fields.size() == 6)
        {
            const std::string& amount = fields[5];
            if (amount.empty() || amount.size() > 10 ||
                amount.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(amount) > 1000000000)
                return fail("amount \"" + amount + "\" is not a whole number up to 1000000000");
            product.amount = std::stoll(amount);
        }
        if (product.id.empty())
            return fail("empty product id");
        if (product.type != "inapp" && product.type != "subs")
            return fail("type \"" + product.type + "\" is neither inapp nor subs");
        if (std::any_of(read.begin(), read.end(), [&](const Product& p) { return p.id == product.id; }))
            return fail("product \"" + product.id + "\" listed twice");
        read.push_back(std::move(product));
    }
    products = std::move(read);
    return true;
}

std::vector<Product> DefaultCatalogue()
{
    return {{"gems_small", "inapp", "4.99 $", "100 Gems", "A small bag of gems", 100},
            {"gems_large", "inapp", "19.99 $", "500 Gems", "A chest of gems", 500},
            {"com.fenrik.sale_gems", "inapp", "2.99 $", "150 Gems", "The gems of the sample sale", 150},
            // The sample event's energy bank: each pack's quantity and bonus.
            {"fernhollow.energy.small", "inapp", "0.99 $", "10 Energy", "A jug of event energy", 10},
            {"fernhollow.energy.large", "inapp", "3.99 $", "60 Energy", "A barrel of event energy", 60}};
}

bool PurchaseStore::Open(const std::string& folder, std::string& error)
{
    m_Folder = folder;
    if (!MakeWritableFolder(folder + "/billing", error))
        return false;
    std::string text;
    if (!os::ReadWholeFile(folder + "/billing/purchases.json", text))
        return true;
    Json::Value root;
    if (!bounded_json::ReadJson(text, root) || !root.isObject() ||
        !root["next_order"].isUInt64() || !root["purchases"].isArray())
    {
        error = "malformed " + folder + "/billing/purchases.json";
        return false;
    }
    m_NextOrder = root["next_order"].asUInt64();
    for (const Json::Value& p : root["purchases"])
    {
        if (!p.isObject() || !p["purchase_time"].isUInt())
        {
            error = "malformed purchase in " + folder + "/billing/purchases.json";
            return false;
        }
        m_Purchases.push_back({p["order_id"].asString(), p["product_id"].asString(), p["type"].asString(),
                               p["payload"].asString(), p["token"].asString(), p["purchase_time"].asUInt(),
                               p["pending"].asBool(), p["delivered"].asBool()});
    }
    // A store written before notices were kept has none to tell.
    const Json::Value& notices = root["notices"];
    if (!notices.isNull() && !notices.isArray())
    {
        error = "malformed notices in " + folder + "/billing/purchases.json";
        return false;
    }
    for (const Json::Value& n : notices)
    {
        if (!n.isObject() || !n["order"].isString() || !n["product"].isString() || !n["user"].isString() ||
            !n["amount"].isInt64())
        {
            error = "malformed notice in " + folder + "/billing/purchases.json";
            return false;
        }
        m_Notices.push_back(
            {n["order"].asString(), n["product"].asString(), n["amount"].asInt64(), n["user"].asString()});
    }
    return true;
}

NextSale PurchaseStore::TakeNextSale()
{
    const std::string path = m_Folder + "/next-sale";
    std::string text;
    if (!os::ReadWholeFile(path, text))
        return NextSale::Normal;
    std::error_code ec;
    fs::remove(path, ec);
    text = Trim(text.substr(0, text.find('\n')));
    return text == "fail" ? NextSale::Fail : text == "pending" ? NextSale::Pending : NextSale::Normal;
}

bool PurchaseStore::Add(Purchase purchase, Purchase& added, int64_t amount, const std::string& user)
{
    purchase.orderId = "order-" + std::to_string(m_NextOrder);
    purchase.token = FreshToken();
    ++m_NextOrder;
    m_Purchases.push_back(purchase);
    // A pending sale is never completed, so never told.
    if (!purchase.pending)
        m_Notices.push_back({purchase.orderId, purchase.productId, amount, user});
    if (!Save())
    {
        m_Purchases.pop_back();
        if (!purchase.pending)
            m_Notices.pop_back();
        return false;
    }
    added = purchase;
    return true;
}

bool PurchaseStore::NoticeTold(const std::string& order)
{
    const auto it = std::find_if(m_Notices.begin(), m_Notices.end(),
                                 [&](const OutgoingNotice& n) { return n.order == order; });
    if (it == m_Notices.end())
        return true;
    const OutgoingNotice told = *it;
    const auto at = m_Notices.erase(it);
    if (Save())
        return true;
    m_Notices.insert(at, told);
    return false;
}

bool PurchaseStore::TakeUndelivered(std::vector<Purchase>& out, uint32_t now)
{
    const std::vector<Purchase> before = m_Purchases;
    for (Purchase& p : m_Purchases)
        if (!p.pending && !p.delivered)
        {
            p.delivered = true;
            p.purchaseTime = now;
            out.push_back(p);
        }
    if (out.empty())
        return true;
    if (Save())
        return true;
    // Not recorded as delivered, so not delivered: the next Update tries again.
    m_Purchases = before;
    out.clear();
    return false;
}

std::vector<Purchase> PurchaseStore::Owned(const std::string& type) const
{
    std::vector<Purchase> owned;
    for (const Purchase& p : m_Purchases)
        if (p.delivered && (type.empty() || p.type == type))
            owned.push_back(p);
    return owned;
}

int PurchaseStore::Consume(const std::string& token)
{
    const auto it = std::find_if(m_Purchases.begin(), m_Purchases.end(),
                                 [&](const Purchase& p) { return p.delivered && p.token == token; });
    if (token.empty() || it == m_Purchases.end())
        return billing_codes::kNotOwned;
    const Purchase removed = *it;
    const auto at = m_Purchases.erase(it);
    if (Save())
        return billing_codes::kDone;
    m_Purchases.insert(at, removed);
    return billing_codes::kError;
}

bool PurchaseStore::Save()
{
    Json::Value root(Json::objectValue);
    root["next_order"] = Json::UInt64(m_NextOrder);
    Json::Value& list = root["purchases"] = Json::Value(Json::arrayValue);
    for (const Purchase& p : m_Purchases)
    {
        Json::Value& entry = list.append(Json::Value(Json::objectValue));
        entry["order_id"] = p.orderId;
        entry["product_id"] = p.productId;
        entry["type"] = p.type;
        entry["payload"] = p.payload;
        entry["token"] = p.token;
        entry["purchase_time"] = p.purchaseTime;
        entry["pending"] = p.pending;
        entry["delivered"] = p.delivered;
    }
    Json::Value& notices = root["notices"] = Json::Value(Json::arrayValue);
    for (const OutgoingNotice& n : m_Notices)
    {
        Json::Value& entry = notices.append(Json::Value(Json::objectValue));
        entry["order"] = n.order;
        entry["product"] = n.product;
        entry["amount"] = static_cast<Json::Int64>(n.amount);
        entry["user"] = n.user;
    }
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), root);
    return os::WriteFileAtomic(m_Folder + "/billing/purchases.json", text.data(), text.size());
}

} // namespace outside
