/*
 * Turns particle XML into a ParticleDesc and gives the particles factory two callbacks that work
 * with it. The element and attribute handlers share one description through the context: an
 * element start makes or drops it, and the attributes that follow fill it in. Tables of member
 * pointers map attribute names to plain fields, so one more such field needs one more row.
 * ReadParticleXml takes the finished description out of the context; the read callback packs it
 * into bytes, and the texture callback reads a description back from a block the factory holds.
 */
#include "engine/misc/anim/ParticleXml.h"

#include "engine/res/CParticlesFactory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string_view>

namespace ob::res
{

using ob::graphics::ParticleDesc;

namespace
{

// The "C" locale for the _l conversions, made once and kept for the process.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Converts as double and then narrows, as a cast of atof would; text that does not start with a
// number gives 0.
float ToFloat(const char* text)
{
    return static_cast<float>(strtod_l(text, nullptr, CLocale()));
}

// atoi's value, saturated to the signed 32-bit range.
int32_t ToInt(const char* text)
{
    // strtoll_l itself stops at the 64-bit limits on overflow, so the clamp sees a defined value
    // even for a very long digit string: "99999999999" ends as 2147483647.
    const long long v = strtoll_l(text, nullptr, 10, CLocale());
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// sscanf with "%f %f ...": fields are read while they convert; the rest keep their values.
void ToFloats(const char* text, float* out, size_t count)
{
    const char* p = text;
    for (size_t i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const float v = strtof_l(p, &end, CLocale());
        // Nothing converted means the text ran out or is not a number. For "5" with a count of 2,
        // the first pass stores 5 and the second returns here, leaving out[1] alone.
        if (end == p)
            return;
        out[i] = v;
        p = end;
    }
}

void ToColor(const char* text, ob::misc::Color& out)
{
    // The attribute is a signed decimal, so a colour with its top bit set is written as a negative
    // number: "-1" becomes 0xFFFFFFFF.
    ob::graphics::ColorFromArgb(out, static_cast<uint32_t>(ToInt(text)));
}

bool Is(const ob::core::XmlText& name, std::string_view key)
{
    // The lengths are compared first, so memcmp stays inside both texts and a key that is merely a
    // prefix of the name does not match.
    return name.m_Length == key.size() && std::memcmp(name.m_Data, key.data(), key.size()) == 0;
}

} // namespace

bool ParticleXmlElement(void* context, ob::core::XmlElementRecord* stack, int depth)
{
    auto* ctx = static_cast<ParticleXmlContext*>(context);
    const ob::core::XmlElementRecord& element = stack[depth];
    // The old description goes before the name is looked at, and the pointer is cleared so that
    // the context's destructor cannot free it again when the new element is not a particle.
    delete ctx->m_Desc;
    ctx->m_Desc = nullptr;
    if (element.m_NameLength == 8 && std::memcmp(element.m_Name, "particle", 8) == 0)
        ctx->m_Desc = new ParticleDesc();
    return true;
}

bool ParticleXmlAttribute(void* context, ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                          const ob::core::XmlText& value, bool)
{
    ParticleDesc* d = static_cast<ParticleXmlContext*>(context)->m_Desc;
    if (d == nullptr)
        return true;
    // The number conversions need a terminated string, so the value is copied here and cut to 255
    // characters if it is longer.
    char buffer[256];
    const size_t length = std::min<size_t>(value.m_Length, sizeof buffer - 1);
    // An empty value may come with a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (length > 0)
        std::memcpy(buffer, value.m_Data, length);
    buffer[length] = 0;

    struct FloatKey
    {
        std::string_view key;
        float ParticleDesc::*field;
    };
    static const FloatKey kFloats[] = {
        {"direction", &ParticleDesc::m_Direction},
        {"spread", &ParticleDesc::m_Spread},
        {"start_speed_max", &ParticleDesc::m_StartSpeedMax},
        {"start_speed_min", &ParticleDesc::m_StartSpeedMin},
        {"rad_acc_max", &ParticleDesc::m_RadAccMax},
        {"rad_acc_min", &ParticleDesc::m_RadAccMin},
        {"tang_acc_max", &ParticleDesc::m_TangAccMax},
        {"tang_acc_min", &ParticleDesc::m_TangAccMin},
        {"grav_max", &ParticleDesc::m_GravMax},
        {"grav_min", &ParticleDesc::m_GravMin},
        {"wind_max", &ParticleDesc::m_WindMax},
        {"wind_min", &ParticleDesc::m_WindMin},
        {"life_time_max", &ParticleDesc::m_LifeTimeMax},
        {"life_time_min", &ParticleDesc::m_LifeTimeMin},
        {"emission", &ParticleDesc::m_Emission},
        {"system_life_time", &ParticleDesc::m_SystemLifeTime},
        {"wind_direction", &ParticleDesc::m_WindDirection},
        {"emiter_angle", &ParticleDesc::m_EmiterAngle},
    };
    for (const FloatKey& f : kFloats)
        if (Is(name, f.key))
        {
            d->*(f.field) = ToFloat(buffer);
            return true;
        }

    struct IntKey
    {
        std::string_view key;
        int32_t ParticleDesc::*field;
    };
    static const IntKey kInts[] = {
        {"flags", &ParticleDesc::m_Flags},
        {"emiter_type", &ParticleDesc::m_EmiterType},
        {"max_life_particles", &ParticleDesc::m_MaxLifeParticles},
    };
    for (const IntKey& f : kInts)
        if (Is(name, f.key))
        {
            d->*(f.field) = ToInt(buffer);
            return true;
        }

    struct ColorKey
    {
        std::string_view key;
        ob::misc::Color ParticleDesc::*field;
    };
    static const ColorKey kColors[] = {
        {"start_color", &ParticleDesc::m_StartColor},      {"mid_color", &ParticleDesc::m_MidColor},
        {"end_color", &ParticleDesc::m_EndColor},          {"var_color", &ParticleDesc::m_VarColor},
        {"base_var_color", &ParticleDesc::m_BaseVarColor},
    };
    for (const ColorKey& f : kColors)
        if (Is(name, f.key))
        {
            ToColor(buffer, d->*(f.field));
            return true;
        }

    // The array fields take as many numbers as the text holds; with "size" set to "1 2" the last
    // three elements keep their defaults.
    if (Is(name, "pos"))
        ToFloats(buffer, d->m_Pos, 2);
    else if (Is(name, "emiter_size"))
        ToFloats(buffer, d->m_EmiterSize, 2);
    else if (Is(name, "spin"))
        ToFloats(buffer, d->m_Spin, 5);
    else if (Is(name, "size"))
        ToFloats(buffer, d->m_Size, 5);
    else if (Is(name, "tex_id"))
    {
        d->m_TexId.Assign(std::string_view(buffer, std::min<size_t>(length, 87)));
        // The hash belongs to the text, so it is computed again after each Assign.
        d->m_TexId.UpdateHash();
    }
    return true;
}

std::unique_ptr<ParticleDesc> ReadParticleXml(const char* text, size_t length)
{
    ParticleXmlContext context;
    if (text == nullptr || !ob::core::XmlParse(text, length, &context, &ParticleXmlElement,
                                               &ParticleXmlAttribute, nullptr, nullptr, nullptr))
        return nullptr;
    std::unique_ptr<ParticleDesc> out(context.m_Desc);
    // Ownership has moved to the returned pointer; without this line the context's destructor
    // would free the description a second time. On a refused document the pointer stays in the
    // context, which frees the partly filled description.
    context.m_Desc = nullptr;
    return out;
}

void RegisterParticleServices()
{
    ParticleServices services;
    services.read = [](const uint8_t* data, uint32_t size, std::vector<uint8_t>& block)
    {
        std::unique_ptr<ParticleDesc> desc = ReadParticleXml(reinterpret_cast<const char*>(data), size);
        if (!desc)
            return false;
        // The block is written after the document has been read, so a refused document leaves the
        // caller's block as it was.
        const auto bytes = desc->Packaged();
        block.assign(bytes.begin(), bytes.end());
        return true;
    };
    services.texture = [](const ob::ShortString& id, ob::ShortString& texture)
    {
        CParticlesFactory* factory = CParticlesFactory::Instance();
        const ob::fs::FileBuffer* block = factory != nullptr ? factory->FindBlock(id) : nullptr;
        ParticleDesc desc;
        // An unknown id, a factory that does not exist and a block that cannot be read all end
        // here, with the caller's texture name untouched.
        if (block == nullptr || !desc.Read(block->m_Data, block->m_Size))
            return false;
        texture = desc.m_TexId;
        return true;
    };
    CParticlesFactory::SetParticleServices(std::move(services));
}

} // namespace ob::res
