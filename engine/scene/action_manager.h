// The action manager: runs the actions of every node, once per frame, in the order they started.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

/// Holds the running actions. A node with actions is retained until its last action ends, so an
/// action never outlives its node. Actions removed while actions are being stepped (by a callback
/// action, for example) are stopped at once and released after the step.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts an action on a node (retaining both). A paused action waits for resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    /// Removes the first action of the node with the tag.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    /// Every running action of every node.
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;
    /// True while some node has actions that are not paused.
    bool hasActiveActions() const;

    /// Steps every action of every node that is not paused by dt seconds.
    void update(float dt);

  private:
    struct Entry {
        Node* target = nullptr;        // retained
        std::vector<Action*> actions;  // retained; null once removed during a step
        bool paused = false;
        bool dead = false;
    };

    Entry* find(const Node* target) const;
    void stopAt(Entry& entry, size_t index);
    void compact();

    std::vector<Entry*> entries_;  // in the order nodes got their first action
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<Action*> graveyard_;  // removed while stepping, released after
    std::vector<Node*> releasedTargets_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace eng
