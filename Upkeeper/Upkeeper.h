#pragma once
// The updater: asks the update service for the next version of the shell's application, downloads
// and checks each package, unpacks it, stops the programs it replaces, moves its files into the
// application folder (the current directory) and records the version reached in "up_<class>.bin".
// Progress goes to the shell as bus notices; "completed" ends every run that did not stop the
// shell's own program, which main starts again instead.

#include "F2PLogSource/F2PLogSource.h"
#include "Upkeeper/PackageSignature.h"
#include "Upkeeper/UpkeeperSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class ZMQClient;

class Upkeeper : public F2PLogSource
{
public:
    enum DownloadResult
    {
        kPackageHandled = 0,   // unpacked and moved into place
        kInstallerStarted = 1, // the package was an installer, now running
        kNotEnoughSpace = 2,   // refused before downloading; "completed" was sent
        kPackageFailed = 3,    // not downloaded, not authentic or not unpacked whole: nothing installed
    };

    // An unnamed source ("UnName_" and the next number), logging through the process's manager.
    explicit Upkeeper(UpkeeperSettings settings = UpkeeperSettings());
    ~Upkeeper() override;

    // The whole update against the shell's bus on busPort; always true. The texts are UTF-8.
    bool Run(const std::string& programFile, const std::string& applicationClass,
             const std::string& applicationCode, int busPort);
    // Follows the service's chain of versions, records the one reached, retries unprocessed files.
    bool RunUpdate(const std::string& applicationClass, const std::string& applicationCode);
    // Asks for the update after currentVersion and installs it: the version reached. Ends the process
    // with code 1 after starting an installer or refusing for lack of disk space.
    std::string GetUpdateFrom(const std::string& currentVersion);
    // Installs the package at link, which the service announced as version, over installedVersion
    // (a DownloadResult). Its signed manifest must name that version, newer than installedVersion.
    int DownloadAndExtract(const std::string& link, const std::string& version,
                           const std::string& installedVersion);
    // Moves what earlier runs left in the storage folder into place.
    void CheckUnprocessedFiles();

    // Bytes free where the files go (the current directory), or the settings' figure.
    double GetFreeDiskSpace() const;

    // Set when the shell's program had to be stopped; main then starts it again.
    bool Relaunch() const { return m_Relaunch; }
    const UpkeeperSettings& Settings() const { return m_Settings; }
    void SetSettings(UpkeeperSettings settings) { m_Settings = std::move(settings); }
    // Reads the settings file, logging what it cannot use; defaults stand in for a missing file.
    void LoadSettings(const std::string& path);

    // Flushes the log and ends the process with code.
    [[noreturn]] static void EndProcess(int code);

private:
    std::string StorageFolder() const;
    std::string DownloadFolder() const;
    std::string UnpackFolder() const;
    void RemoveStaleDownloads();
    // Fetches and checks the package's signed manifest before anything of the package is downloaded.
    bool CheckManifest(const std::string& link, const std::string& version,
                       const std::string& installedVersion, PackageManifest& manifest);
    // Stops the programs the storage folder brings and moves its files into place; logs as function.
    void ReplaceFiles(const std::string& storageFolder, const char* function);
    void SendNotice(const std::string& notice);

    std::unique_ptr<ZMQClient> m_BusClient;
    bool m_Relaunch = false;
    std::u16string m_ProgramFile;
    std::u16string m_ApplicationClass;
    std::u16string m_ApplicationCode;
    UpkeeperSettings m_Settings;
    PublisherKey m_PublisherKey;
};

// The decimal integer at the start of text (white space, a sign and digits, as a stream reads it);
// value keeps its previous content when none can be read or it does not fit.
void ParseInt(const std::string& text, int& value);
std::string Int64ToText(int64_t value);
// The part of a path after its last "/" or "\", or the whole path.
std::string ProgramFileOf(const std::string& path);
// True for an application class or code that can name files: not empty, UTF-8, not starting with
// ".", without "/", "\" or "..".
bool IsSafeApplicationName(const std::string& name);
// The query-safe form of a value: every byte outside A-Z a-z 0-9 - . _ ~ becomes %XX.
std::string PercentEncode(const std::string& value);
// The update request's path and query with each placeholder filled once, at its first occurrence.
std::string FillUpdateTemplate(const std::string& applicationClass, const std::string& applicationCode,
                               const std::string& version, int64_t timeStamp);
