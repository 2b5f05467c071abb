/*
 * Keeps one process-wide pointer to the connected services and falls back to a shared default
 * object whenever it is null.
 */
#include "engine/graphics/RenderServices.h"

namespace ob::graphics
{

namespace
{

IRenderServices*& Current()
{
    static IRenderServices* current = nullptr;
    return current;
}

} // namespace

IRenderServices& IRenderServices::Get()
{
    static IRenderServices defaults;
    return Current() != nullptr ? *Current() : defaults;
}

void IRenderServices::Set(IRenderServices* services)
{
    Current() = services;
}

} // namespace ob::graphics
