#pragma once
// The framing of the shell's bus as the shell's end sees it: a request is a JSON text followed by a
// zero byte, a reply a JSON text followed by two bytes the client skips. Used by the shell stand-in
// and by the tests' shell peer.

#include <json/value.h>

#include <string>

struct BusRequest
{
    std::string className;
    std::string method;
    Json::Value params;
};

// The text before the first zero byte, parsed; false with error set for a text that is not a JSON
// object or lacks a string "class" or "method".
bool ReadBusRequest(const std::string& bytes, BusRequest& request, std::string& error);
// json followed by a line feed and a zero byte.
std::string FrameBusReply(const std::string& json);
