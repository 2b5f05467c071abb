/*
 * Builds the files the server hands out: a content tree with its XML lists, and signed packages
 * linked into update chains. MakeContent walks the source folder, hashes and copies each file, and
 * writes the lists after the last copy. AddUpdate makes sure a key pair exists, describes the
 * package in a manifest, signs that manifest through SignWithKeyFile and writes chain.json last.
 * Failures come back as a false or empty result with a text in `error`, and files written before a
 * failure are left in place.
 */
#include "outside/server/Tools.h"

#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "outside/server/Common.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace outside
{

namespace fs = std::filesystem;

namespace
{

// Works on one input character at a time, so the ampersand of an entity it has just written is not
// escaped again: "a&b" becomes "a&amp;b".
std::string XmlAttribute(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    return out;
}

// libcurl keeps RFC 3986's unreserved characters and writes %XX for every other byte.
std::string UrlSegment(const std::string& text)
{
    // curl_easy_escape takes its length as an int, so a longer text would be cut by the cast.
    // Empty text has nothing to escape.
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX))
        return {};
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr)
        return {};
    // The escaped buffer belongs to libcurl and must be released with curl_free, so the text is
    // copied out first.
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// Feeds the file to the digest in pieces of 1 MiB, so memory use does not grow with the file.
// `hex` is set only on success.
bool Sha1OfFile(const std::string& path, std::string& hex)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    netlib::NetworkData state;
    state.Allocate(netlib::Sha1::ContextSize());
    netlib::Sha1::Init(state);
    std::vector<char> buffer(1 << 20);
    while (in)
    {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the fail bit, yet gcount still tells how
        // many bytes arrived. A file of 2.5 MiB gives two full pieces and one half; one of exactly
        // 1 MiB gives a full piece and then an empty read.
        if (in.gcount() > 0)
            netlib::Sha1::Update(state, buffer.data(), static_cast<unsigned int>(in.gcount()));
    }
    // The loop also ends on a read error. Only the end-of-file bit shows that the whole file was
    // hashed.
    if (!in.eof())
        return false;
    hex = netlib::ToHexString(netlib::Sha1::Finish(state));
    return true;
}

// A name that is safe as one path segment of the data folder.
bool IsPlainName(const std::string& name)
{
    // Separators and the two dot names would lead to another folder, and a NUL would end the name
    // early in the system's file calls. "prof_ru_1.0" passes, "a/b" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

using KeyPtr = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;

// A file that does not open and one without a readable key both give an empty pointer, so the
// caller has one case to test.
KeyPtr ReadPrivateKey(const std::string& file)
{
    KeyPtr key(nullptr, &EVP_PKEY_free);
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return key;
    key.reset(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return key;
}

// The private key is written without encryption, since no cipher or passphrase is passed. An empty
// result means failure.
std::string Pem(EVP_PKEY* key, bool publicOnly)
{
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    const int ok = publicOnly
                       ? PEM_write_bio_PUBKEY(bio.get(), key)
                       : PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    if (ok != 1)
        return {};
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the text is copied before the BIO is freed
    // on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

// Gives 64 hex digits on success, so an empty result can stand for failure.
std::string Sha256Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        return {};
    return netlib::ToHexString(digest, size);
}

bool EnsureKeyPair(const std::string& keysFolder, std::string& error)
{
    const std::string secret = keysFolder + "/publisher-secret.pem";
    std::error_code ec;
    // An existing secret is kept. A new pair would no longer match a publisher.pem that has
    // already been handed out.
    if (fs::exists(secret, ec))
        return true;
    if (!MakeFolders(keysFolder))
    {
        error = "cannot create " + keysFolder;
        return false;
    }
    // When generation fails the key is null and both texts stay empty, so one test below covers
    // generation and encoding alike.
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    const std::string secretPem = key ? Pem(key.get(), false) : std::string();
    const std::string publicPem = key ? Pem(key.get(), true) : std::string();
    if (secretPem.empty() || publicPem.empty())
    {
        error = "cannot make an Ed25519 key pair";
        return false;
    }
    // The secret is readable by its owner only, from its first byte on.
    const mode_t old = ::umask(077);
    const bool written = WriteFileText(secret, secretPem);
    ::umask(old);
    // The public half is written after the old umask is back, so it gets the usual permissions and
    // not the owner-only ones.
    if (!written || !WriteFileText(keysFolder + "/publisher.pem", publicPem))
    {
        error = "cannot write the key pair in " + keysFolder;
        return false;
    }
    return true;
}

} // namespace

std::string SignWithKeyFile(const std::string& keyFile, const std::string& data, std::string& error)
{
    KeyPtr key = ReadPrivateKey(keyFile);
    // Keys of another type, such as RSA, are refused here even if the file reads well.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
    {
        error = "no Ed25519 private key in " + keyFile;
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // Ed25519 does its own hashing, so no digest is named, and the data must be passed in one
    // call. The first EVP_DigestSign has no output buffer and only reports the size needed, which
    // is 64 bytes.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, bytes, data.size()) != 1)
    {
        error = "signing failed";
        return {};
    }
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       data.size()) != 1)
    {
        error = "signing failed";
        return {};
    }
    // The second call stores the number of bytes really written in `size`. A good signature is not
    // empty, which lets callers treat an empty string as failure.
    signature.resize(size);
    return signature;
}

// All options are checked before anything is written. Files are copied while the XML grows in
// memory, so a failure during the copying leaves the lists as they were.
bool MakeContent(const MakeContentOptions& options, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(options.sourceFolder, ec))
    {
        error = "source folder \"" + options.sourceFolder + "\" does not exist";
        return false;
    }
    if (!fs::is_directory(options.dataFolder, ec))
    {
        error = "data folder \"" + options.dataFolder + "\" does not exist";
        return false;
    }
    if (!IsPlainName(options.listId) || options.version.empty())
    {
        error = "--list needs a name like prof_ru_1.0 and --version a text";
        return false;
    }
    const std::string content = options.dataFolder + "/content";
    std::vector<fs::path> items;
    // Only folders become items; files lying directly in the source folder are left out.
    for (const auto& entry : fs::directory_iterator(options.sourceFolder, ec))
        if (entry.is_directory())
            items.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting here and below makes the same source give
    // the same list each time.
    std::sort(items.begin(), items.end());

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<downloadable_content version=\"" +
                      XmlAttribute(options.version) + "\" min_client=\"" + XmlAttribute(options.minClient) +
                      "\" user_data=\"" + XmlAttribute(options.userData) + "\">\n";
    for (const fs::path& item : items)
    {
        const std::string id = item.filename().string();
        xml += "  <item id=\"" + XmlAttribute(id) + "\">\n";
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(item, ec))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
        {
            // The path below the item folder serves both the copy's target and the URL, so the two
            // keep the same layout.
            const fs::path relative = file.lexically_relative(item);
            const uintmax_t size = fs::file_size(file, ec);
            // The largest size accepted is 0xFFFFFFFF, that is 4,294,967,295 bytes.
            if (ec || size > 0xFFFFFFFFu)
            {
                error = file.string() + ": unreadable, or larger than 4 GB";
                return false;
            }
            std::string hash;
            if (!Sha1OfFile(file.string(), hash))
            {
                error = "cannot read " + file.string();
                return false;
            }
            const fs::path target = fs::path(content) / "files" / id / relative;
            // The result of this call is not looked at: without its folder the copy fails, and
            // copy_file then sets `ec` anew.
            fs::create_directories(target.parent_path(), ec);
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
            if (ec)
            {
                error = "cannot copy " + file.string() + " to " + target.string() + ": " + ec.message();
                return false;
            }
            // "$(ContentUrl)" is written literally as a placeholder. Each segment is escaped by
            // itself so that the slashes between them survive: the file "a b.txt" of item "maps"
            // gives "$(ContentUrl)/files/maps/a%20b.txt".
            std::string url = "$(ContentUrl)/files/" + UrlSegment(id);
            std::string relPath;
            for (const auto& part : relative)
            {
                url += "/" + UrlSegment(part.string());
                if (part != relative.filename())
                    relPath += (relPath.empty() ? "" : "\\") + part.string();
            }
            xml += "    <file rel_path=\"" + XmlAttribute(relPath) + "\" url=\"" + XmlAttribute(url) +
                   "\" hash=\"" + hash + "\" size=\"" + std::to_string(size) + "\"/>\n";
        }
        xml += "  </item>\n";
    }
    xml += "</downloadable_content>\n";
    const std::string versionXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<version value=\"" +
                                   XmlAttribute(options.version) + "\"/>\n";
    if (!MakeFolders(content + "/XML") ||
        !WriteFileText(content + "/XML/ContentUpdate_" + options.listId + ".xml", xml) ||
        !WriteFileText(content + "/XML/MaxContentVersion_" + options.listId + ".xml", versionXml))
    {
        error = "cannot write the lists in " + content + "/XML";
        return false;
    }
    return true;
}

bool AddUpdate(const AddUpdateOptions& options, std::string& error)
{
    std::error_code ec;
    if (!fs::is_directory(options.dataFolder, ec))
    {
        error = "data folder \"" + options.dataFolder + "\" does not exist";
        return false;
    }
    if (!IsPlainName(options.appClass) || !IsPlainName(options.appCode) || options.from.empty() ||
        options.version.empty())
    {
        error = "--class and --code must be plain names; --from and --version must not be empty";
        return false;
    }
    const auto package = ReadFileText(options.packageFile);
    const std::string name = fs::path(options.packageFile).filename().string();
    // The package is stored beside chain.json under its own file name, so a package with that name
    // would collide with the chain.
    if (!package || !IsPlainName(name) || name == "chain.json")
    {
        error = "cannot read the package \"" + options.packageFile + "\"";
        return false;
    }
    const std::string keys = options.dataFolder + "/keys";
    if (!EnsureKeyPair(keys, error))
        return false;
    // The manifest binds the package's bytes to its version; the signature covers the manifest.
    const std::string digest = Sha256Hex(*package);
    // The manifest holds one field per line, and a line break in the version would add lines of
    // its own to the signed text.
    if (digest.empty() || options.version.find_first_of("\r\n") != std::string::npos)
    {
        error = digest.empty() ? "cannot hash the package" : "--version must be one line";
        return false;
    }
    const std::string manifest = "version=" + options.version + "\nsha256=" + digest + "\n";
    const std::string signature = SignWithKeyFile(keys + "/publisher-secret.pem", manifest, error);
    if (signature.empty())
        return false;

    const std::string folder = options.dataFolder + "/updates/" + options.appClass + "/" + options.appCode;
    Json::Value chain(Json::objectValue);
    if (auto text = ReadFileText(folder + "/chain.json"))
    {
        // A chain that does not parse stops the command before anything is written to the update
        // folder, so its steps are not replaced by a new list.
        auto parsed = ParseJson(*text);
        if (!parsed || !parsed->isObject() || !(*parsed)["steps"].isArray())
        {
            error = folder + "/chain.json is malformed";
            return false;
        }
        chain = *parsed;
    }
    Json::Value steps(Json::arrayValue);
    // The other steps are copied in order and the new one goes to the end. With 0 -> 1 and 1 -> 2
    // stored, adding 0 -> 1.5 gives 1 -> 2, then 0 -> 1.5. Further members of the chain object are
    // kept.
    for (const Json::Value& step : chain["steps"])
        if (!(step.isObject() && step["from"].isString() && step["from"].asString() == options.from))
            steps.append(step);
    Json::Value step(Json::objectValue);
    step["from"] = options.from;
    step["version"] = options.version;
    step["package"] = name;
    steps.append(step);
    chain["steps"] = steps;
    // The order matters: chain.json comes last, so a new step is not announced before its package,
    // manifest and signature are written. A failed write stops the ones after it.
    if (!MakeFolders(folder) || !WriteFileText(folder + "/" + name, *package) ||
        !WriteFileText(folder + "/" + name + ".manifest", manifest) ||
        !WriteFileText(folder + "/" + name + ".manifest.sig", signature) ||
        !WriteFileText(folder + "/chain.json", JsonText(chain)))
    {
        error = "cannot write in " + folder;
        return false;
    }
    return true;
}

} // namespace outside
