/*
 * Answers guidance queries from tables the test fills and writes each requested action as a line
 * into a journal the test owns. Queries leave no line, so the journal holds just the actions, in
 * call order. Callbacks are handled in two ways: a focus move reports its arrival at once, while a
 * message waits for the test to close it.
 */
#pragma once
// A stand-in for the conditions' guidance seam: buildings of each kind given by the test, and every
// move, pointer, window and message recorded in one journal. A message's closed callback is kept
// until the test closes the box (CloseMessage).

#include "Game/Services/ConditionGuidance.h"

#include "os/text.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support
{

class GuidanceStandIn final : public game::IConditionGuidance
{
public:
    // The journal is held by reference and must outlive this object.
    explicit GuidanceStandIn(std::vector<std::string>& journal) : m_Journal(journal) {}

    // Returns a copy of the list; a kind the test never filled gives an empty one, and operator[]
    // leaves an empty entry for it in the map.
    std::vector<game::GuidanceBuilding> GetBuildings(Kind kind) override { return buildings[kind]; }
    std::optional<game::GuidanceBuilding> FindBuilding(const std::string& name) override
    {
        // Searches kinds in map key order, then each list from its start, so the first match wins
        // when a name occurs twice.
        for (const auto& [kind, list] : buildings)
            for (const game::GuidanceBuilding& building : list)
                if (building.name == name)
                    return building;
        return std::nullopt;
    }
    // The key joins name and level: "mill" at level 3 looks up "mill/3". A missing entry gives an
    // empty string.
    std::string GetLevelIcon(const std::string& building, int level) override
    {
        const auto found = levelIcons.find(building + "/" + std::to_string(level));
        return found != levelIcons.end() ? found->second : std::string();
    }
    void FocusObject(const std::string& building) override { m_Journal.push_back("focus " + building); }
    void FocusObjectThen(const std::string& building, std::function<void()> arrived) override
    {
        // The line is written before the callback runs, so anything the callback journals comes
        // after it. The callback has finished by the time this method returns.
        m_Journal.push_back("focus_then " + building);
        if (arrived)
            arrived();
    }
    void ShowHouseWidget(const std::string& house) override { m_Journal.push_back("house_widget " + house); }
    void ShowArrowHint(const std::string& part) override { m_Journal.push_back("arrow_hint " + part); }
    void PointAtBuildings(const std::vector<std::string>& names) override
    {
        // Names {"mill", "farm"} give "point_at mill farm"; an empty list gives plain "point_at".
        std::string line = "point_at";
        for (const std::string& name : names)
            line += " " + name;
        m_Journal.push_back(line);
    }
    void GoToArtefactSource(const std::string& artefact) override
    {
        m_Journal.push_back("artefact_source " + artefact);
    }
    void GoToResourceSource(const std::string& resource) override
    {
        m_Journal.push_back("resource_source " + resource);
    }
    void SetPointedArtefact(const std::string& building, const std::string& artefact) override
    {
        m_Journal.push_back("pointed " + building + " " + artefact);
    }
    void ShowMessage(const std::u16string& text, MessageOver over, std::function<void()> closed) override
    {
        // Indexed by the enum's numeric value, so the order here must match MessageOver and values
        // must stay within 0 to 2.
        static const char* const kOver[] = {"map", "top", "centre"};
        m_Journal.push_back(std::string("message ") + kOver[static_cast<int>(over)] + " " +
                            os::Utf16ToUtf8(text));
        // Just one callback is kept: a second message replaces the first one's, which is then
        // never called.
        m_Closed = std::move(closed);
    }
    void ShowArtefactCollections(const std::string& artefact) override
    {
        m_Journal.push_back("artefact_collections " + artefact);
    }
    void ShowHintCollections(int tab, const std::string& hint) override
    {
        m_Journal.push_back("hint_collections " + std::to_string(tab) + " " + hint);
    }

    // Closes the last message box.
    void CloseMessage()
    {
        // The callback is taken out and the member cleared before the call, so a callback that
        // shows another message can store a new one without losing it. Closing again with nothing
        // stored does nothing.
        std::function<void()> closed = std::move(m_Closed);
        m_Closed = nullptr;
        if (closed)
            closed();
    }

    std::map<Kind, std::vector<game::GuidanceBuilding>> buildings;
    std::map<std::string, std::string> levelIcons; // "building/level" -> icon

private:
    std::vector<std::string>& m_Journal;
    std::function<void()> m_Closed;
};

} // namespace testing_support
