/*
 * Turns typed calls for storage, user data and billing into exchanges on the shell's bus and
 * checks what comes back. A public function builds the params, passes them to Call, which requires
 * a client and an object as reply, and then hands the reply to typed readers. These take an absent
 * or null member as its default value but refuse one of the wrong type, which fails the whole
 * call. The functions in the replies namespace read into locals before they touch list outputs, so
 * a refused reply leaves no partial records behind. Purchases found by Update go to a listener
 * list with its own mutex.
 */
#include "F2PVestraClientSDK/ShellServices.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "netlib/NetworkData.h"

#include <json/value.h>

#include <mutex>

namespace vestra
{

std::string EncodeHex(const Bytes& bytes)
{
    return netlib::ToHexString(bytes.data(), bytes.size());
}

namespace
{

// A character that is not a hex digit counts as 0, so DecodeHex has no failure result.
uint8_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

} // namespace

// Two characters make one byte, high digit first, in either case: "4fA0" gives 0x4f 0xa0. The size
// is halved with rounding down, so a last single character is ignored: "abc" gives one byte, 0xab.
Bytes DecodeHex(const std::string& text)
{
    Bytes bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    return bytes;
}

namespace
{

// Typed reads of reply members: false when the member is present with another type or out of range.
bool Absent(const Json::Value& object, const char* key)
{
    // isMember is meant for objects and null values, so callers make sure of the type before they
    // read members.
    return !object.isMember(key) || object[key].isNull();
}

// out is reset first, so an absent member succeeds with false. The other typed readers follow the
// same pattern with 0 or an empty string. Numbers and strings are not converted to a bool.
bool ReadBool(const Json::Value& object, const char* key, bool& out)
{
    out = false;
    if (Absent(object, key))
        return true;
    const Json::Value& v = object[key];
    if (!v.isBool())
        return false;
    out = v.asBool();
    return true;
}

bool ReadInt(const Json::Value& object, const char* key, int32_t& out)
{
    out = 0;
    if (Absent(object, key))
        return true;
    const Json::Value& v = object[key];
    // JsonCpp's isInt goes by value and range: 3.0 passes, 3.5 and 3000000000 do not.
    if (v.isBool() || !v.isInt())
        return false;
    out = v.asInt();
    return true;
}

bool ReadUInt(const Json::Value& object, const char* key, uint32_t& out)
{
    out = 0;
    if (Absent(object, key))
        return true;
    const Json::Value& v = object[key];
    // Negative numbers are refused, while 3000000000, too large for ReadInt, fits here.
    if (v.isBool() || !v.isUInt())
        return false;
    out = v.asUInt();
    return true;
}

bool ReadString(const Json::Value& object, const char* key, std::string& out)
{
    out.clear();
    if (Absent(object, key))
        return true;
    const Json::Value& v = object[key];
    if (!v.isString())
        return false;
    out = v.asString();
    return true;
}

// An exchange whose reply is an object.
bool Call(const char* className, const char* method, const Json::Value& params, Json::Value& reply,
          CallStatus* status = nullptr)
{
    // The status separates a missing client from a failed exchange. If the client disappears
    // between the check and the call, CallWrapperMethod returns false and the result is Failed.
    // The isObject test lets callers read members of reply right away.
    CallStatus result = CallStatus::Done;
    if (!HasClient())
        result = CallStatus::NoClient;
    else if (!CallWrapperMethod(className, method, params, reply) || !reply.isObject())
        result = CallStatus::Failed;
    if (status)
        *status = result;
    return result == CallStatus::Done;
}

// The elements of an array member; a member that is not an array gives none.
template <typename Record, typename ReadRecord>
bool ReadRecords(const Json::Value& object, const char* key, std::vector<Record>& out, ReadRecord read)
{
    if (!object.isObject() || !object.isMember(key) || !object[key].isArray())
        return true;
    // Gathered apart and appended at the end: if the third of three elements is bad, out does not
    // receive the first two. Records already in out are kept.
    std::vector<Record> records;
    for (const Json::Value& element : object[key])
    {
        Record record;
        if (!element.isObject() || !read(element, record))
            return false;
        records.push_back(std::move(record));
    }
    out.insert(out.end(), records.begin(), records.end());
    return true;
}

// Returns a reference, either into reply, which must then outlive it, or to a static null value
// that stands for "no params returned".
const Json::Value& ReturnParams(const Json::Value& reply)
{
    static const Json::Value kNone;
    return reply.isMember("return_params") ? reply["return_params"] : kNone;
}

Json::Value KeyParams(const std::string& key)
{
    Json::Value params(Json::objectValue);
    params["_key"] = key;
    return params;
}

// Sent as params by calls without arguments: an empty object, whereas Update passes a null value.
const Json::Value kEmpty(Json::objectValue);

} // namespace

namespace AppStorage
{

// false can mean "not available" or a failed call; status tells the two apart. The exchange may
// succeed and still carry a return_value of the wrong type, so Done is changed to Failed in that
// case. A reply without return_value counts as false with status Done.
bool IsAvailable(CallStatus* status)
{
    Json::Value reply;
    bool available = false;
    if (!Call("AppStorage", "IsAvailable", kEmpty, reply, status))
        return false;
    if (!ReadBool(reply, "return_value", available))
    {
        if (status)
            *status = CallStatus::Failed;
        return false;
    }
    return available;
}

// An empty result may be an empty stored value or a failure, which only status distinguishes.
Bytes GetData(const std::string& key, CallStatus* status)
{
    Json::Value reply;
    std::string hex;
    if (!Call("AppStorage", "GetData", KeyParams(key), reply, status))
        return {};
    if (!ReadString(reply, "return_value", hex))
    {
        if (status)
            *status = CallStatus::Failed;
        return {};
    }
    return DecodeHex(hex);
}

// The shell's own code and the local codes kNoClient and kFailed share one return value. out is
// replaced whenever the reply can be read, whatever code the shell returned, and stays as it was
// otherwise.
int GetLargeData(const std::string& key, Bytes& out)
{
    Json::Value reply;
    // Needs no initial value, because Call writes the status on every path when given a pointer.
    CallStatus status;
    if (!Call("AppStorage", "GetLargeData", KeyParams(key), reply, &status))
        return status == CallStatus::NoClient ? kNoClient : kFailed;
    int code = 0;
    return replies::ReadLargeData(reply, code, out) ? code : kFailed;
}

int SetLargeData(const std::string& key, const Bytes& bytes)
{
    Json::Value params = KeyParams(key);
    // JSON has no binary type, so the bytes travel as hex text of twice their length.
    params["_data"] = EncodeHex(bytes);
    Json::Value reply;
    CallStatus status;
    if (!Call("AppStorage", "SetLargeData", params, reply, &status))
        return status == CallStatus::NoClient ? kNoClient : kFailed;
    int32_t code = 0;
    return ReadInt(reply, "return_value", code) ? code : kFailed;
}

} // namespace AppStorage

namespace F2PClientSDKUserInfo
{

bool IsAvailable()
{
    Json::Value reply;
    bool available = false;
    return Call("F2PClientSDKUserInfo", "IsAvailable", kEmpty, reply) &&
           ReadBool(reply, "return_value", available) && available;
}

namespace
{

// Without a client the caller gets the error text as the name; a failed exchange or a return_value
// that is not a string gives an empty name.
std::string NameCall(const char* method)
{
    if (!HasClient())
        return "ERROR pF2PWrapperRPC == NULL";
    Json::Value reply;
    std::string name;
    if (!Call("F2PClientSDKUserInfo", method, kEmpty, reply) || !ReadString(reply, "return_value", name))
        return {};
    return name;
}

} // namespace

std::string GetFirstName()
{
    return NameCall("GetFirstName");
}

std::string GetLastName()
{
    return NameCall("GetLastName");
}

std::string GetNickName()
{
    return NameCall("GetNickName");
}

// 0 stands for a failed call as well as for a reply without an id.
uint32_t GetUserId()
{
    Json::Value reply;
    uint32_t id = 0;
    if (!Call("F2PClientSDKUserInfo", "GetUserId", kEmpty, reply) || !ReadUInt(reply, "return_value", id))
        return 0;
    return id;
}

AvatarInfo GetAvatar(const std::string& size)
{
    Json::Value params(Json::objectValue);
    params["size"] = size;
    Json::Value reply;
    AvatarInfo avatar;
    if (!Call("F2PClientSDKUserInfo", "GetAvatar", params, reply) || !replies::ReadAvatar(reply, avatar))
        return {};
    return avatar;
}

} // namespace F2PClientSDKUserInfo

namespace F2PClientSDKInAppBilling
{

namespace
{

// Stops at the first member of a wrong type, which makes ReadRecords refuse the whole list.
// Missing members become empty strings, so a product may lack even its productId.
bool ReadProduct(const Json::Value& element, ProductDetails& product)
{
    return ReadString(element, "productId", product.productId) && ReadString(element, "type", product.type) &&
           ReadString(element, "price", product.price) && ReadString(element, "title", product.title) &&
           ReadString(element, "description", product.description);
}

bool ReadPurchase(const Json::Value& element, PurchaseData& purchase)
{
    return ReadString(element, "orderId", purchase.orderId) &&
           ReadString(element, "productId", purchase.productId) &&
           ReadUInt(element, "purchaseTime", purchase.purchaseTime) &&
           ReadInt(element, "purchaseState", purchase.purchaseState) &&
           ReadString(element, "developerPayLoad", purchase.developerPayLoad) &&
           ReadString(element, "purchaseToken", purchase.purchaseToken);
}

// Unlike ReadString, this accepts no null: a null element in the id array fails the list.
bool ReadProductId(const Json::Value& element, std::string& id)
{
    if (!element.isString())
        return false;
    id = element.asString();
    return true;
}

// The ids are plain strings, not objects.
bool ReadIds(const Json::Value& object, const char* key, std::vector<std::string>& out)
{
    if (!object.isObject() || !object.isMember(key) || !object[key].isArray())
        return true;
    // As in ReadRecords, the ids reach out only when every element was a string.
    std::vector<std::string> ids;
    for (const Json::Value& element : object[key])
    {
        std::string id;
        if (!ReadProductId(element, id))
            return false;
        ids.push_back(std::move(id));
    }
    out.insert(out.end(), ids.begin(), ids.end());
    return true;
}

// "return_value" of a billing call, or 9.
int Result(const Json::Value& reply)
{
    int32_t code = 0;
    return ReadInt(reply, "return_value", code) ? code : kFailed;
}

// Registration, removal and the copying in Update can happen on different threads, so each takes
// this mutex.
struct Listeners
{
    std::mutex mutex;
    std::vector<PurchaseListener> list;
};

Listeners& TheListeners()
{
    static Listeners* listeners = new Listeners; // the polling thread may deliver during exit
    return *listeners;
}

} // namespace

int GetProductDetails(const std::string& type, const std::vector<std::string>& productIds,
                      std::vector<ProductDetails>& out)
{
    Json::Value params(Json::objectValue);
    // A reference to the array inside params, so the appends below fill the request itself.
    // Creating it as an array makes an empty id list go out as [] and not as null.
    Json::Value& products = params["products"] = Json::Value(Json::arrayValue);
    for (const std::string& id : productIds)
        products.append(id);
    params["type"] = type;
    Json::Value reply;
    int code = 0;
    if (!Call("F2PClientSDKInAppBilling", "GetProductDetails", params, reply) ||
        !replies::ReadProductDetails(reply, code, out))
        return kFailed;
    return code;
}

// continuationToken is input and output: the value passed in is sent, and a readable reply
// replaces it, with an empty string if it brings none. On kFailed the token and both lists are
// unchanged. Results are appended, so a caller can collect several pages in the same vectors.
int GetPurchases(const std::string& type, std::vector<std::string>& products,
                 std::vector<PurchaseData>& purchases, std::string& continuationToken)
{
    Json::Value params(Json::objectValue);
    params["continuationToken"] = continuationToken;
    params["type"] = type;
    Json::Value reply;
    int code = 0;
    if (!Call("F2PClientSDKInAppBilling", "GetPurchases", params, reply) ||
        !replies::ReadPurchases(reply, code, products, purchases, continuationToken))
        return kFailed;
    return code;
}

int SellProduct(const std::string& type, const std::string& productId, const std::string& developerPayLoad)
{
    Json::Value params(Json::objectValue);
    params["developerPayLoad"] = developerPayLoad;
    params["product"] = productId;
    params["type"] = type;
    Json::Value reply;
    // A failed exchange and a return_value that is not an int both give kFailed; a missing
    // return_value gives 0.
    return Call("F2PClientSDKInAppBilling", "SellProduct", params, reply) ? Result(reply) : kFailed;
}

int ConsumePurchase(const std::string& purchaseToken)
{
    Json::Value params(Json::objectValue);
    params["purchaseToken"] = purchaseToken;
    Json::Value reply;
    return Call("F2PClientSDKInAppBilling", "ConsumePurchase", params, reply) ? Result(reply) : kFailed;
}

// The polling thread calls this once per interval while a client exists. The reply's return_value
// is not looked at: 0 means the reply could be read, even if it held no purchases.
int Update()
{
    Json::Value reply;
    std::vector<PurchaseData> purchases;
    if (!Call("F2PClientSDKInAppBilling", "Update", Json::Value(), reply) ||
        !replies::ReadUpdate(reply, purchases))
        return kFailed;
    if (purchases.empty())
        return 0;
    // The listeners are copied and called without the lock, so a listener may itself call
    // AddPurchaseListener without a deadlock. One added that way gets purchases from the next
    // update on, and one removed meanwhile can still be called from this copy.
    std::vector<PurchaseListener> listeners;
    {
        std::lock_guard lock(TheListeners().mutex);
        listeners = TheListeners().list;
    }
    for (const PurchaseData& purchase : purchases)
        for (const PurchaseListener& listener : listeners)
            listener(purchase);
    return 0;
}

void AddPurchaseListener(PurchaseListener listener)
{
    std::lock_guard lock(TheListeners().mutex);
    TheListeners().list.push_back(std::move(listener));
}

// ShutdownClientSDK calls this after joining the polling thread, so listeners must be registered
// again after a new InitClientSDK.
void ForgetPurchaseListeners()
{
    std::lock_guard lock(TheListeners().mutex);
    TheListeners().list.clear();
}

} // namespace F2PClientSDKInAppBilling

namespace replies
{

using F2PClientSDKInAppBilling::PurchaseData;

// Both members are checked before code or data is written. An absent "_data" reads as an empty
// string and makes data empty.
bool ReadLargeData(const Json::Value& reply, int& code, Bytes& data)
{
    int32_t value = 0;
    std::string hex;
    if (!reply.isObject() || !ReadInt(reply, "return_value", value) || !ReadString(reply, "_data", hex))
        return false;
    code = value;
    data = DecodeHex(hex);
    return true;
}

// avatar is blank after a failure, because it is cleared first and filled from read only at the
// end. A reply without return_value succeeds with that blank avatar.
bool ReadAvatar(const Json::Value& reply, F2PClientSDKUserInfo::AvatarInfo& avatar)
{
    avatar = {};
    if (!reply.isObject())
        return false;
    if (Absent(reply, "return_value"))
        return true;
    const Json::Value& value = reply["return_value"];
    F2PClientSDKUserInfo::AvatarInfo read;
    if (!value.isObject() || !ReadUInt(value, "width", read.width) ||
        !ReadUInt(value, "height", read.height) || !ReadString(value, "url", read.url))
        return false;
    avatar = read;
    return true;
}

bool ReadProductDetails(const Json::Value& reply, int& code, std::vector<ProductDetails>& details)
{
    int32_t value = 0;
    if (!reply.isObject() || !ReadInt(reply, "return_value", value))
        return false;
    const Json::Value& returned = ReturnParams(reply);
    std::vector<ProductDetails> read;
    // Null means the shell returned no params and gives an empty list; any other type that is not
    // an object is an error.
    if ((!returned.isNull() && !returned.isObject()) ||
        !ReadRecords(returned, "productsDetails", read, F2PClientSDKInAppBilling::ReadProduct))
        return false;
    details.insert(details.end(), read.begin(), read.end());
    code = value;
    return true;
}

// All or nothing: the token, both lists and the code are set only after every part was read. The
// ids and the purchase records are read as separate lists, and their lengths are not compared.
bool ReadPurchases(const Json::Value& reply, int& code, std::vector<std::string>& products,
                   std::vector<PurchaseData>& purchases, std::string& continuationToken)
{
    int32_t value = 0;
    if (!reply.isObject() || !ReadInt(reply, "return_value", value))
        return false;
    const Json::Value& returned = ReturnParams(reply);
    std::vector<std::string> ids;
    std::vector<PurchaseData> records;
    std::string token;
    if (!returned.isNull() && !returned.isObject())
        return false;
    if (!F2PClientSDKInAppBilling::ReadIds(returned, "products", ids) ||
        !ReadRecords(returned, "purchaseData", records, F2PClientSDKInAppBilling::ReadPurchase) ||
        (returned.isObject() && !ReadString(returned, "continuationToken", token)))
        return false;
    products.insert(products.end(), ids.begin(), ids.end());
    purchases.insert(purchases.end(), records.begin(), records.end());
    continuationToken = token;
    code = value;
    return true;
}

bool ReadUpdate(const Json::Value& reply, std::vector<PurchaseData>& purchases)
{
    if (!reply.isObject())
        return false;
    const Json::Value& returned = ReturnParams(reply);
    // Can pass purchases straight on, since ReadRecords appends only after the last element was
    // accepted. For null params it adds nothing and succeeds.
    return (returned.isNull() || returned.isObject()) &&
           ReadRecords(returned, "purchaseData", purchases, F2PClientSDKInAppBilling::ReadPurchase);
}

} // namespace replies

} // namespace vestra
