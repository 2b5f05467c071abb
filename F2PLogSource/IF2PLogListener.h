#pragma once
// What the manager's dispatch thread calls for every message.

#include "F2PLogSource/F2PLogMessage.h"

class IF2PLogListener
{
public:
    // Removes the listener from the manager. A derived listener that is destroyed while others may
    // still log calls Detach() first, so that no message reaches its half-destroyed object.
    virtual ~IF2PLogListener();
    virtual void OnMessage(const F2PLogMessage& record) = 0;

protected:
    void Detach();
};
