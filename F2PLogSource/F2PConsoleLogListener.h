#pragma once
// Writes each line to standard output, unchanged.

#include "F2PLogSource/F2PBaseLogListener.h"

class F2PConsoleLogListener : public F2PBaseLogListener
{
public:
    // Fields: id, verbosity, full source name, message, location; level up to 3, verbosity up to 10000.
    F2PConsoleLogListener();
    ~F2PConsoleLogListener() override;

protected:
    void Write(std::string_view line) override;
};
