// The frame pacer's fences: one per frame, each kept a frame past its wait, all gone on detach.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/frame_pacer.h"
#include "render_fixture.h"

namespace eng {
namespace {

class FramePacing : public testing::RenderTest {};

TEST_F(FramePacing, AFenceOutlivesItsWaitByOneFrameAndDetachDropsThemAll) {
    RenderDevice* device = view()->getRenderDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->getFramePacing(), FramePacer::Mode::kFence);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);

    FramePacer pacer;
    pacer.attach(window);
    ASSERT_EQ(pacer.getMode(), FramePacer::Mode::kFence);
    // Deleting a fence as soon as its wait returns can free it under the driver's raster thread;
    // the one waited for stays until the next frame's fence is signalled.
    const int held[] = {1, 2, 2, 2, 2};
    for (int expected : held) {
        SDL_SetRenderDrawColor(device->getRenderer(), 10, 20, 30, 255);
        SDL_RenderClear(device->getRenderer());
        SDL_RenderFlush(device->getRenderer());
        pacer.framePresented();
        EXPECT_EQ(pacer.getFencesHeld(), expected);
    }
    pacer.detach();
    EXPECT_EQ(pacer.getFencesHeld(), 0);
    EXPECT_EQ(pacer.getMode(), FramePacer::Mode::kNone);
    pacer.detach();  // twice is harmless
    EXPECT_EQ(pacer.getFencesHeld(), 0);
}

}  // namespace
}  // namespace eng
