/*
 * Builds the map's decors from the config and the saved state, ties each one to its scene places,
 * and moves them between the decor panel and the map. Selecting a decor shows previews at its
 * places; a tap on a preview's button installs, moves or removes it. Installing flies the panel
 * icon to the place, while removing sends the decor out as a drop and finishes when that drop's
 * batch ends. The transfer state spans both animations and tells lookups and previews what to
 * ignore meanwhile. Saved place and current place pointer change together through SetPlace, and
 * delayed callbacks check the store's alive token before touching an item.
 */
#include "Game/Decor/CDecorStore.h"

#include "Game/Decor/CDecorPlace.h"
#include "Game/Economy/CFund.h"
#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CMap.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cmath>

namespace game
{

// Set when a removal starts and cleared in OnRemoved, once the decor is off its place.
bool g_decorDropPending = false;

namespace
{

constexpr int kScrollMs = 500;
// Used when the scene or screen reports no positive size, so the ratios in ShowPreviews do not
// divide by zero.
constexpr float kLogicalWidth = 2732.0f;
constexpr float kLogicalHeight = 1536.0f;

// A decimal number; absent or empty reads 0. Any other text is shown once and reads 0, so one bad
// attribute costs only its own value.
int32_t ReadInt(const ob::core::CSettingsGroup& element, const char* key)
{
    int32_t value = 0;
    if (!ReadWholeInt(element, key, value))
        ob::diag::ShowMessage(2, "bad cast", "%s: \"%s\" of \"%s\" is not a number: '%s'", kDecorsConfigPath,
                              key, element.GetName().c_str(),
                              element.GetAttributeString(ob::ShortString(key)).c_str());
    return value;
}

ob::ShortString ReadString(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.GetFixedString(ob::ShortString(key));
}

// Looked up afresh on each use because the map can be absent; callers must handle null.
CDropManager* CurrentDropManager()
{
    CMap* map = CMap::Current();
    return map != nullptr ? map->GetActiveDropManager() : nullptr;
}

} // namespace

// The sizeof counts the terminating zero, hence the minus one. An id shorter than the prefix is
// compared whole and so does not match.
bool IsDecorItem(std::string_view itemId)
{
    return itemId.substr(0, sizeof kDecorPrefix - 1) == kDecorPrefix;
}

// ---- CDecorItem ----

CDecorItem::CDecorItem(CDecorStore& store, const ob::core::CSettingsGroup& element,
                       CDecorsCollectionState& states)
    : m_Store(store)
{
    m_Id = ReadString(element, "id");
    m_Title = ReadInt(element, "title");
    m_Descr = ReadInt(element, "descr");
    m_Image = ReadString(element, "image");
    m_BigImage = ReadString(element, "big_image");
    m_QuestIcon = ReadString(element, "quest_icon");
    m_Preview = ReadString(element, "preview");
    // The item keeps a pointer into the collection, so the saved state must outlive the item.
    m_State = &states.GetDecorState(m_Id);

    qe::CScene* scene = store.GetScene();
    for (const auto& child : element.GetChildren())
    {
        if (std::string_view(child->GetName().c_str()) != "place")
            continue;
        const ob::ShortString placeId = ReadString(*child, "id");
        const ob::ShortString object = ReadString(*child, "object");
        auto* place = scene != nullptr ? dynamic_cast<CDecorPlace*>(scene->FindObject(object)) : nullptr;
        // A place whose object is missing from the scene or has another type is dropped here, so
        // the default below is the first place that resolved, not simply the first one listed.
        if (place == nullptr)
            continue;
        if (m_DefaultPlace.Empty())
            m_DefaultPlace = placeId;
        m_Places[placeId] = place;
    }
}

CDecorItem::~CDecorItem()
{
    // Decors can share a place, so a place is unbound only if it still points to this decor. The
    // scene's places must therefore still exist when the decor is destroyed.
    for (auto& [id, place] : m_Places)
        if (place->GetDecor() == this)
            place->Bind(nullptr, id);
}

bool CDecorItem::IsAcquired() const
{
    return m_State->m_Acquired.Get();
}

const ob::ShortString& CDecorItem::GetPlaceId() const
{
    return m_State->m_Place.Get();
}

// Brings the saved place into line with the places that resolved, then shows the decor there. If
// the save says "b" but only "a" and "c" exist, with "a" listed first, the save becomes "a" and
// the decor stands at "a". With no places left the saved place becomes empty.
void CDecorItem::BindPlaces()
{
    ob::ShortString saved = m_State->m_Place.Get();
    if (!saved.Empty() && m_Places.count(saved) == 0)
    {
        saved = m_DefaultPlace;
        m_State->m_Place.Set(saved);
    }
    // A decor with a place counts as acquired, even if the save lacks the flag; the loop below
    // shows only acquired decors.
    if (!saved.Empty())
        m_State->m_Acquired.Set(true);
    for (auto& [id, place] : m_Places)
    {
        place->Bind(this, id);
        if (IsAcquired() && !saved.Empty() && id == saved)
        {
            m_CurrentPlace = place;
            place->Show(true);
        }
    }
    if (!saved.Empty() && m_CurrentPlace == nullptr)
        m_State->m_Place.Set(ob::ShortString());
}

// Changes the saved id and the pointer together but shows and hides nothing; that is left to the
// caller. An empty or unknown id means the decor stands nowhere.
void CDecorItem::SetPlace(const ob::ShortString& placeId)
{
    const auto at = placeId.Empty() ? m_Places.end() : m_Places.find(placeId);
    if (at != m_Places.end())
    {
        m_State->m_Place.Set(placeId);
        m_CurrentPlace = at->second;
    }
    else
    {
        m_State->m_Place.Set(ob::ShortString());
        m_CurrentPlace = nullptr;
    }
}

void CDecorItem::ShowPreviews()
{
    // While the decor is flying in or dropping out, its places are left to the running transfer.
    if (m_Transfer != kIdle)
        return;
    for (auto& [id, place] : m_Places)
    {
        int kind = CDecorPlace::kPreviewUsed;
        if (place != m_CurrentPlace)
        {
            // Another decor standing at this place is hidden so that the preview can take its
            // spot. HidePreviews(true) brings it back.
            CDecorItem* other = m_Store.FindDecorAtPlace(id);
            if (other != nullptr && other != this && other->m_CurrentPlace != nullptr)
                other->m_CurrentPlace->Hide(true);
            kind = m_Store.IsPlaceAvailable(id) ? CDecorPlace::kPreviewEnable : CDecorPlace::kPreviewDisable;
        }
        place->ShowPreview(kind);
    }
    // The camera moves only for a decor that is not standing anywhere: one place is scrolled to,
    // several are brought into view by zooming out.
    if (m_CurrentPlace != nullptr || m_Places.empty())
        return;
    auto screen = Service<IMapScreen>();
    if (m_Places.size() == 1)
    {
        const ob::misc::IntVector area = m_Places.begin()->second->GetArea();
        screen->ScrollTo(static_cast<float>(area.x), static_cast<float>(area.y), kScrollMs, [] {});
        return;
    }
    // The zoom that shows the whole scene, a fifth of the way back to 1.
    const ob::misc::IntVector size = Service<IDecorScreen>()->GetScreenSize();
    qe::CScene* scene = m_Store.GetScene();
    const float sceneWidth =
        scene != nullptr && scene->m_Width > 0 ? static_cast<float>(scene->m_Width) : kLogicalWidth;
    const float sceneHeight =
        scene != nullptr && scene->m_Height > 0 ? static_cast<float>(scene->m_Height) : kLogicalHeight;
    const float screenWidth = size.x > 0 ? static_cast<float>(size.x) : kLogicalWidth;
    const float screenHeight = size.y > 0 ? static_cast<float>(size.y) : kLogicalHeight;
    const float rx = screenWidth < sceneWidth ? screenWidth / sceneWidth : 1.0f;
    const float ry = screenHeight < sceneHeight ? screenHeight / sceneHeight : 1.0f;
    // The larger ratio leaves a scene bigger than the screen still covering it both ways. For a
    // 2732x1536 scene on a 1366x1152 screen the ratios are 0.5 and 0.75, so w is 0.75 and the
    // target is 0.75 + 0.25 * 0.2 = 0.8.
    const float w = std::max(rx, ry);
    const float target = w + (1.0f - w) * 0.2f;
    const IMapScreen::Camera camera = screen->GetCamera();
    // Only zooms out: a camera already at or below the target is left alone.
    if (target < camera.m_Zoom && target <= 1.0f && target >= w)
        screen->ZoomTo(target, screenWidth / 2.0f, screenHeight / 2.0f, [] {});
}

// Ends what ShowPreviews began. With restoreOthers the decors hidden under the previews are shown
// again; without it this call leaves them hidden.
void CDecorItem::HidePreviews(bool restoreOthers)
{
    for (auto& [id, place] : m_Places)
    {
        // The current place shows its decor again only when no transfer runs. Otherwise a decor
        // being removed would reappear when its previews close.
        if (place != m_CurrentPlace || m_Transfer != kIdle)
        {
            if (restoreOthers)
            {
                CDecorItem* other = m_Store.FindDecorAtPlace(id);
                if (other != nullptr && other != this && other->m_CurrentPlace != nullptr)
                    other->m_CurrentPlace->Show(true);
            }
            place->HidePreview();
        }
        else
            place->Show(true);
    }
}

void CDecorItem::OnPlaceButton(CDecorPlace& place, bool cancel)
{
    if (cancel)
    {
        // Remove must come before HidePreviews: by then the decor is either marked as removing or
        // has no current place, so HidePreviews does not show it again.
        if (m_CurrentPlace != nullptr)
            Remove();
        HidePreviews(true);
        m_Store.Select(ob::ShortString());
        if (IDecorPanel* panel = m_Store.GetPanel())
            panel->Select(ob::ShortString());
        return;
    }
    if (!IsPlaceAvailable(place))
    {
        Service<IMapScreen>()->ShowInfoWindow(m_Title, m_Image.c_str(), u"$3212", u"", nullptr);
        return;
    }
    if (&place == m_CurrentPlace)
    {
        HidePreviews(true);
        return;
    }
    const ob::ShortString placeId = place.GetPlaceId();
    // The occupant leaves first. Once it is marked as removing or has lost its place,
    // FindDecorAtPlace no longer reports it and the place counts as free.
    if (CDecorItem* other = m_Store.FindDecorAtPlace(placeId); other != nullptr && other != this)
        other->Remove();
    if (m_CurrentPlace != nullptr)
    {
        // A standing decor moves without a flight. With the new place set first, HidePreviews
        // shows the decor there and merely closes the preview at the old place.
        SetPlace(placeId);
        HidePreviews(false);
        return;
    }
    HidePreviews(false);
    InstallAt(place);
}

void CDecorItem::InstallAt(CDecorPlace& place)
{
    if (m_Transfer == kInstalling)
        return;
    m_Transfer = kInstalling;
    IDecorPanel* panel = m_Store.GetPanel();
    // The icon is fetched before SetPlace and Refresh, while the panel has not yet been told that
    // the decor is placed.
    const ob::gui::WidgetPtr icon = panel != nullptr ? panel->FindItemIcon(m_Id) : ob::gui::WidgetPtr();
    // The place is saved before the flight ends, so a load after an interrupted flight finds the
    // decor standing there.
    SetPlace(place.GetPlaceId());
    if (panel != nullptr)
        panel->Refresh();
    const std::weak_ptr<char> alive = m_Store.GetAliveToken();
    auto landed = [this, alive, &place]
    {
        // The flight can outlast the store, which owns this item; an expired token means that
        // neither may be touched.
        if (alive.expired())
            return;
        place.Show(false);
        if (IDecorPanel* current = m_Store.GetPanel())
            current->Select(ob::ShortString());
        m_Transfer = kIdle;
    };
    if (!icon)
    {
        // Nothing to fly: the decor stands at once instead of staying half-installed.
        place.Show(true);
        m_Transfer = kIdle;
        return;
    }
    place.FlyIcon(icon, landed);
}

void CDecorItem::Remove()
{
    // A second call during the removal is ignored, so one removal makes one drop.
    if (m_CurrentPlace == nullptr || m_Transfer == kRemoving)
        return;
    // From here FindDecorAtPlace skips this decor, although its saved place stays set until
    // OnRemoved.
    m_Transfer = kRemoving;
    g_decorDropPending = true;
    m_CurrentPlace->Hide(false);
    CDropManager* drops = CurrentDropManager();
    if (drops == nullptr)
    {
        // No drop to wait for: the decor goes back to the panel at once.
        OnRemoved();
        return;
    }
    // The item's address serves only as an identity. It is queued before the drop is thrown so
    // that the finished batch can be matched to this decor.
    const uintptr_t tag = reinterpret_cast<uintptr_t>(this);
    drops->m_BatchTags.push_back(tag);
    const qe::CSceneObject* area = m_CurrentPlace->FindChild(ob::ShortString("area"));
    const ob::misc::FloatVector at = area != nullptr ? area->GetPosition() : m_CurrentPlace->GetPosition();
    drops->Drop(at, CDropEntry(CGameResource(m_Id, 1), drops));
    drops->ThrowAll();
    const std::weak_ptr<char> alive = m_Store.GetAliveToken();
    drops->batchFinished.Connect(this,
                                 [this, alive, drops, tag](uintptr_t finished)
                                 {
                                     // The signal reports other batches too, so the handler waits
                                     // for its own tag and then disconnects; a later removal
                                     // connects again.
                                     if (alive.expired() || finished != tag)
                                         return;
                                     drops->batchFinished.Disconnect(this);
                                     OnRemoved();
                                 });
}

void CDecorItem::OnRemoved()
{
    g_decorDropPending = false;
    // The place is cleared before the panel refreshes, so the panel sees an unplaced decor. The
    // transfer goes idle last, when no stale place is left for lookups to find.
    SetPlace(ob::ShortString());
    if (IDecorPanel* panel = m_Store.GetPanel())
        panel->Refresh();
    m_Transfer = kIdle;
}

void CDecorItem::RemoveDecorAtPlace(const ob::ShortString& placeId)
{
    if (CDecorItem* decor = m_Store.FindDecorAtPlace(placeId))
        decor->Remove();
}

void CDecorItem::OnPlaceTapped()
{
    if (m_CurrentPlace == nullptr)
        return;
    if (!Service<IMapScreen>()->IsDecorMode())
    {
        m_CurrentPlace->PlayEffect();
        return;
    }
    // Select returns early for the id already selected, so the previews have to be reopened
    // directly here.
    if (m_Store.GetSelected() == m_Id)
        ShowPreviews();
    if (IDecorPanel* panel = m_Store.GetPanel())
        panel->Select(ob::ShortString());
    m_Store.Select(m_Id);
}

// Handles two cases: a decor coming back from the map, which was acquired before, and one
// collected for the first time. Only the first time sets the flag, opens the panel with the decor
// selected and sends the decor's id.
void CDecorItem::OnCollected()
{
    IDecorPanel* panel = m_Store.GetPanel();
    if (IsAcquired())
    {
        if (panel != nullptr)
            panel->Refresh();
        // The removal's own batch handler may not have run yet; the decor is back either way.
        if (m_Transfer != kRemoving)
            SetPlace(ob::ShortString());
        return;
    }
    m_State->m_Acquired.Set(true);
    if (panel != nullptr)
    {
        panel->Refresh();
        panel->Open();
        panel->Select(m_Id);
    }
    else
        m_Store.Select(m_Id);
    Service<IDecorScreen>()->SendGetDecor(m_Id.c_str());
}

bool CDecorItem::IsPlaceAvailable(const CDecorPlace& place) const
{
    return m_Store.IsPlaceAvailable(place.GetPlaceId());
}

// ---- CDecorStore ----

CDecorStore::CDecorStore(qe::CScene* scene, CMapState& state, const ob::core::CSettingsGroup* document)
    : m_Scene(scene)
{
    // Declared outside the block because document and root point into it until Load returns.
    ob::core::SettingsGroupPtr loaded;
    if (document == nullptr)
    {
        loaded = ob::core::CSettingsGroup::MakeEmpty();
        if (loaded->LoadXml(ob::fs::CPath::FromUtf8(kDecorsConfigPath)))
            document = loaded.get();
    }
    const ob::core::CSettingsGroup* root =
        document != nullptr ? document->FindGroup(ob::ShortString("decorstore")) : nullptr;
    if (root != nullptr)
        Load(*root, state);
}

CDecorStore::~CDecorStore()
{
    // Handlers of unfinished removals are keyed by the items about to be destroyed, so they are
    // taken off the active drop manager. A handler left on another manager is stopped by its
    // token.
    if (CDropManager* drops = CurrentDropManager())
        for (const auto& decor : m_Decors)
            drops->batchFinished.Disconnect(decor.get());
}

void CDecorStore::Load(const ob::core::CSettingsGroup& root, CMapState& state)
{
    if (const ob::core::CSettingsGroup* decors = root.FindGroup(ob::ShortString("decors")))
        for (const auto& element : decors->GetChildren())
        {
            m_Decors.push_back(std::make_unique<CDecorItem>(*this, *element, state.m_Decors));
            // Place conditions are read after this and BindPlaces does not consult them, so a
            // saved decor stands at its place even when the condition does not hold.
            m_Decors.back()->BindPlaces();
        }
    if (const ob::core::CSettingsGroup* places = root.FindGroup(ob::ShortString("places")))
        for (const auto& element : places->GetChildren())
            m_Conditions[ReadString(*element, "id")] = ReadString(*element, "condition");
}

CDecorItem* CDecorStore::FindDecor(std::string_view id) const
{
    for (const auto& decor : m_Decors)
        if (std::string_view(decor->GetId().c_str()) == id)
            return decor.get();
    return nullptr;
}

// Goes by the saved place and skips decors being removed. Unplaced decors have an empty place id,
// so callers should pass a real one.
CDecorItem* CDecorStore::FindDecorAtPlace(const ob::ShortString& placeId) const
{
    for (const auto& decor : m_Decors)
        if (decor->GetTransfer() != CDecorItem::kRemoving && decor->GetPlaceId() == placeId)
            return decor.get();
    return nullptr;
}

// A place without an entry is free to use. Otherwise the condition names a map cluster that must
// be enabled; without a map, cluster or cluster state the place is unavailable.
bool CDecorStore::IsPlaceAvailable(const ob::ShortString& placeId) const
{
    const auto at = m_Conditions.find(placeId);
    if (at == m_Conditions.end())
        return true;
    CMap* map = CMap::Current();
    CCluster* cluster = map != nullptr ? map->FindCluster(at->second) : nullptr;
    const CClusterState* state = cluster != nullptr ? cluster->GetState() : nullptr;
    return state != nullptr && state->m_Enabled.Get();
}

void CDecorStore::Select(const ob::ShortString& id)
{
    if (id == m_Selected)
        return;
    if (!m_Selected.Empty())
    {
        // The old previews close before the new ones open. In the reverse order, restoring the
        // decors hidden by the old selection could show one that the new previews had just hidden.
        if (CDecorItem* previous = FindDecor(m_Selected.c_str()))
            previous->HidePreviews(true);
        m_Selected = ob::ShortString();
    }
    if (id.Empty())
        return;
    // An unknown id leaves nothing selected, since the previous selection is already cleared.
    if (CDecorItem* decor = FindDecor(id.c_str()))
    {
        decor->ShowPreviews();
        m_Selected = id;
    }
}

void CDecorStore::SetDecorMode(bool on)
{
    for (const auto& decor : m_Decors)
    {
        // Only standing decors get a bubble. Previews of an unplaced decor are not closed here but
        // through Select.
        if (!decor->IsAcquired() || decor->GetPlaceId().Empty())
            continue;
        if (!on)
            decor->HidePreviews(true);
        if (CDecorPlace* place = decor->GetCurrentPlace())
        {
            if (on)
                place->ShowBubble();
            else
                place->HideBubble();
        }
    }
}

// Returns false when the decor is unknown or there is no map screen. A description number of 0
// means no text, and the window then gets an empty string.
bool ShowDecorInfoWindow(const CDecorStore& store, std::string_view decorId)
{
    const CDecorItem* decor = store.FindDecor(decorId);
    auto screen = Service<IMapScreen>();
    if (decor == nullptr || !screen->Exists())
        return false;
    const ob::WString description =
        decor->GetDescription() != 0 ? MapString(decor->GetDescription()) : ob::WString();
    screen->ShowInfoWindow(decor->GetTitle(), decor->GetImage().c_str(), description, u"", nullptr);
    return true;
}

} // namespace game
