#include "netlib/NetworkData.h"

#include "kesh/log/Log.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/evp.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace netlib
{

namespace
{

void NoDelete(char*) {}

std::shared_ptr<char> AdoptMalloced(char* block)
{
    return std::shared_ptr<char>(block, [](char* p) { std::free(p); });
}

} // namespace

NetworkData::NetworkData(NetworkData&& other) noexcept : m_Data(std::move(other.m_Data)), m_Size(other.m_Size)
{
    other.m_Size = 0;
}

NetworkData::NetworkData(const std::string& text)
{
    SetData(text.data(), static_cast<unsigned int>(text.size()));
}

NetworkData::NetworkData(const char* text)
{
    SetData(text);
}

NetworkData::NetworkData(const void* data, unsigned int size)
{
    SetData(data, size);
}

NetworkData::NetworkData(std::shared_ptr<char> data, unsigned int size)
{
    if (data && size != 0)
    {
        m_Data = std::move(data);
        m_Size = size;
    }
}

NetworkData& NetworkData::operator=(NetworkData&& other) noexcept
{
    if (this != &other)
    {
        m_Data = std::move(other.m_Data);
        m_Size = other.m_Size;
        other.m_Data.reset();
        other.m_Size = 0;
    }
    return *this;
}

bool NetworkData::operator==(const NetworkData& other) const
{
    if (m_Size != other.m_Size)
        return false;
    if (m_Size == 0 || m_Data == other.m_Data)
        return true;
    return std::memcmp(m_Data.get(), other.m_Data.get(), m_Size) == 0;
}

void NetworkData::Allocate(unsigned int size)
{
    m_Data.reset();
    m_Size = 0;
    if (size == 0)
        return;
    char* block = static_cast<char*>(std::calloc(size, 1));
    if (block == nullptr)
        return;
    m_Data = AdoptMalloced(block);
    m_Size = size;
}

void NetworkData::SetData(const void* data, unsigned int size)
{
    m_Data.reset();
    m_Size = 0;
    if (data == nullptr || size == 0)
        return;
    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr)
        return;
    std::memcpy(block, data, size);
    m_Data = AdoptMalloced(block);
    m_Size = size;
}

void NetworkData::SetData(const char* _cstr)
{
    m_Data.reset();
    m_Size = 0;
    if (_cstr == nullptr)
    {
        KESH_CHECK(_cstr != nullptr, "nullptr is not acceptable in SetData(const char*)");
        return;
    }
    SetData(_cstr, static_cast<unsigned int>(std::strlen(_cstr)));
}

NetworkDataNoCopy::NetworkDataNoCopy(const char* _cstr)
{
    if (_cstr == nullptr)
    {
        KESH_CHECK(_cstr != nullptr, "nullptr is not acceptable in NetworkDataNoCopy(const char*)");
        return;
    }
    const size_t size = std::strlen(_cstr);
    if (size == 0)
        return;
    m_Data = std::shared_ptr<char>(const_cast<char*>(_cstr), NoDelete);
    m_Size = static_cast<uint32_t>(size);
}

NetworkDataNoCopy::NetworkDataNoCopy(const void* data, unsigned int size)
{
    if (data == nullptr || size == 0)
        return;
    m_Data = std::shared_ptr<char>(static_cast<char*>(const_cast<void*>(data)), NoDelete);
    m_Size = size;
}

NetworkData Base64Encode(const NetworkData& data)
{
    if (data.IsEmpty())
        return {};
    BIO* b64 = BIO_new(BIO_f_base64());
    BIO* mem = BIO_new(BIO_s_mem());
    if (b64 == nullptr || mem == nullptr)
    {
        BIO_free(b64);
        BIO_free(mem);
        return {};
    }
    BIO_set_flags(b64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(b64, mem);
    bool ok = true;
    const char* p = data.GetData();
    unsigned int left = data.GetSize();
    while (ok && left > 0)
    {
        const int chunk = left > INT_MAX ? INT_MAX : static_cast<int>(left);
        const int written = BIO_write(chain, p, chunk);
        if (written <= 0)
            ok = false;
        else
        {
            p += written;
            left -= static_cast<unsigned int>(written);
        }
    }
    NetworkData result;
    if (ok && BIO_flush(chain) == 1)
    {
        BUF_MEM* buffer = nullptr;
        BIO_get_mem_ptr(mem, &buffer);
        if (buffer && buffer->length > 0 && buffer->length <= UINT_MAX)
            result.SetData(buffer->data, static_cast<unsigned int>(buffer->length));
    }
    BIO_free_all(chain);
    return result;
}

NetworkData Base64Decode(const NetworkData& data)
{
    if (data.IsEmpty() || data.GetSize() > INT_MAX)
        return {};
    BIO* b64 = BIO_new(BIO_f_base64());
    BIO* mem = BIO_new_mem_buf(data.GetData(), static_cast<int>(data.GetSize()));
    char* out = static_cast<char*>(std::calloc(data.GetSize(), 1));
    if (b64 == nullptr || mem == nullptr || out == nullptr)
    {
        BIO_free(b64);
        BIO_free(mem);
        std::free(out);
        return {};
    }
    BIO_set_flags(b64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(b64, mem);
    // A filter read may return less than is there: read to the end.
    size_t total = 0;
    const size_t capacity = data.GetSize();
    while (total < capacity)
    {
        const int got = BIO_read(chain, out + total, static_cast<int>(capacity - total));
        if (got <= 0)
            break;
        total += static_cast<size_t>(got);
    }
    BIO_free_all(chain);
    if (total == 0)
    {
        std::free(out);
        return {};
    }
    char* exact = static_cast<char*>(std::realloc(out, total));
    if (exact == nullptr)
        exact = out;
    return NetworkData(AdoptMalloced(exact), static_cast<unsigned int>(total));
}

namespace
{

void WriteHex(const void* data, size_t size, char* out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* in = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 0x0F];
    }
}

} // namespace

NetworkData ToHex(const NetworkData& data)
{
    if (data.IsEmpty() || data.GetSize() > UINT_MAX / 2)
        return {};
    const unsigned int size = data.GetSize() * 2;
    char* out = static_cast<char*>(std::malloc(size));
    if (out == nullptr)
        return {};
    WriteHex(data.GetData(), data.GetSize(), out);
    return NetworkData(AdoptMalloced(out), size);
}

std::string ToHexString(const NetworkData& data)
{
    return ToHexString(data.GetData(), data.GetSize());
}

std::string ToHexString(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    std::string out(2 * size, '\0');
    WriteHex(data, size, out.data());
    return out;
}

std::string ToString(const NetworkData& data)
{
    if (data.IsEmpty())
        return {};
    return std::string(data.GetData(), data.GetSize());
}

NetworkData UrlEscape(const NetworkData& data)
{
    if (data.IsEmpty() || data.GetSize() > INT_MAX)
        return data.IsEmpty() ? NetworkData() : data;
    char* escaped = curl_easy_escape(nullptr, data.GetData(), static_cast<int>(data.GetSize()));
    if (escaped == nullptr)
        return data;
    NetworkData result(escaped, static_cast<unsigned int>(std::strlen(escaped)));
    curl_free(escaped);
    return result;
}

} // namespace netlib
