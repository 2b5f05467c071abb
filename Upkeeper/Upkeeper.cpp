/*
 * Brings an application up to date in a chain of steps, each asking the update service for the
 * version after the current one. Run connects to the shell's bus and calls RunUpdate, which loops
 * over GetUpdateFrom until the version stops changing; a round with an update goes through
 * DownloadAndExtract, CheckManifest and ReplaceFiles. The steps share the application's class and
 * code, the publisher key, the bus client and m_Relaunch as members, so Run and RunUpdate must set
 * these first. The version reached is saved in a configuration document after the chain has ended.
 */
#include "Upkeeper/Upkeeper.h"

#include "Upkeeper/ConfigDocument.h"
#include "Upkeeper/PackageSignature.h"
#include "Upkeeper/UpkeeperCommonFunk.h"
#include "Upkeeper/UpkeeperTransfer.h"
#include "Upkeeper/ZMQClient.h"

#include "BoundedJson/BoundedJson.h"
#include "F2PLogSource/F2PLogManager.h"
#include "os/clock.h"
#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "os/process.h"

#include <curl/curl.h>
#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>

// Uses *this as the log source, so it works only inside Upkeeper's member functions and lambdas
// that capture this.
#define UPKEEPER_LOG(level, function, message) F2P_LOG(*this, (level), 1, (function), (message))

namespace
{

constexpr const char* kRunUpdate = "Upkeeper::RunUpdate";
constexpr const char* kGetUpdateFrom = "Upkeeper::GetUpdateFrom";
constexpr const char* kDownloadAndExtract = "Upkeeper::DownloadAndExtract";
constexpr const char* kCheckUnprocessedFiles = "Upkeeper::CheckUnprocessedFiles";

constexpr const char* kWorkFolder = "updater";
// Below the work folder, beside the storage folders but never one of them (an application class
// cannot start with "."): a package is downloaded into ".download/<class><code>" and unpacked into
// ".unpack/<class><code>", and only a verified, wholly unpacked package reaches the storage folder,
// whose files the replacement step moves into the application folder.
constexpr const char* kDownloadFolder = "updater/.download";
constexpr const char* kUnpackFolder = "updater/.unpack";
constexpr const char* kUpdateTemplate =
    "/$(AppClass)/$(AppCode)/next_update/?version=$(Version)&ts=$(TimeStamp)";
// A signature is 64 bytes and a manifest two short lines; anything much longer is neither.
constexpr size_t kMaxManifestBytes = 4096;
constexpr uint32_t kKillSettleMs = 2000;
constexpr int kBusTimeoutMs = 2000;

// The configuration document's name; set by RunUpdate before any step reads it.
std::string g_ConfigName = "UpdaterConfig.xml";

// The next unnamed source's name, so that the updater is numbered like any unnamed source while it
// logs through the manager under its own name alone.
std::string NextUnnamedSourceName()
{
    return F2PLogSource().Name();
}

void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

std::string AssertionText(const char* condition)
{
    return std::string("ERROR: Assertion failed: \"") + condition + "\" ";
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

// Reads a number as a stream would and leaves value alone if there is none or it does not fit, so
// a caller's default survives. "  -12abc" gives -12.
void ParseInt(const std::string& text, int& value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t firstDigit = i;
    long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        number = number * 10 + (text[i] - '0');
        // One more than INT_MAX is let through, since the sign is applied later and -2147483648 is
        // a valid int; +2147483648 fails the range check at the end. Stopping here also keeps
        // number from overflowing on long digit strings.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return; // does not fit: the stream read fails too
    }
    if (i == firstDigit)
        return;
    if (negative)
        number = -number;
    if (number > INT_MAX || number < INT_MIN)
        return;
    value = static_cast<int>(number);
}

std::string Int64ToText(int64_t value)
{
    return std::to_string(value);
}

// Takes either kind of slash. A path that ends in one gives an empty name.
std::string ProgramFileOf(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Class and code become part of folder names, so "a/b", ".x" and "a..b" are refused, as is a name
// that ToWide turns into an empty text.
bool IsSafeApplicationName(const std::string& name)
{
    return !name.empty() && name[0] != '.' && !ToWide(name).empty() &&
           name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

std::string PercentEncode(const std::string& value)
{
    // libcurl leaves RFC 3986's unreserved characters as they are and writes upper-case %XX for
    // every other byte.
    if (value.empty() || value.size() > static_cast<size_t>(INT_MAX))
        return {};
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (escaped == nullptr)
        return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// For class "demo", code "7", version "0.0.0" and time stamp 100 the result is
// "/demo/7/next_update/?version=0.0.0&ts=100", which GetUpdateFrom appends to the service address.
std::string FillUpdateTemplate(const std::string& applicationClass, const std::string& applicationCode,
                               const std::string& version, int64_t timeStamp)
{
    std::string url = kUpdateTemplate;
    ReplaceFirst(url, "$(AppClass)", applicationClass);
    ReplaceFirst(url, "$(AppCode)", applicationCode);
    ReplaceFirst(url, "$(Version)", PercentEncode(version));
    ReplaceFirst(url, "$(TimeStamp)", Int64ToText(timeStamp));
    return url;
}

Upkeeper::Upkeeper(UpkeeperSettings settings)
    : F2PLogSource(NextUnnamedSourceName(), &F2PLogManager::Instance()), m_Settings(std::move(settings))
{
}

Upkeeper::~Upkeeper() = default;

// std::exit does not unwind the stack, so nothing after a call to this runs, neither in Run nor in
// RunUpdate; what must be logged or sent has to be done before.
void Upkeeper::EndProcess(int code)
{
    if (F2PLogManager* manager = F2PLogManager::Existing())
        manager->Flush(5000);
    std::fflush(stdout);
    std::exit(code);
}

void Upkeeper::LoadSettings(const std::string& path)
{
    constexpr const char* kFunction = "Upkeeper::LoadSettings";
    std::string text;
    std::vector<std::string> problems;
    if (!os::ReadWholeFile(path, text))
    {
        UPKEEPER_LOG(kF2PLogWarn, kFunction, "No settings file " + path + "; the defaults are used");
        text.clear();
    }
    m_Settings = ParseUpkeeperSettings(text, os::ParentFolder(path), problems);
    for (const std::string& problem : problems)
        UPKEEPER_LOG(kF2PLogWarn, kFunction,
                     "Settings file " + path + ", " + problem + "; the line is skipped");
    UPKEEPER_LOG(kF2PLogInfo, kFunction,
                 "Update service " + m_Settings.m_UpdateService + ", publisher key " +
                     m_Settings.m_PublicKeyFile);
}

void Upkeeper::SendNotice(const std::string& notice)
{
    // The shell's answer never matters: the update goes on either way.
    if (m_BusClient)
        m_BusClient->SendNotice(notice);
}

// Runs the update with or without the bus. A bad port, a constructor that throws and refused
// time-outs all end with an empty m_BusClient, and notices are then dropped.
bool Upkeeper::Run(const std::string& programFile, const std::string& applicationClass,
                   const std::string& applicationCode, int busPort)
{
    // Port 0 is where an unreadable port text leaves it: nothing can listen there.
    if (busPort > 0 && busPort <= 65535)
    {
        try
        {
            m_BusClient = std::make_unique<ZMQClient>(busPort);
        }
        catch (const std::exception&)
        {
            m_BusClient.reset();
        }
    }
    if (m_BusClient && !m_BusClient->SetTimeouts(kBusTimeoutMs, kBusTimeoutMs))
        m_BusClient.reset();
    if (!m_BusClient)
        UPKEEPER_LOG(kF2PLogWarn, "Upkeeper::Run",
                     "No bus to the shell on port " + std::to_string(busPort) +
                         "; the update goes on without notices");
    m_ProgramFile = ToWide(programFile);
    // ReplaceFiles sets this and nothing in the update clears it again, so it has to start as
    // false for each run.
    m_Relaunch = false;
    const bool result = RunUpdate(applicationClass, applicationCode);
    // When the running program was due to be ended for the replacement, no "completed" goes out.
    if (!m_Relaunch)
        SendNotice("completed");
    m_BusClient.reset();
    return result;
}

// Returns true on both paths, so the result does not tell whether something was installed.
bool Upkeeper::RunUpdate(const std::string& applicationClass, const std::string& applicationCode)
{
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Call update with " + applicationClass + " " + applicationCode);
    g_ConfigName = "up_" + applicationClass + ".bin";
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Target config is. " + g_ConfigName);
    m_ApplicationClass = ToWide(applicationClass);
    m_ApplicationCode = ToWide(applicationCode);

    // Done before the key is loaded, so leftovers go even in a run that stops there.
    RemoveStaleDownloads();
    // Without the key no package could be placed: nothing is asked for, and nothing is downloaded.
    std::string keyError;
    if (!m_PublisherKey.Load(m_Settings.m_PublicKeyFile, keyError))
    {
        UPKEEPER_LOG(kF2PLogErr, kRunUpdate,
                     "Publisher key refused: " + keyError + "; no update is looked for");
        return true;
    }

    // Class "demo" and code "7" are recorded under "demo_7" in "up_demo.bin".
    std::string key = ToNarrow(m_ApplicationClass) + "_" + ToNarrow(m_ApplicationCode);
    std::string version = GetConfigDocument(g_ConfigName).GetValue(key);
    // With no recorded version the service is asked what follows "0.0.0".
    if (version.empty())
        version = "0.0.0";
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Current version is: " + version);

    // One round installs one version: 1.0 may lead to 1.1 and that to 1.3. A refusal, a failed
    // download or a reply without an update gives back the version passed in, which ends the loop.
    // CheckManifest accepts only newer versions, so a chain cannot circle.
    for (;;)
    {
        const std::string next = GetUpdateFrom(version);
        if (next == version)
            break;
        version = next;
        UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Update to version: " + version);
    }

    key = ToNarrow(m_ApplicationClass) + "_" + ToNarrow(m_ApplicationCode);
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, key + " update key to " + version);
    ConfigDocument& config = GetConfigDocument(g_ConfigName);
    // Written once the chain is over, even if the version has not changed. A round that ends the
    // process never gets here, so the document keeps the version from before the run.
    config.SetValue(key, version);
    config.m_Document.Save(g_ConfigName, kXmlSaveToFile);
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Update updater config finsih.");

    // Files that are still in the storage folder, from this run or an earlier one, get another
    // try.
    CheckUnprocessedFiles();
    UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Update process finish");
    return true;
}

// Gives back the version now reached; the same text as currentVersion tells RunUpdate to stop.
std::string Upkeeper::GetUpdateFrom(const std::string& currentVersion)
{
    const std::string url = m_Settings.m_UpdateService +
                            FillUpdateTemplate(ToNarrow(m_ApplicationClass), ToNarrow(m_ApplicationCode),
                                               currentVersion, os::UnixTimeSeconds());
    UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "Formed update URL: " + url);
    std::string replyError;
    const std::string resp =
        GetUrlContent(url, m_Settings.m_MaxReplySize, m_Settings.m_StallTimeout, &replyError);
    if (!replyError.empty())
        UPKEEPER_LOG(kF2PLogErr, kGetUpdateFrom, "Update service reply abandoned: " + replyError);
    UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "Update URL responce: " + resp);

    // Logs the failed condition and yields currentVersion, so each check below can end the chain
    // with one return.
    const auto failed = [&](const char* condition)
    {
        UPKEEPER_LOG(kF2PLogWarn, kGetUpdateFrom, AssertionText(condition));
        return currentVersion;
    };
    Json::Value jsonRoot;
    if (!bounded_json::ReadJson(resp, jsonRoot))
        return failed(R"(jsonReader.parse(resp, jsonRoot))");
    // Member tests on a value that is no object would throw; such a reply has no update either.
    if (!jsonRoot.isObject() || !jsonRoot.isMember("update"))
        return failed(R"(jsonRoot.isMember(\"update\"))");
    // Through a const reference operator[] only reads; on a mutable value it would add missing
    // members.
    const Json::Value& update = jsonRoot["update"];
    if (!update.isObject())
        return failed(R"(jsonRoot[\"update\"].isObject())");
    if (!update.isMember("version") || !update["version"].isString())
        return failed(R"(jsonRoot[\"update\"].isMember(\"version\"))");
    if (!update.isMember("link") || !update["link"].isString())
        return failed(R"(jsonRoot[\"update\"].isMember(\"link\"))");
    const std::string nextVersion = update["version"].asString();
    const std::string link = update["link"].asString();

    UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "Require update.");
    const int result = DownloadAndExtract(link, nextVersion, currentVersion);
    UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "DownloadAndExtract finished.");
    switch (result)
    {
    case kPackageHandled:
        return nextVersion;
    case kInstallerStarted:
        UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "Recive termitaning .exe.");
        // EndProcess does not come back, so this case needs no break.
        EndProcess(1);
    case kNotEnoughSpace:
        UPKEEPER_LOG(kF2PLogInfo, kGetUpdateFrom, "Unable update");
        EndProcess(1);
    default:
        // Nothing was installed: the chain ends at the version reached before.
        return currentVersion;
    }
}

double Upkeeper::GetFreeDiskSpace() const
{
    // A setting of 0 or more replaces the real figure; a negative one asks the system.
    if (m_Settings.m_FreeSpaceOverride >= 0)
        return m_Settings.m_FreeSpaceOverride;
    // The files go to the current directory, whatever drive the program itself lies on.
    return os::FreeDiskSpace(".");
}

std::string Upkeeper::StorageFolder() const
{
    // Class "demo" and code "7" give "updater/demo7"; the download and unpack folders end in the
    // same name.
    return std::string(kWorkFolder) + "/" + ToNarrow(m_ApplicationClass) + ToNarrow(m_ApplicationCode);
}

std::string Upkeeper::DownloadFolder() const
{
    return std::string(kDownloadFolder) + "/" + ToNarrow(m_ApplicationClass) + ToNarrow(m_ApplicationCode);
}

std::string Upkeeper::UnpackFolder() const
{
    return std::string(kUnpackFolder) + "/" + ToNarrow(m_ApplicationClass) + ToNarrow(m_ApplicationCode);
}

void Upkeeper::RemoveStaleDownloads()
{
    // What an interrupted run left half downloaded or half unpacked was never verified whole.
    for (const std::string& folder : {DownloadFolder(), UnpackFolder()})
        if (os::PathExists(folder))
        {
            UPKEEPER_LOG(kF2PLogInfo, kRunUpdate, "Removing what an interrupted run left in " + folder);
            os::DeleteTree(folder);
        }
}

// Takes one package through a fixed order: free space, signed manifest, download, digest, then
// installer or unpacking. GetUpdateFrom acts on the return value: handled moves the chain on,
// failed ends it, and the other two end the process.
int Upkeeper::DownloadAndExtract(const std::string& link, const std::string& version,
                                 const std::string& installedVersion)
{
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "call. Check for free Space");
    const double size = GetDownloadSize(link);
    const double freeSpace = GetFreeDiskSpace();
    // An unknown size is -1 and skips the check. A package of 100 MB needs 400 MB free. Written as
    // a negation, the test also refuses when a figure is not a number.
    if (size != -1 && !(4 * size <= freeSpace))
    {
        F2P_LOG(*this, kF2PLogErr, 0, kDownloadAndExtract,
                "Unsefisecnt free space on disc. Space " + DoubleToText(freeSpace) + " require " +
                    DoubleToText(4 * size));
        // GetUpdateFrom ends the process on this result, so Run never reaches its own "completed".
        SendNotice("completed");
        return kNotEnoughSpace;
    }

    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, std::string("TargetDir is. ") + kWorkFolder);
    if (!os::IsFolder(kWorkFolder))
    {
        UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Just create");
        os::CreateFolders(kWorkFolder);
    }
    const std::string storage = StorageFolder();
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Storage dir is. " + storage);
    if (!os::IsFolder(storage))
    {
        os::CreateFolders(storage);
        UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Just create");
    }

    PackageManifest manifest;
    // Comes before the package is fetched, so a refused version costs only two small transfers.
    if (!CheckManifest(link, version, installedVersion, manifest))
        return kPackageFailed;

    EnsureTransferLibrary();
    CURL* curl = curl_easy_init();
    if (!curl)
    {
        UPKEEPER_LOG(kF2PLogWarn, kDownloadAndExtract, AssertionText("curl != NULL"));
        return kPackageFailed;
    }
    const std::string name = ToNarrow(m_ApplicationClass) + ToNarrow(m_ApplicationCode);
    const std::string downloads = DownloadFolder();
    os::CreateFolders(downloads);
    const std::string packagePath = downloads + "/" + name + ".zip";
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Target ZIP is. " + packagePath);
    std::FILE* fp = std::fopen(packagePath.c_str(), "wb");
    if (!fp)
    {
        UPKEEPER_LOG(kF2PLogWarn, kDownloadAndExtract, AssertionText("fp != NULL"));
        curl_easy_cleanup(curl);
        return kPackageFailed;
    }
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Curl start");
    const TransferResult transfer = DownloadToFile(curl, link, fp, m_BusClient.get(),
                                                   m_Settings.m_MaxPackageSize, m_Settings.m_StallTimeout);
    curl_easy_cleanup(curl);
    // Buffered bytes are written at the latest on closing, so a full disk may show only in this
    // result.
    const bool written = std::fclose(fp) == 0;
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Curl finish");
    // Sent whether or not the transfer worked, as the result is looked at only below.
    SendNotice("DownloadFinish");

    if (!transfer.ok || !written)
    {
        UPKEEPER_LOG(kF2PLogErr, kDownloadAndExtract,
                     "Package " + link + " was not downloaded: " +
                         (transfer.ok ? "the file could not be written" : transfer.error));
        os::DeleteTree(downloads);
        return kPackageFailed;
    }
    std::string digest;
    // The bytes on disk are hashed, not the ones received, so a damaged write is caught as well.
    // Both digests are lower-case, which lets them be compared as text.
    if (!FileSha256(packagePath, digest) || digest != manifest.sha256)
    {
        UPKEEPER_LOG(kF2PLogErr, kDownloadAndExtract,
                     "Package " + link + " refused: its SHA-256 digest " + digest +
                         " is not the one its signed manifest names");
        os::DeleteTree(downloads);
        return kPackageFailed;
    }
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Package verified: version " + manifest.version);

    // The link's ending decides, in lower case only. An installer is named like "demo7.zip.exe"
    // and moved out before the download folder is deleted.
    if (EndsWith(link, ".exe"))
    {
        const std::string installer = storage + "/" + name + ".zip.exe";
        os::MoveReplacing(packagePath, installer);
        os::DeleteTree(downloads);
        os::SetMode(installer, 0755);
        KillProcesses({ToWide(ProgramFileOf(ToNarrow(m_ProgramFile)))});
        if (os::StartDetachedProcess(installer) < 0)
            UPKEEPER_LOG(kF2PLogErr, kDownloadAndExtract,
                         "The installer " + installer + " could not be started");
        return kInstallerStarted;
    }

    // Unpacked aside first: a run cut short in the middle leaves nothing in the storage folder.
    const std::string unpack = UnpackFolder();
    // Emptied first, so files of an earlier round cannot mix with this package.
    os::DeleteTree(unpack);
    os::CreateFolders(unpack);
    const bool unpacked = UnzipTo(packagePath, unpack);
    UPKEEPER_LOG(kF2PLogInfo, kDownloadAndExtract, "Unzip finish");
    os::DeleteTree(downloads);
    if (!unpacked)
    {
        UPKEEPER_LOG(kF2PLogErr, kDownloadAndExtract,
                     "Package " + link + " did not unpack whole; what it left in " + unpack + " is removed");
        os::DeleteTree(unpack);
        return kPackageFailed;
    }
    // Whole files, each renamed in one step: an interruption now leaves only verified files.
    MoveTree(ToWide(unpack), ToWide(storage));
    os::DeleteTree(unpack);
    ReplaceFiles(storage, kDownloadAndExtract);
    return kPackageHandled;
}

// Fetches the manifest and its signature and fills manifest only from text that has passed the
// key. Each refusal logs its reason and returns false, which makes DownloadAndExtract give up the
// package.
bool Upkeeper::CheckManifest(const std::string& link, const std::string& version,
                             const std::string& installedVersion, PackageManifest& manifest)
{
    const auto refuse = [&](const std::string& why)
    {
        UPKEEPER_LOG(kF2PLogErr, kDownloadAndExtract, "Package " + link + " refused: " + why);
        return false;
    };
    std::string text, signature;
    const TransferResult fetched =
        FetchBytes(link + ".manifest", text, kMaxManifestBytes, m_Settings.m_StallTimeout);
    if (!fetched.ok)
        return refuse("its manifest " + link + ".manifest was not fetched: " + fetched.error);
    const TransferResult signatureFetched =
        FetchBytes(link + ".manifest.sig", signature, kMaxManifestBytes, m_Settings.m_StallTimeout);
    if (!signatureFetched.ok)
        return refuse("its manifest's signature " + link +
                      ".manifest.sig was not fetched: " + signatureFetched.error);
    std::string error;
    // Verified over the bytes exactly as fetched, before parsing, so unsigned text never reaches
    // the parser.
    if (!m_PublisherKey.Verify(text, signature, error))
        return refuse("its manifest's signature: " + error);
    if (!ParsePackageManifest(text, manifest, error))
        return refuse(error);
    // Compared as text: an announced "1.2" and a signed "1.2.0" do not match, though
    // CompareVersions calls them equal.
    if (manifest.version != version)
        return refuse("its signed manifest names version " + manifest.version + ", the service announced " +
                      version);
    // An old manifest keeps its valid signature, so the order of versions is what rules out going
    // back.
    if (CompareVersions(manifest.version, installedVersion) <= 0)
        return refuse("its signed version " + manifest.version + " is not newer than the installed " +
                      installedVersion);
    return true;
}

// Ends the programs that have a new .exe waiting in the storage folder, then moves the folder's
// content over the application's files. The list has to be made first, because the move takes the
// files out of storage.
void Upkeeper::ReplaceFiles(const std::string& storageFolder, const char* function)
{
    const std::u16string storage = ToWide(storageFolder);
    const std::u16string programName = ToWide(ProgramFileOf(ToNarrow(m_ProgramFile)));
    std::vector<std::u16string> killList = ListExeFiles(storage);
    // The program's own .exe is among the new files, so Run is told to leave out "completed".
    if (!programName.empty() && std::find(killList.begin(), killList.end(), programName) != killList.end())
        m_Relaunch = true;
    // With this library present the program has to end even if its own .exe is not in the package.
    if (FileExists(storage, u"wrapper.dll"))
    {
        killList.push_back(programName);
        m_Relaunch = true;
    }
    UPKEEPER_LOG(kF2PLogInfo, function, std::string("Kill require ") + (m_Relaunch ? "1" : "0"));
    // The wait applies only if KillProcesses returns true, so otherwise the files are moved at
    // once.
    if (KillProcesses(killList))
        os::SleepMs(kKillSettleMs);
    UPKEEPER_LOG(kF2PLogInfo, function, "Kill finish");
    MoveTree(storage, u"");
    UPKEEPER_LOG(kF2PLogInfo, function, "Replace finish");
}

void Upkeeper::CheckUnprocessedFiles()
{
    UPKEEPER_LOG(kF2PLogInfo, kCheckUnprocessedFiles, "call");
    const std::string storage = StorageFolder();
    UPKEEPER_LOG(kF2PLogInfo, kCheckUnprocessedFiles, "Cheking unprocessed files. " + storage);
    if (!os::IsFolder(storage))
    {
        UPKEEPER_LOG(kF2PLogInfo, kCheckUnprocessedFiles, "No target dir");
        return;
    }
    UPKEEPER_LOG(kF2PLogInfo, kCheckUnprocessedFiles, "Has dir");
    // No digest is checked again, as DownloadAndExtract puts files here only after its checks.
    ReplaceFiles(storage, kCheckUnprocessedFiles);
}
