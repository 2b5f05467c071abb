/*
 * Runs dated appearances for two owners, a chest and a decor quest, through one shared scheduler.
 * Data goes from an XML file to a list of entries sorted by start; a server-time reply then shifts
 * them to the local clock, picks the running one and arms a countdown that asks for the time
 * again. A download reaches the list only when its checksum differs from the one kept in the
 * owner's state. The two subclasses supply the entry type, the place of that checksum and the test
 * for a new entry. Parsing calls these virtual functions, so it starts from Init and not from the
 * base constructor, and Advance has to run regularly for countdown and downloads to progress.
 */
#include "Game/Schedules/CAppearanceScheduler.h"

#include "Game/Events/CTimeClient.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CFileDownloader.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/fs/Crc.h"
#include "os/calendar.h"
#include "os/folders.h"

#include <algorithm>
#include <limits>

namespace game
{

namespace
{

// IsNewEntry accepts an entry only in this mode, and RefreshChest opens no start window in it.
constexpr int kChestModeCooldown = 10;

// An empty folder gives an empty path instead of "/name", which would point at the root of the
// file system. The constructor and FileExists both take an empty path as "no file".
std::string JoinFolder(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string() : folder + "/" + name;
}

bool FileExists(const std::string& path)
{
    return !path.empty() && os::IsFile(path);
}

ob::ShortString Fixed(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.GetFixedString(ob::ShortString(key));
}

// The "id" of every child element named `name`, in document order.
std::vector<ob::ShortString> ChildIds(const ob::core::CSettingsGroup& element, const char* name)
{
    std::vector<ob::ShortString> ids;
    for (const auto& child : element.GetChildren())
        if (child->GetName().View() == name)
            ids.push_back(Fixed(*child, "id"));
    return ids;
}

} // namespace

bool ParseScheduleTime(const std::string& text, int64_t& seconds)
{
    // Zeroed first, so members that the format does not fill hold no garbage when the time is
    // converted.
    std::tm utc{};
    if (!os::ParseCalendarTime(text.c_str(), kScheduleTimeFormat, utc))
        return false;
    const int64_t t = MakeTimeUtc(utc);
    // -1 is both the error result and the valid second 1969-12-31T23:59:59, so it is refused
    // unless the parsed date is that day.
    if (t == -1 && !(utc.tm_year == 69 && utc.tm_mon == 11 && utc.tm_mday == 31))
        return false;
    // The text is read as if it were UTC, then moved by the zone: "1970-01-01T00:00:00" converts
    // to 0 and yields 25200, which is 07:00 UTC. The output is written only on success.
    seconds = t + kScheduleZoneSeconds;
    return true;
}

std::unique_ptr<ScheduleEntry> MakeChestScheduleEntry(const ob::core::CSettingsGroup& element)
{
    auto entry = std::make_unique<ChestScheduleEntry>();
    entry->m_Boosters = ChildIds(element, "map_booster");
    return entry;
}

std::unique_ptr<ScheduleEntry> MakeDecorScheduleEntry(const ob::core::CSettingsGroup& element)
{
    auto entry = std::make_unique<DecorScheduleEntry>();
    entry->m_HogId = Fixed(element, "hog_id");
    entry->m_HogClip = Fixed(element, "hog_clip");
    entry->m_Decors = ChildIds(element, "decor");
    return entry;
}

std::vector<std::unique_ptr<ScheduleEntry>> ReadScheduleEntries(const ob::core::CSettingsGroup& document,
                                                                const std::string& source,
                                                                const char* channel, ScheduleEntryMaker make)
{
    std::vector<std::unique_ptr<ScheduleEntry>> entries;
    const ob::core::CSettingsGroup* root = document.GetFirstChild();
    if (root == nullptr)
        return entries;
    for (const auto& child : root->GetChildren())
    {
        std::unique_ptr<ScheduleEntry> entry = make(*child);
        entry->m_Id = Fixed(*child, "id");
        bool read = true;
        for (const char* key : {"start", "end"})
        {
            const std::string text = child->GetAttributeString(ob::ShortString(key));
            // The first letter tells the two keys apart: "start" fills m_Start, "end" fills m_End.
            int64_t& field = key[0] == 's' ? entry->m_Start : entry->m_End;
            if (!ParseScheduleTime(text, field))
            {
                ob::diag::CLog::Instance().Write(channel, 3, "%s: entry '%s' has a %s that is no date: '%s'",
                                                 source.c_str(), entry->m_Id.c_str(), key, text.c_str());
                // One bad date drops the whole entry, and leaving the loop here means a single log
                // line even if both dates are bad. The remaining entries are still read.
                read = false;
                break;
            }
        }
        if (read)
            entries.push_back(std::move(entry));
    }
    // Stable, so entries with equal starts keep their document order. OnServerTime takes the first
    // running entry, which makes this order decide between them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->m_Start < b->m_Start; });
    return entries;
}

CAppearanceScheduler::CAppearanceScheduler(const Traits& traits, CTimeClient* timeClient)
    : m_Traits(traits), m_TimeClient(timeClient)
{
    const std::string folder = Service<IScheduleHost>()->GetPropertiesFolder();
    m_DownloadedPath = JoinFolder(folder, traits.m_FileName);
    m_DebugPath = JoinFolder(folder, traits.m_DebugFileName);
    // Without a properties folder there is no downloader: RequestDownload returns at once and
    // Parse finds no file.
    if (!m_DownloadedPath.empty())
        m_Downloader =
            std::make_unique<CFileDownloader>(GetResourceUrl() + "/" + traits.m_FileName, m_DownloadedPath);
    // The callback holds the token weakly; a strong copy would keep it from ever expiring. m_Alive
    // is the last member declared and so the first destroyed, which means it has already expired
    // while the countdown and the downloader are being torn down.
    std::weak_ptr<int> alive = m_Alive;
    m_Countdown.elapsed.Connect(this,
                                [this, alive]
                                {
                                    if (!alive.expired())
                                        RequestServerTime(false);
                                });
}

CAppearanceScheduler::~CAppearanceScheduler()
{
    // The connections exist only after Init, so a scheduler that was never initialised does not
    // touch the host or the monitor here.
    if (m_Initialised)
    {
        Service<IScheduleHost>()->DisconnectActivation(this);
        CInternetMonitor::Instance().changed.Disconnect(this);
    }
}

// May be called again: the signals are connected once, while parsing and the download request are
// repeated.
void CAppearanceScheduler::Init()
{
    if (!m_Initialised)
    {
        m_Initialised = true;
        std::weak_ptr<int> alive = m_Alive;
        Service<IScheduleHost>()->ConnectActivation(this,
                                                    [this, alive](bool active)
                                                    {
                                                        if (!alive.expired())
                                                            OnActivated(active);
                                                    });
        // The monitor emits from its per-frame dispatch on the main thread: its thread only queues.
        CInternetMonitor::Instance().changed.Connect(this,
                                                     [this, alive](bool available)
                                                     {
                                                         if (!alive.expired())
                                                             OnInternetChanged(available);
                                                     });
    }
    // The file already on disk is used straight away; a download replaces its entries later, and
    // only if the content changed.
    Parse();
    RequestDownload();
}

void CAppearanceScheduler::Advance()
{
    m_Countdown.Update();
    if (m_Downloader)
        m_Downloader->Poll();
}

void CAppearanceScheduler::RequestDownload()
{
    if (!m_Downloader)
        return;
    const int64_t now = WallClockSeconds();
    // Zero means that nothing was requested yet, so the first call passes. After a request at
    // second 100, a call at 104 is dropped and one at 105 goes out. This matters because
    // activation and network changes can both ask within moments.
    if (m_LastDownloadRequest != 0 && now - m_LastDownloadRequest < kDownloadIntervalSeconds)
        return;
    m_LastDownloadRequest = now;
    // The saved checksum can outlive the file. Without this reset, downloading the same content
    // again would match it in OnDownloaded and would not be parsed.
    if (!FileExists(m_DownloadedPath))
        SetSavedCrc(0);
    std::weak_ptr<int> alive = m_Alive;
    m_Downloader->Download(
        [this, alive]
        {
            if (!alive.expired())
                OnDownloaded();
        });
}

void CAppearanceScheduler::OnDownloaded()
{
    if (!FileExists(m_DownloadedPath))
        return;
    const int32_t crc =
        static_cast<int32_t>(ob::fs::ComputeFileCrc(ob::Utf8ToWide(m_DownloadedPath).c_str()));
    // Unchanged content keeps the present entries, current index and countdown.
    if (crc == GetSavedCrc())
        return;
    SetSavedCrc(crc);
    Parse();
}

std::vector<std::unique_ptr<ScheduleEntry>>
CAppearanceScheduler::ReadEntries(const ob::core::CSettingsGroup& document, const std::string& source) const
{
    return ReadScheduleEntries(document, source, m_Traits.m_Channel, GetEntryMaker());
}

// Destroys the old entries, so pointers from GetCurrentEntry must not be kept across this call.
// The index is reset with the list it points into, and no entry is current until a server time
// arrives.
void CAppearanceScheduler::Parse()
{
    m_Entries.clear();
    m_Current = -1;
    m_Countdown.Stop();
    std::string source;
    if (FileExists(m_DebugPath))
        source = m_DebugPath;
    else if (FileExists(m_DownloadedPath))
        source = m_DownloadedPath;
    else
        return;
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // The source is chosen by existence alone: a debug file that fails to load leaves the schedule
    // empty and does not fall back to the download.
    if (!document->LoadXmlFile(ob::fs::CPath::FromUtf8(source)))
        return;
    const ob::core::CSettingsGroup* root = document->GetFirstChild();
    if (root == nullptr || root->GetChildren().empty())
        return;
    m_Entries = ReadEntries(*document, source);
    RequestServerTime(false);
}

// The reply comes from the client's later poll, so handlers connected after RequestTime returns
// still receive it. showOffline travels with this one request and does not affect others in
// flight.
void CAppearanceScheduler::RequestServerTime(bool showOffline)
{
    CTimeClient& client = m_TimeClient != nullptr ? *m_TimeClient : CTimeClient::Instance();
    std::shared_ptr<CTimeRequest> request = client.RequestTime(m_Traits.m_TimeClass);
    std::weak_ptr<int> alive = m_Alive;
    request->TimeReceived.Connect(
        [this, alive](int32_t time)
        {
            if (!alive.expired())
                OnServerTime(time);
        });
    request->Failed.Connect(
        [this, alive, showOffline]
        {
            if (!alive.expired())
                OnServerTimeFailed(showOffline);
        });
}

// With local time 10000 and server time 9400 the offset is 600, so an entry stated as 9000 to 9700
// becomes 9600 to 10300 and is running. It ends in 300 s, or 300000 ms, which the decor schedule
// raises to its minimum of 600000.
void CAppearanceScheduler::OnServerTime(int32_t serverTime)
{
    const int64_t now = WallClockSeconds();
    const int64_t offset = now - serverTime;
    for (auto& entry : m_Entries)
    {
        // Computed from the stated times on each reply, so repeated replies do not add up their
        // offsets.
        entry->m_LocalStart = entry->m_Start + offset;
        entry->m_LocalEnd = entry->m_End + offset;
    }
    m_Current = -1;
    // Both in local time: the file's end moved by the same offset as the clock it is compared with.
    int64_t recheck = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const ScheduleEntry& entry = *m_Entries[i];
        // The end is exclusive here: an entry whose local end equals now is over.
        if (entry.m_LocalEnd <= now)
            continue;
        if (entry.m_LocalStart <= now)
        {
            // When entries overlap, the first in start order wins. The others running now do not
            // influence the re-check; they get their turn once the winner has ended.
            if (m_Current < 0)
            {
                m_Current = static_cast<int>(i);
                recheck = std::min(recheck, entry.m_LocalEnd);
            }
        }
        else
            recheck = std::min(recheck, entry.m_LocalStart);
    }
    // Nothing is running or still to come, so there is no moment to wait for. The next time
    // request then comes from a new Parse or an outside call.
    if (recheck == std::numeric_limits<int64_t>::max())
    {
        m_Countdown.Stop();
        return;
    }
    // The minimum limits how often the server is asked. The current entry is not re-evaluated in
    // between, so a change can be picked up later than its exact second.
    m_Countdown.Start(std::max((recheck - now) * 1000, m_Traits.m_ShortestRecheckMs));
}

// The entries and the current index stay as the last successful reply left them. The countdown's
// retry passes false, so a notice belongs to the request that asked for it and is not repeated by
// retries.
void CAppearanceScheduler::OnServerTimeFailed(bool showOffline)
{
    m_Countdown.Start(m_Traits.m_ShortestRecheckMs);
    OnTimeFailed(showOffline);
}

void CAppearanceScheduler::OnActivated(bool active)
{
    if (!active)
        return;
    CheckForNewEntry();
    RequestDownload();
    RefreshOwner();
}

// Losing and regaining the connection are handled alike.
void CAppearanceScheduler::OnInternetChanged(bool /*available*/)
{
    CheckForNewEntry();
    RequestDownload();
}

void CAppearanceScheduler::CheckForNewEntry()
{
    const int64_t now = WallClockSeconds();
    // One request is enough, since its reply re-evaluates the whole list. Until the first reply
    // the local times are both 0, so no entry counts as running and none is reported as new.
    for (const auto& entry : m_Entries)
        if (IsNewEntry(*entry, now))
        {
            RequestServerTime(true);
            return;
        }
}

bool CAppearanceScheduler::IsDownloadPending() const
{
    return m_Downloader && m_Downloader->PendingCount() > 0;
}

const ScheduleEntry* CAppearanceScheduler::GetCurrentEntryBase() const
{
    return m_Current >= 0 ? m_Entries[static_cast<size_t>(m_Current)].get() : nullptr;
}

// ---- Chest ----

const CAppearanceScheduler::Traits CChestScheduler::kTraits = {"CChestScheduler", "chests_schedule.xml",
                                                               "chests_schedule.debug.xml", "chest", 300000};

CChestScheduler::CChestScheduler(IChestScheduleOwner& owner, CTimeClient* timeClient)
    : CAppearanceScheduler(kTraits, timeClient), m_Owner(owner)
{
}

const ChestScheduleEntry* CChestScheduler::GetCurrentEntry() const
{
    // The cast holds because GetEntryMaker makes every entry of this scheduler a
    // ChestScheduleEntry; changing the maker means changing this too.
    return static_cast<const ChestScheduleEntry*>(GetCurrentEntryBase());
}

ob::ShortString CChestScheduler::GetCurrentBooster() const
{
    const ChestScheduleEntry* entry = GetCurrentEntry();
    return entry != nullptr && !entry->m_Boosters.empty() ? entry->m_Boosters.front() : ob::ShortString();
}

void CChestScheduler::RefreshChest()
{
    // The update runs before the mode is read, so the decision below uses the mode it leaves
    // behind.
    m_Owner.UpdateChest();
    const int mode = m_Owner.GetChestMode();
    if (mode == 0 || mode == 1 || mode == kChestModeCooldown)
        return;
    const CChestState& state = m_Owner.GetChestState();
    // With the window last shown at 1000 and a cooldown of 600, it may open from 1600 on.
    if (WallClockSeconds() >= state.m_LastShownTime.Get() + m_Owner.GetShowWindowCooldown() &&
        !m_Owner.IsTimeUp())
        m_Owner.OpenStartWindow();
}

int32_t CChestScheduler::GetSavedCrc() const
{
    return m_Owner.GetChestState().m_FileCrc.Get();
}

void CChestScheduler::SetSavedCrc(int32_t crc)
{
    m_Owner.GetChestState().m_FileCrc.Set(crc);
}

// Beyond the running window, the chest's own timer must have passed and the id must differ from
// the one in its state, so an entry already recorded there does not count as new again.
bool CChestScheduler::IsNewEntry(const ScheduleEntry& entry, int64_t now) const
{
    const CChestState& state = m_Owner.GetChestState();
    return m_Owner.GetChestMode() == kChestModeCooldown && now >= state.m_Timer.Get() &&
           entry.m_Id != state.m_Id.Get() && entry.m_LocalStart <= now && now <= entry.m_LocalEnd;
}

void CChestScheduler::OnTimeFailed(bool showOffline)
{
    if (showOffline)
        m_Owner.ShowOfflineInfo();
}

// ---- Decor ----

const CAppearanceScheduler::Traits CDecorScheduler::kTraits = {"CDecorScheduler", "decor_schedule.xml",
                                                               "decor_schedule.debug.xml", "decor", 600000};

CDecorScheduler::CDecorScheduler(IDecorScheduleOwner& owner, CTimeClient* timeClient)
    : CAppearanceScheduler(kTraits, timeClient), m_Owner(owner)
{
}

const DecorScheduleEntry* CDecorScheduler::GetCurrentEntry() const
{
    // Valid for the same reason as in the chest scheduler: the maker here creates only
    // DecorScheduleEntry objects.
    return static_cast<const DecorScheduleEntry*>(GetCurrentEntryBase());
}

int32_t CDecorScheduler::GetSavedCrc() const
{
    return m_Owner.GetDecorQuestState().m_ScheduleCrc.Get();
}

void CDecorScheduler::SetSavedCrc(int32_t crc)
{
    m_Owner.GetDecorQuestState().m_ScheduleCrc.Set(crc);
}

bool CDecorScheduler::IsNewEntry(const ScheduleEntry& entry, int64_t now) const
{
    // Compares stated starts, which do not move with the local clock's offset. With 5000 saved, an
    // entry starting at 5000 is refused and one at 5001 can pass.
    return entry.m_Start > m_Owner.GetDecorQuestState().m_LastScheduleTime.Get() &&
           entry.m_LocalStart <= now && now <= entry.m_LocalEnd;
}

} // namespace game
