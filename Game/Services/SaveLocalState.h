#pragma once
// What the save manager needs of this computer's local state: the session save id of the save this
// device last uploaded ("session_save_id"), and writing the local state file. The inert default
// keeps the id in memory only and writes nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class ISaveLocalState
{
public:
    virtual ~ISaveLocalState() = default;
    virtual std::string GetSessionSaveId() const = 0;
    // In memory; the file is written at the next Save.
    virtual void SetSessionSaveId(const std::string& id) = 0;
    virtual void Save() = 0;

    static std::shared_ptr<ISaveLocalState> CreateDouble();
    inline static const CServiceDeclaration<ISaveLocalState> kServiceDeclaration{};
};

} // namespace game
