#pragma once
// The particle description reader: the element and attribute handlers that ob::core::XmlParse runs
// over a particle XML document, and the connection of the reader to the particles factory.
//
// Numbers are converted in the C locale whatever the process's locale is, with the results that
// atof, atoi and sscanf give on partial texts ("12abc" is 12, "pos" "5" sets only x).

#include "engine/core/XmlParse.h"
#include "engine/graphics/ParticleDesc.h"

#include <cstddef>
#include <memory>

namespace ob::res
{

// The context of the handlers: the description under construction, owned (null at the start).
struct ParticleXmlContext
{
    ob::graphics::ParticleDesc* m_Desc = nullptr;

    ParticleXmlContext() = default;
    ~ParticleXmlContext() { delete m_Desc; }
    ParticleXmlContext(const ParticleXmlContext&) = delete;
    ParticleXmlContext& operator=(const ParticleXmlContext&) = delete;
};

// "particle" makes a new description with the defaults current; any other element clears it. A
// description replaced either way is freed. Always true.
bool ParticleXmlElement(void* context, ob::core::XmlElementRecord* stack, int depth);
// Sets the field of the current description that the attribute names (exact, case-sensitive keys);
// unknown keys and "id" are ignored, as is everything while no description is current. Always true.
bool ParticleXmlAttribute(void* context, ob::core::XmlElementRecord* stack, int depth,
                          const ob::core::XmlText& name, const ob::core::XmlText& value, bool utf8);

// The description of a document: the last "particle" element's, or null when the reader refuses the
// text, there is none, or another element started after it.
std::unique_ptr<ob::graphics::ParticleDesc> ReadParticleXml(const char* text, size_t length);

// Gives the particles factory the reader (XML on load and in PrepareDataForPackaginge). The
// application and the packager call it once before particles load or pack.
void RegisterParticleServices();

} // namespace ob::res
