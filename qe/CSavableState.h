#pragma once
// qe::CSavableState: what the level scripts call at their checkpoints to have the level's owner save.

namespace qe
{

class CSavableState
{
public:
    virtual void SaveState() = 0;

protected:
    ~CSavableState() = default;
};

} // namespace qe
