// The registry of the screen gallery's pages.
#include "game/app/show/show_pages.h"

#include <algorithm>
#include <map>

namespace CxShowPages {
namespace {

// Made on first use: registrations run while static objects are built, in any order.
std::map<std::string, CxShowPage, std::less<>>& pages() {
    static std::map<std::string, CxShowPage, std::less<>> registry;
    return registry;
}

}  // namespace

bool add(CxShowPage page) {
    if (page.name.empty() || !page.build || pages().contains(page.name)) return false;
    std::string name = page.name;
    pages().emplace(std::move(name), std::move(page));
    return true;
}

std::vector<const CxShowPage*> list() {
    std::vector<const CxShowPage*> all;
    for (const auto& [name, page] : pages()) all.push_back(&page);
    return all;
}

const CxShowPage* find(std::string_view name) {
    auto it = pages().find(name);
    return it == pages().end() ? nullptr : &it->second;
}

}  // namespace CxShowPages

CxShowPageRegistration::CxShowPageRegistration(CxShowPage page) {
    CxShowPages::add(std::move(page));
}
