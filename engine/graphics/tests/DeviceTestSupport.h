#pragma once
// The device context on a recording fake, for the tests of the device wrapper and the surfaces.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "os/recording_render_device.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace graphics_test
{

class FakeDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.SetBackend(&m_Fake);
        ASSERT_TRUE(m_Context.CreateOrReset(nullptr, 64, 32, false));
        m_Device = std::make_unique<ob::graphics::CD3D9Device>(m_Context);
    }
    void TearDown() override { m_Context.SetBackend(nullptr); }

    // A quad as two triangles over (x, y, w, h).
    static void Quad(os::RenderVertex* v, float x, float y, float w, float h)
    {
        const float xs[6] = {x, x + w, x, x + w, x + w, x};
        const float ys[6] = {y, y, y + h, y, y + h, y + h};
        for (int i = 0; i < 6; ++i)
        {
            v[i] = os::RenderVertex{};
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].u = (xs[i] - x) / w;
            v[i].v = (ys[i] - y) / h;
        }
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    os::RecordingRenderDevice m_Fake;
    ob::graphics::CD3D9Context& m_Context = ob::graphics::CD3D9Context::Instance();
    std::unique_ptr<ob::graphics::CD3D9Device> m_Device;
};

} // namespace graphics_test
