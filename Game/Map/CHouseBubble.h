#pragma once
// game::CHouseBubble: the bubble over a house: the product waiting to be collected (red while an
// occupier sits on the house), the tools that invite to build, and on a friend's map the invitation
// to help. The house owns it and updates its runner every frame; the bubble group is the house's
// clone of the map scene's "house_bubbles", which the scene owns.

#include "qe/actions/CAction.h"

#include <string>

namespace qe
{
class CClipObject;
class CGroupObject;
} // namespace qe

namespace game
{

class CHouseBubble
{
public:
    CHouseBubble() = default;
    CHouseBubble(const CHouseBubble&) = delete;
    CHouseBubble& operator=(const CHouseBubble&) = delete;

    // Clones "house_bubbles" 100 above the house's centre, next to "drop_layer". Without the
    // prototype the house has no bubble and every operation does nothing.
    void Init(qe::CGroupObject& house, const std::string& product, bool onFriendsMap);
    void ShowProduct();
    void ShowTools();
    // Dissolves the bubble; nothing while it already dissolves.
    void Hide();
    void SetRed(bool red);
    void Update() { m_Actions.Update(); }

    // The show or the quiet clip is up and the bubble is not dissolving.
    bool IsShowing() const;
    bool HasAction() const { return static_cast<bool>(m_Current); }
    bool IsRed() const { return m_Red; }
    bool IsHiding() const { return m_Hiding; }
    qe::CGroupObject* GetGroup() const { return m_Bubble; }
    qe::CClipObject* GetShowClip() const { return m_Show; }
    qe::CClipObject* GetQuietClip() const { return m_Quiet; }

private:
    void Show();
    std::string QuietName() const;
    std::string ProductPrefix() const;
    void Stop();
    static void OnShown(void* self, qe::actions::CAction& action);
    static void OnDissolved(void* self, qe::actions::CAction& action);

    qe::CGroupObject* m_Bubble = nullptr;
    std::string m_Product;
    qe::actions::ActionPtr m_Current;
    qe::actions::CActionRunner m_Actions;
    qe::CClipObject* m_Show = nullptr;
    qe::CClipObject* m_Quiet = nullptr;
    qe::CClipObject* m_Dissolve = nullptr;
    bool m_Tools = false;
    bool m_Red = false;
    bool m_Hiding = false;
    bool m_OnFriendsMap = false;
};

} // namespace game
