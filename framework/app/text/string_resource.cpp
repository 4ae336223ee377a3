// The merged string table.
#include "framework/app/text/string_resource.h"

#include <memory>

namespace ccx {
namespace {
std::unique_ptr<CCxStringResource>& instance() {
    static std::unique_ptr<CCxStringResource> table;
    return table;
}
}  // namespace

CCxStringResource* CCxStringResource::ref() {
    auto& table = instance();
    if (!table) table = std::make_unique<CCxStringResource>();
    return table.get();
}

void CCxStringResource::destroy() { instance().reset(); }

bool CCxStringResource::insert(std::string_view key, std::string_view text) {
    return table_.emplace(std::string(key), std::string(text)).second;
}

const std::string& CCxStringResource::getString(std::string_view key) const {
    static const std::string kEmpty;
    auto found = table_.find(key);
    return found == table_.end() ? kEmpty : found->second;
}

bool CCxStringResource::hasKey(std::string_view key) const { return table_.find(key) != table_.end(); }

const std::string& CCxGetStr(std::string_view key) { return CCxStringResource::ref()->getString(key); }

}  // namespace ccx
