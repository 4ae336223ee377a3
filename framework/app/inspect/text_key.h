// The string-table key a shown text came from, kept on its node for tools that read the screen.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
}  // namespace eng

namespace ccx {

/// Records on `node` the key its text was looked up by (`ccx::CCxGetStr`), so that the control
/// channel's node tree and the tests can name a text by key in both languages. Setting it again
/// replaces the key; an empty key removes it. Nothing is recorded for no node.
void setTextKey(eng::Node* node, std::string_view key);

/// The key recorded on `node`, or the empty text when none was (or for no node).
const std::string& getTextKey(const eng::Node* node);

}  // namespace ccx
