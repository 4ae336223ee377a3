// A list of callbacks run one after another on a node's scheduler, with a delay before each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace eng {
class Node;
}  // namespace eng

namespace ccx {

/// Runs its units in order, each as a one-shot callback of the node's scheduler under the key
/// "ccx_coroutine" followed by the unit's index, after that unit's delay. Units can only be
/// added before `run`; `stop` keeps every further unit from running.
///
/// The node is not retained (it usually owns the coroutine); while a step is pending the
/// scheduler's callback holds the coroutine, so the node's cleanup lets it go.
class CCxCoroutine : public eng::Ref {
  public:
    using Callback = std::function<void()>;

    /// An empty coroutine, autoreleased.
    static CCxCoroutine* create();
    bool init() { return true; }
    ~CCxCoroutine() override = default;

    /// Appends a unit with the default delay; ignored while running.
    virtual void add(Callback callback);
    /// Appends a unit run `delay` seconds after the previous one; ignored while running.
    virtual void add(Callback callback, float delay);
    /// Starts with the first unit on `node`'s scheduler. Ignored for no node or while running
    /// (a second chain of steps would run beside the first).
    virtual void run(eng::Node* node);
    /// Schedules the next unit if there is one and the coroutine is not stopped; otherwise the
    /// coroutine is no longer running.
    virtual void invokeOne();
    /// The next unit does not run, nor any after it.
    void stop() { stopped_ = true; }

    void setDefaultDelay(float delay) { defaultDelay_ = delay; }
    float getDefaultDelay() const { return defaultDelay_; }
    /// The index of the next unit; -1 before `run`.
    int getIndex() const { return index_; }
    size_t getCount() const { return units_.size(); }
    bool isRunning() const { return running_; }
    bool isStopped() const { return stopped_; }

    /// The scheduler key of unit `index`: "ccx_coroutine0" for the first.
    static std::string keyFor(int index);

  private:
    struct Unit {
        Callback callback;
        float delay = 0;
    };
    void step();
    bool hasNext() const { return !stopped_ && index_ >= 0 && index_ < static_cast<int>(units_.size()); }

    std::vector<Unit> units_;
    int index_ = -1;
    eng::Node* node_ = nullptr;
    float defaultDelay_ = 0;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace ccx
