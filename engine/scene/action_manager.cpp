// The action manager.
#include "engine/scene/action_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/action.h"
#include "engine/scene/node.h"

namespace eng {

// Keeps one entry per node that has actions, reached through an ordered list and through a map
// keyed by the node, and steps those actions as time passes. Adding retains the action and, for a
// new entry, its node. Removals go through stopAt, which stops the action and then either erases
// its slot or, during a step, empties the slot and parks the action in the graveyard. compact
// later drops empty slots and entries and gives the references back. updating_ decides which way a
// removal goes, and dirty_ tells compact that there is work.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The paused argument counts just for a node's first action. An existing entry keeps its own flag,
// so adding with false to a paused node leaves the new action waiting.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log(LogLevel::kWarning, "runAction: the action already runs on a node; run a clone instead");
        return;
    }
    // During a step, an entry whose slots were all emptied is still in the map. It is reused here,
    // and compact then keeps it because its list holds an action again.
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry();
        entry->target = target;
        entry->paused = paused;
        target->retain();
        entries_.push_back(entry);
        byTarget_[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// During a step the list keeps its length, because update is walking it by index. Outside a step
// it shrinks by one and the later actions move down.
void ActionManager::stopAt(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    action->stop();
    // Stopping may have run code that removed more; the slot may no longer hold this action.
    if (index < entry.actions.size() && entry.actions[index] == action) {
        if (updating_) {
            entry.actions[index] = nullptr;
            // The graveyard takes over the list's reference, so the pointer update still holds
            // stays valid until compact.
            graveyard_.push_back(action);
        } else {
            entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
            action->release();
        }
    }
    dirty_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action without a target ends here: find has no entry for null, since addAction refuses a
    // null node.
    Entry* entry = find(action->getTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end()) stopAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            stopAt(*entry, i);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // With tags [7, 7, 3] outside a step, erasing slot 0 moves the second 7 to index 0, so i must
    // stay. During a step the slot just turns null and i advances.
    for (size_t i = 0; i < entry->actions.size();) {
        Action* a = entry->actions[i];
        if (a && a->getTag() == tag) {
            const size_t before = entry->actions.size();
            stopAt(*entry, i);
            if (entry->actions.size() < before) continue;  // erased: the next one moved here
        }
        ++i;
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = entry->actions.size(); i-- > 0;) {
        // Stopping can run code that removes further actions, so the index is checked against the
        // current length. Going backwards, an erase does not shift the slots still to be visited.
        if (i < entry->actions.size()) stopAt(*entry, i);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    // As if stepping: slots are emptied in place and everything is released once at the end.
    const bool wasUpdating = updating_;
    updating_ = true;
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e];
        for (size_t i = entry->actions.size(); i-- > 0;) {
            if (i < entry->actions.size()) stopAt(*entry, i);
        }
    }
    // Restored rather than set to false: when called from inside update, the compaction is left to
    // update.
    updating_ = wasUpdating;
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target)) {
        for (Action* a : entry->actions) {
            if (a && a->getTag() == tag) return a;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    // Slots emptied during a step are still in the list and must not be counted.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [tag](const Action* a) { return a && a->getTag() == tag; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Entry* entry : entries_) {
        if (entry) n += getNumberOfRunningActionsInTarget(entry->target);
    }
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

bool ActionManager::hasActiveActions() const {
    for (const Entry* entry : entries_) {
        if (entry && !entry->paused && !entry->actions.empty()) return true;
    }
    return false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t entryCount = entries_.size();  // nodes that get their first action now wait
    // The list can grow during this loop but not shrink, because removals leave compact to the end
    // of update. The indices therefore stay valid.
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e];
        if (!entry || entry->paused) continue;
        // An action added to a later node before its turn is already in this count and gets its
        // first step in the same frame.
        const size_t actionCount = entry->actions.size();  // so do actions started now
        // The flag is read again before each step, so an action that pauses its own node holds
        // back the ones after it at once.
        for (size_t i = 0; i < actionCount && !entry->paused; ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed this very action. Its slot is then null, and it must not
            // be stopped a second time.
            if (entry->actions[i] == action && action->isDone()) stopAt(*entry, i);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    // Cleared before the releases below, so a removal made from one of them can set it again.
    dirty_ = false;
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e];
        auto& list = entry->actions;
        // [A, null, B] becomes [A, B]: std::remove keeps the order of what stays, and so the
        // starting order.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (list.empty()) {
            byTarget_.erase(entry->target);
            releasedTargets_.push_back(entry->target);
            delete entry;
            entries_[e] = nullptr;
        }
    }
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    // Release last: a node (or an action's captured objects) may go away now and call back in.
    std::vector<Action*> actions;
    // Moved into locals so that a nested compact, reached from a release, finds empty lists and
    // cannot release the same object twice.
    actions.swap(graveyard_);
    std::vector<Node*> targets;
    targets.swap(releasedTargets_);
    for (Action* a : actions) a->release();
    for (Node* n : targets) n->release();
    // Keep the buffers for the next frame when nothing refilled them meanwhile.
    if (graveyard_.empty()) {
        actions.clear();
        graveyard_.swap(actions);
    }
    if (releasedTargets_.empty()) {
        targets.clear();
        releasedTargets_.swap(targets);
    }
}

}  // namespace eng
