/*
 * Builds the clip's XML as text: a header with the picture's resting pose, then one "kp" element
 * per key in the order given.
 */
#include "PictureClip.h"

#include <cstdint>

namespace contentgen
{

std::string PictureClip(const std::string& image, int w, int h, int frameW, int frameH, int cx, int cy,
                        int repeat, const std::vector<ClipKey>& keys)
{
    // Corners around the centre. The minus signs are pasted on as text, so sizes and scales must
    // not be negative.
    const auto quad = [w, h](double scale)
    {
        const std::string x = std::to_string(int(w * scale / 2)), y = std::to_string(int(h * scale / 2));
        return "-" + x + " -" + y + " " + x + " -" + y + " " + x + " " + y + " -" + x + " " + y;
    };
    // A rise is subtracted because y grows downwards.
    const auto at = [cx, cy](double rise) { return std::to_string(cx) + " " + std::to_string(cy - int(rise)); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clip w=\"" + std::to_string(frameW) + "\" h=\"" +
                      std::to_string(frameH) + "\">\n  <image id=\"picture\" vis=\"true\" i_id=\"" + image +
                      "\" at=\"" + std::to_string(repeat) + "\" p=\"" + at(0) + "\" py=\"" + quad(1.0) + "\">\n";
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const ClipKey& k = keys[i];
        // White at the key's alpha, which must lie within 0 to 1: 0.85 rounds to 217, or
        // 0xD9FFFFFF, written as -637534209.
        const int32_t colour = int32_t((uint32_t(k.alpha * 255.0 + 0.5) << 24) | 0xFFFFFFu);
        xml += "    <kp t=\"" + std::to_string(k.t) + "\"" + (i + 1 < keys.size() ? " itpl=\"true\"" : "") +
               " p=\"" + at(k.rise) + "\" py=\"" + quad(k.scale) + "\" c=\"" + std::to_string(colour) + "\"/>\n";
    }
    return xml + "  </image>\n</Clip>\n";
}

} // namespace contentgen
