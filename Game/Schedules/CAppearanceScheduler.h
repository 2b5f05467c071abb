#pragma once
// The appearance schedules of the chest and of the decor quest. Each keeps the dated entries of an XML
// file that the game downloads from the resource server (or of a local debug file that replaces the
// download while it exists), turns their server times into the local clock with the game server's
// time, picks the entry that runs now and asks again when the next entry begins or the current one
// ends. Its owner reads the current entry.
//
// Main thread only: the downloader and the time client deliver their replies in their polls, and the
// internet monitor hands its changes over in its own per-frame dispatch. Replies that arrive after
// the scheduler has gone find its alive token expired and do nothing.

#include "Game/Windows/Common/CClockCountdown.h"
#include "engine/ObString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CFileDownloader;
class CTimeClient;

// Times are whole seconds since 1970: as stated by the file (server time), and moved by the offset
// between the local clock and the server's.
struct ScheduleEntry
{
    virtual ~ScheduleEntry() = default;

    ob::ShortString m_Id;
    int64_t m_Start = 0;
    int64_t m_End = 0;
    int64_t m_LocalStart = 0;
    int64_t m_LocalEnd = 0;
};

struct ChestScheduleEntry : ScheduleEntry
{
    std::vector<ob::ShortString> m_Boosters; // "map_booster" children; the first is the prize
};

struct DecorScheduleEntry : ScheduleEntry
{
    ob::ShortString m_HogId;
    ob::ShortString m_HogClip;
    std::vector<ob::ShortString> m_Decors; // "decor" children
};

// The schedule files' dates: "%Y-%m-%dT%H:%M:%S" on the wall clock of a zone seven hours behind UTC.
inline constexpr char kScheduleTimeFormat[] = "%Y-%m-%dT%H:%M:%S";
inline constexpr int64_t kScheduleZoneSeconds = 25200;
// Seconds since 1970 of a schedule date; false for a text that does not read.
bool ParseScheduleTime(const std::string& text, int64_t& seconds);

using ScheduleEntryMaker = std::unique_ptr<ScheduleEntry> (*)(const ob::core::CSettingsGroup& element);
// The entry records with their own fields read (id, start and end are read by ReadScheduleEntries).
std::unique_ptr<ScheduleEntry> MakeChestScheduleEntry(const ob::core::CSettingsGroup& element);
std::unique_ptr<ScheduleEntry> MakeDecorScheduleEntry(const ob::core::CSettingsGroup& element);
// Reads a schedule document: every child of its first element is an entry, sorted by stated start.
// An entry whose "start" or "end" does not read is logged on the channel with the source and left out.
std::vector<std::unique_ptr<ScheduleEntry>> ReadScheduleEntries(const ob::core::CSettingsGroup& document,
                                                                const std::string& source,
                                                                const char* channel, ScheduleEntryMaker make);

class CAppearanceScheduler
{
public:
    struct Traits
    {
        const char* m_Channel;       // the log channel
        const char* m_FileName;      // the downloaded file, in the properties folder
        const char* m_DebugFileName; // the local file that replaces it
        const char* m_TimeClass;     // "class" of the server-time request
        int64_t m_ShortestRecheckMs; // also the retry after a failed time request
    };

    // Minimum time between two download requests.
    static constexpr int64_t kDownloadIntervalSeconds = 5;

    // Paths from the schedule host's properties folder, URL from the resource URL; the time client is
    // the process's unless one is given (it is polled by its owner, not here).
    CAppearanceScheduler(const Traits& traits, CTimeClient* timeClient = nullptr);
    virtual ~CAppearanceScheduler();
    CAppearanceScheduler(const CAppearanceScheduler&) = delete;
    CAppearanceScheduler& operator=(const CAppearanceScheduler&) = delete;

    // Joins the application's activation and the internet monitor, parses what is on disk and asks
    // for a download.
    void Init();
    // Per frame: the countdown and the downloader's completed requests.
    void Advance();

    void RequestDownload();
    // The debug file when it exists, else the downloaded file; the server time is asked for when the
    // file has entries.
    void Parse();
    void RequestServerTime(bool showOffline);
    // The first entry the owner would start now asks for the server time, with the offline notice.
    void CheckForNewEntry();

    const ScheduleEntry* GetCurrentEntryBase() const;
    const std::vector<std::unique_ptr<ScheduleEntry>>& GetEntries() const { return m_Entries; }
    CClockCountdown& GetCountdown() { return m_Countdown; }
    const std::string& GetDownloadedPath() const { return m_DownloadedPath; }
    const std::string& GetDebugPath() const { return m_DebugPath; }
    const Traits& GetTraits() const { return m_Traits; }
    // A download was sent and its reply not yet handled.
    bool IsDownloadPending() const;

    // ReadScheduleEntries with this scheduler's entry kind and log channel.
    std::vector<std::unique_ptr<ScheduleEntry>> ReadEntries(const ob::core::CSettingsGroup& document,
                                                            const std::string& source) const;

    // From the server time: moves the entries to the local clock, picks the current one and starts
    // the re-check countdown.
    void OnServerTime(int32_t serverTime);
    void OnServerTimeFailed(bool showOffline);

protected:
    virtual ScheduleEntryMaker GetEntryMaker() const = 0;
    virtual int32_t GetSavedCrc() const = 0;
    virtual void SetSavedCrc(int32_t crc) = 0;
    // Whether the owner would start this entry now.
    virtual bool IsNewEntry(const ScheduleEntry& entry, int64_t now) const = 0;
    virtual void OnTimeFailed(bool /*showOffline*/) {}
    // The owner's refresh when the game becomes active.
    virtual void RefreshOwner() = 0;

private:
    void OnDownloaded();
    void OnActivated(bool active);
    void OnInternetChanged(bool available);

    const Traits m_Traits;
    CTimeClient* m_TimeClient;
    std::vector<std::unique_ptr<ScheduleEntry>> m_Entries;
    int m_Current = -1;
    CClockCountdown m_Countdown;
    std::string m_DownloadedPath;
    std::string m_DebugPath;
    std::unique_ptr<CFileDownloader> m_Downloader;
    int64_t m_LastDownloadRequest = 0;
    bool m_Initialised = false;
    // Held weakly by every callback handed out.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

class CChestState;
class CDecorQuestState;

// What the chest scheduler needs of the chest that owns it.
class IChestScheduleOwner
{
public:
    virtual ~IChestScheduleOwner() = default;
    virtual CChestState& GetChestState() = 0;
    virtual int GetChestMode() const = 0;
    virtual int64_t GetShowWindowCooldown() const = 0;
    virtual bool IsTimeUp() const = 0;
    // The chest's per-frame update, run once.
    virtual void UpdateChest() = 0;
    virtual void OpenStartWindow() = 0;
    virtual void ShowOfflineInfo() = 0;
};

class CChestScheduler final : public CAppearanceScheduler
{
public:
    static const Traits kTraits;

    explicit CChestScheduler(IChestScheduleOwner& owner, CTimeClient* timeClient = nullptr);

    const ChestScheduleEntry* GetCurrentEntry() const;
    // The current entry's first booster; empty without one.
    ob::ShortString GetCurrentBooster() const;
    // The chest's update, then the start window when the chest runs, its reminder is due and its
    // time is not up.
    void RefreshChest();

protected:
    ScheduleEntryMaker GetEntryMaker() const override { return &MakeChestScheduleEntry; }
    int32_t GetSavedCrc() const override;
    void SetSavedCrc(int32_t crc) override;
    bool IsNewEntry(const ScheduleEntry& entry, int64_t now) const override;
    void OnTimeFailed(bool showOffline) override;
    void RefreshOwner() override { RefreshChest(); }

private:
    IChestScheduleOwner& m_Owner;
};

// What the decor scheduler needs of the decor quest that owns it.
class IDecorScheduleOwner
{
public:
    virtual ~IDecorScheduleOwner() = default;
    virtual CDecorQuestState& GetDecorQuestState() = 0;
    // The decor quest's update, run once.
    virtual void Tick() = 0;
};

class CDecorScheduler final : public CAppearanceScheduler
{
public:
    static const Traits kTraits;

    explicit CDecorScheduler(IDecorScheduleOwner& owner, CTimeClient* timeClient = nullptr);

    const DecorScheduleEntry* GetCurrentEntry() const;

protected:
    ScheduleEntryMaker GetEntryMaker() const override { return &MakeDecorScheduleEntry; }
    int32_t GetSavedCrc() const override;
    void SetSavedCrc(int32_t crc) override;
    // An entry that started later than the last one the quest served (by stated start), running now.
    bool IsNewEntry(const ScheduleEntry& entry, int64_t now) const override;
    void RefreshOwner() override { m_Owner.Tick(); }

private:
    IDecorScheduleOwner& m_Owner;
};

} // namespace game
