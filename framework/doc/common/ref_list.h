// An ordered list of retained objects with an index by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace ccx {

/// An ordered vector of retained items plus a map from name to item. Names are optional; a
/// non-empty name is unique in the list.
template <typename T>
class CCxRefList {
  public:
    CCxRefList() = default;
    CCxRefList(const CCxRefList&) = delete;
    CCxRefList& operator=(const CCxRefList&) = delete;
    ~CCxRefList() { clear(); }

    /// Adds item at position (-1 or past the end: appended) under name. Returns the item's index,
    /// or -1 (nothing added) when the item is null or the name is not empty and already present.
    int add(int position, std::string_view name, T* item) {
        if (!item) return -1;
        if (!name.empty() && byName_.count(std::string(name))) return -1;
        item->retain();
        int index = static_cast<int>(items_.size());
        if (position >= 0 && position < index) {
            items_.insert(items_.begin() + position, item);
            index = position;
        } else {
            items_.push_back(item);
        }
        if (!name.empty()) byName_.emplace(std::string(name), item);
        return index;
    }

    /// The item of that name, or none.
    T* getWithName(std::string_view name) const {
        const auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }
    /// The item at index, or none outside the list.
    T* at(int index) const {
        return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index] : nullptr;
    }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    /// Releases every item and forgets every name.
    void clear() {
        byName_.clear();
        std::vector<T*> items;
        items.swap(items_);
        for (T* item : items) item->release();
    }

    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }

  private:
    std::vector<T*> items_;  // retained
    std::unordered_map<std::string, T*> byName_;
};

}  // namespace ccx
