// The statistics server the game's analytics go to: checks each event's signature and keeps its
// fields, one line per event, for tests and for a look by hand.

#include "outside/server/Services.h"

#include "netlib/Digests.h"
#include "netlib/NetworkData.h"

#include <algorithm>
#include <fstream>

namespace outside
{

namespace
{
// Begins with the ";" that closes the last field, so the fields cut off before it do not end in an
// empty one.
constexpr const char* kSignatureMark = ";&md5=";
}

std::string StatisticsService::Signature(const std::string& token)
{
    const netlib::NetworkData digest =
        netlib::Md5::Calculate(token.data(), static_cast<unsigned int>(token.size()));
    std::string text = netlib::ToString(netlib::Base64Encode(digest));
    // "+", "/" and "=" have meanings of their own in a URL; without them the result can be
    // compared with the raw query text, undecoded.
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

HttpReply StatisticsService::Handle(const HttpLoggedRequest& request)
{
    if (request.method != "GET")
        return ErrorReply(405, "statistics are GET requests");
    const size_t mark = request.query.rfind(kSignatureMark);
    if (mark == std::string::npos)
        return ErrorReply(400, "no signature");
    if (request.query.substr(mark + std::char_traits<char>::length(kSignatureMark)) !=
        Signature(m_Context.statToken))
        return ErrorReply(403, "invalid signature");

    std::string line;
    const std::string fields = request.query.substr(0, mark);
    size_t start = 0;
    // Splits before decoding, so a "%3B" inside a value does not end the field. For
    // "event=a;user_id=7" the ends are 7 and 17; start then becomes 18, past the size, and the
    // loop stops. An empty field between others leaves an empty column.
    while (start <= fields.size())
    {
        const size_t end = std::min(fields.find(';', start), fields.size());
        const std::string field = fields.substr(start, end - start);
        const auto decoded = PercentDecode(field);
        // Nothing has been written yet, so an event with one bad field leaves no partial line.
        if (!decoded)
            return ErrorReply(400, "a field is not percent-encoded");
        if (!line.empty())
            line += '\t';
        // Tabs and line breaks of a value would break the line format.
        std::string value = *decoded;
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        line += value;
        start = end + 1;
    }
    // Held until the return, so lines of events that arrive together cannot mix.
    std::lock_guard lock(m_Mutex);
    std::ofstream out(m_Context.dataFolder + "/statistics.txt", std::ios::app);
    out << line << '\n';
    if (!out)
        return ErrorReply(500, "cannot write statistics.txt");
    return HttpReply(200, "OK");
}

} // namespace outside
