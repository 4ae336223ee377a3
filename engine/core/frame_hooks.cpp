// Work the main loop does once per frame for services beneath the scene graph.
#include "engine/core/frame_hooks.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

struct Hooks {
    std::vector<FrameHooks::Hook> list;  // a removed hook is none until the running pass is over
    int running = 0;
};

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

}  // namespace

void FrameHooks::add(Hook hook) {
    if (!hook || contains(hook)) return;
    hooks().list.push_back(hook);
}

void FrameHooks::remove(Hook hook) {
    Hooks& h = hooks();
    auto it = std::find(h.list.begin(), h.list.end(), hook);
    if (it == h.list.end()) return;
    if (h.running > 0) {
        *it = nullptr;
    } else {
        h.list.erase(it);
    }
}

bool FrameHooks::contains(Hook hook) {
    const auto& list = hooks().list;
    return hook && std::find(list.begin(), list.end(), hook) != list.end();
}

void FrameHooks::run() {
    Hooks& h = hooks();
    ++h.running;
    const size_t count = h.list.size();  // those added meanwhile wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (Hook hook = h.list[i]) hook();
    }
    if (--h.running == 0) h.list.erase(std::remove(h.list.begin(), h.list.end(), nullptr), h.list.end());
}

}  // namespace eng
