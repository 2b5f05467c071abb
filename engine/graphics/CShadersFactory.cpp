/*
 * Keeps the process's shaders in one list and finds them by name. A lookup that misses asks the
 * resource manager to load the asset, whose description and texts are turned into a shader by
 * OnNewResource; custom and default shaders join the same list without a package. The list holds
 * shared ownership and lookups give out weak pointers, so releasing an entry can end the shader
 * while callers still hold its handle. The constructor and destructor connect and disconnect the
 * device's program source, and a release of everything also tells the renderer.
 */
#include "engine/graphics/CShadersFactory.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CShaderAssetDesc.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/ResultCodes.h"

#include <algorithm>

namespace ob::res
{

using ob::graphics::CD3D9Shader;
using ob::graphics::CShader;

namespace
{

// A local static is built at first use, so the callback can be set before any factory exists and
// does not depend on the order of static initialisation.
std::function<void()>& RendererReset()
{
    static std::function<void()> reset;
    return reset;
}

// An empty field becomes a null pointer. Otherwise the result points into the string, so it is
// good just as long as the description lives.
const char* OrNull(const ob::ShortString& s)
{
    return s.Empty() ? nullptr : s.c_str();
}

} // namespace

CShadersFactory::CShadersFactory() : CResourceFactory(kTypeShader)
{
    // The callback captures nothing and so does not depend on this factory's address. A null
    // shader yields program handle 0.
    ob::graphics::CD3D9Device::SetShaderProgramSource(
        [](CShader* shader) -> os::ProgramHandle { return shader != nullptr ? shader->DrawProgram() : 0; });
}

CShadersFactory::~CShadersFactory()
{
    // In a destructor this virtual call runs this class's own version. The shaders are let go
    // before the device loses its program source.
    ReleaseAllResources();
    ob::graphics::CD3D9Device::SetShaderProgramSource(nullptr);
}

void CShadersFactory::SetRendererShaderReset(std::function<void()> reset)
{
    RendererReset() = std::move(reset);
}

std::shared_ptr<CD3D9Shader> CShadersFactory::Find(const ob::ShortString& name) const
{
    // A linear search in order of insertion: of two entries with one name, the earlier is found.
    for (const auto& shader : m_Shaders)
        if (shader->m_Name.Equals(name))
            return shader;
    return nullptr;
}

std::weak_ptr<CShader> CShadersFactory::GetShader(const ob::ShortString& name)
{
    if (name.Empty())
        return {};
    if (auto shader = Find(name))
        return shader;
    CResourceManager* manager = CResourceManager::Instance();
    // A successful load is expected to have added the shader through OnNewResource, hence the
    // second search. If the asset was of another kind, nothing is found and the result is empty.
    if (manager != nullptr && manager->LoadAsset(name) == kResOk)
        if (auto shader = Find(name))
            return shader;
    return {};
}

std::weak_ptr<CShader> CShadersFactory::LoadCustomShader(const ob::ShortString& name,
                                                         const ob::graphics::ShaderSource& source)
{
    if (name.Empty())
        return {};
    // This lookup can load a package asset, so a shader of that name in a package takes precedence
    // over the given source, which is then ignored.
    if (auto live = GetShader(name).lock())
        return live;
    // The true marks the shader as custom, which makes ReleaseResource refuse it. It stays listed
    // until ReleaseAllResources.
    auto shader = std::make_shared<CD3D9Shader>(name, true);
    // Texts handed over before the device exists compile at the shader's first Restore.
    if (!shader->Load(source) && !shader->IsWaitingForDevice())
    {
        ob::diag::CLog::Instance().Write("res", 3, "Can not load custom shader");
        return {};
    }
    m_Shaders.push_back(shader);
    return shader;
}

std::shared_ptr<CShader> CShadersFactory::MakeDefault(std::shared_ptr<CD3D9Shader>& slot, const char* name,
                                                      const ob::graphics::ShaderSource& source)
{
    // The slot remembers the default shader after its first creation, so later calls add no second
    // list entry.
    if (!slot)
    {
        slot = std::make_shared<CD3D9Shader>(ob::ShortString(name), false);
        slot->Load(source);
        m_Shaders.push_back(slot);
    }
    // Restore runs on each request, not just the first, so a default shader whose device objects
    // were released gets the chance to rebuild them.
    slot->Restore();
    return slot;
}

std::shared_ptr<CShader> CShadersFactory::GetTexturedShader()
{
    return MakeDefault(m_TexturedShader, ob::graphics::kTexturedShaderName, CShader::GetTexturedSource());
}

std::shared_ptr<CShader> CShadersFactory::GetSimpleShader()
{
    return MakeDefault(m_SimpleShader, ob::graphics::kSimpleShaderName, CShader::GetSimpleSource());
}

void CShadersFactory::OnDeviceLost(bool resetOnly)
{
    for (const auto& shader : m_Shaders)
    {
        if (resetOnly)
            shader->m_ConstantsSet = false;
        else
            shader->ReleaseDeviceObjects();
    }
}

void CShadersFactory::ForgetConstants()
{
    for (const auto& shader : m_Shaders)
        shader->m_ConstantsSet = false;
}

uint32_t CShadersFactory::CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&)
{
    return kResOk;
}

// Takes over both arguments: the description and the data are disposed of at the end on success
// and on failure alike, so the caller must not use them afterwards. The duplicate test precedes
// the type test, so a known id gives kResDuplicate whatever its type.
uint32_t CShadersFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    uint32_t result = kResOk;
    if (desc == nullptr)
        result = kResBadData;
    else if (IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (!(desc->m_Type == kTypeShader) || dynamic_cast<CShaderAssetDesc*>(desc) == nullptr)
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "CShadersFactory::OnNewResource called with invalid asset: %s", desc->m_Id.c_str());
        result = kResNotFound;
    }
    else
    {
        // The dynamic_cast in the condition above has already proved the type, so the static_cast
        // is valid here.
        auto* shaderDesc = static_cast<CShaderAssetDesc*>(desc);
        // Missing blocks become null pointers. With m_Count 1, for example, vertex points to block
        // 0 and fragment is null.
        const ob::fs::FileBuffer* vertex =
            data != nullptr && data->m_Count > 0 ? &data->m_Buffers[0] : nullptr;
        const ob::fs::FileBuffer* fragment =
            data != nullptr && data->m_Count > 1 ? &data->m_Buffers[1] : nullptr;
        auto shader = std::make_shared<CD3D9Shader>(desc->m_Id, false);
        const bool ok = shader->LoadFromData(
            vertex, fragment, OrNull(shaderDesc->m_VertexEntry), OrNull(shaderDesc->m_VertexVersion),
            OrNull(shaderDesc->m_FragmentEntry), OrNull(shaderDesc->m_FragmentVersion));
        // The texts are copied: an asset handed over before the device exists (the main package
        // loads while the application is built) compiles at its first Restore.
        if (ok || shader->IsWaitingForDevice())
            m_Shaders.push_back(shader);
        else
            result = kResNotFound;
    }
    // Disposal waits until here because the id, the entry names and the buffers are read while the
    // shader is being built.
    CXmlAssetDesc::DeleteIfOwned(desc);
    if (data != nullptr)
        data->Destroy(true);
    return result;
}

bool CShadersFactory::IsLoaded(const ob::ShortString& id)
{
    return Find(id) != nullptr;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    if (!(type == kTypeShader))
        return nullptr;
    // Maker decides where the object lives; the type test is shared, so both callers accept the
    // same assets.
    return maker.template Make<CShaderAssetDesc>(type, id, profile);
}

} // namespace

CXmlAssetDesc* CShadersFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                const ob::ShortString& type)
{
    // The maker is a local, but the description it returns is handed to the caller.
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CShadersFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                  const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CShadersFactory::ReleaseResource(const ob::ShortString& id)
{
    if (id.Empty())
        return kResNotFound;
    const auto it =
        std::find_if(m_Shaders.begin(), m_Shaders.end(), [&](const auto& s) { return s->m_Name.Equals(id); });
    // A custom shader is reported as not found, the same as an unknown id.
    if (it == m_Shaders.end() || (*it)->m_IsCustom)
        return kResNotFound;
    // The default slots are emptied before the erase, while the iterator is still valid. A slot
    // left set would keep the shader alive and make MakeDefault return one that is no longer in
    // the list.
    if (*it == m_TexturedShader)
        m_TexturedShader.reset();
    if (*it == m_SimpleShader)
        m_SimpleShader.reset();
    m_Shaders.erase(it);
    return kResOk;
}

uint32_t CShadersFactory::ReleaseAllResources()
{
    // Custom shaders go too, unlike in ReleaseResource. A shader that someone else shares lives on
    // outside the list.
    m_Shaders.clear();
    m_TexturedShader.reset();
    m_SimpleShader.reset();
    // Calling an empty std::function throws, so the callback is tested first. It runs after the
    // factory has dropped its own references.
    if (RendererReset())
        RendererReset()();
    return kResOk;
}

} // namespace ob::res
