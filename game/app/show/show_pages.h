// The screen gallery's pages: each shows one screen of the game on a fixed demonstration progress
// (`maho-game --show NAME`). Code adds a page from its own file with one registration.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Scene;
}  // namespace eng

/// One page: a name for the command line, a short description and the function that builds the
/// scene it shows (autoreleased; none when it cannot be built). The scene is opened after start-up,
/// so the texts and the progress are loaded when it is built.
struct CxShowPage {
    std::string name;
    std::string description;
    std::function<eng::Scene*()> build;
};

namespace CxShowPages {

/// Adds a page; false (and nothing added) for an empty name, no builder or a name taken already.
bool add(CxShowPage page);
/// Every page, by name.
std::vector<const CxShowPage*> list();
/// The page of that name, or none.
const CxShowPage* find(std::string_view name);

}  // namespace CxShowPages

/// Registers a page while the program starts. Put it in the .cpp file of the scene the page shows:
/// that file is linked into the game whenever the scene is, and the registration with it.
///
///     static const CxShowPageRegistration kPage{{"title", "the title on the current area", [] { return ...; }}};
struct CxShowPageRegistration {
    explicit CxShowPageRegistration(CxShowPage page);
};
