// The merged string table.
#include "framework/app/text/string_resource.h"

#include <memory>

#include "engine/core/plist.h"

namespace ccx {
namespace {

// Keeps one process-wide table of texts by key, which CCxGetStr() reads through ref(). load() and
// insert() both end in insertValue(), which refuses a key already present, so files loaded earlier
// win over later ones. Found texts are references into the table and must not be used after
// destroy().
std::unique_ptr<CCxStringResource>& instance() {
    static std::unique_ptr<CCxStringResource> table;
    return table;
}

// A static string, so the reference getString() returns for an unknown key outlives the call.
const std::string& emptyText() {
    static const std::string kEmpty;
    return kEmpty;
}

bool isTextLike(const eng::Value& value) {
    return value.isString() || value.isNumber() || value.isBool();
}

}  // namespace

CCxStringResource* CCxStringResource::ref() {
    auto& table = instance();
    if (!table) table = std::make_unique<CCxStringResource>();
    return table.get();
}

void CCxStringResource::destroy() {
    instance().reset();
}

bool CCxStringResource::load(std::string_view path) {
    eng::Value root = eng::readPlistValueFile(path);
    if (!root.isMap()) return false;
    // A refused entry, such as a list or a repeated key, is skipped without changing the result.
    for (const auto& [key, value] : root.asValueMap()) insertValue(key, value);
    return true;
}

bool CCxStringResource::insert(std::string_view key, std::string_view text) {
    return insertValue(key, eng::Value(text));
}

bool CCxStringResource::insertValue(std::string_view key, const eng::Value& value) {
    if (!isTextLike(value) || hasKey(key)) return false;
    // The number's text is stored because getString() returns a reference and cannot hand out a
    // temporary; a string entry leaves it empty.
    Entry entry{value, value.isString() ? std::string() : value.asString()};
    return table_.emplace(std::string(key), std::move(entry)).second;
}

const std::string& CCxStringResource::getString(std::string_view key) const {
    auto found = table_.find(key);
    if (found == table_.end()) return emptyText();
    const Entry& entry = found->second;
    return entry.value.isString() ? entry.value.stringRef() : entry.text;
}

const eng::Value& CCxStringResource::getValue(std::string_view key) const {
    auto found = table_.find(key);
    return found == table_.end() ? eng::Value::Null : found->second.value;
}

bool CCxStringResource::hasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

const std::string& CCxGetStr(std::string_view key) {
    return CCxStringResource::ref()->getString(key);
}

}  // namespace ccx
