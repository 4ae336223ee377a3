// The scan of an XML text for elements with too many attributes and documents with too many nodes.
#include "engine/core/xml_limits.h"

namespace eng {
namespace {

// The index just past `end` searched from `from`, or npos when it never comes.
size_t pastNext(std::string_view text, size_t from, std::string_view end) {
    const size_t found = text.find(end, from);
    return found == std::string_view::npos ? found : found + end.size();
}

}  // namespace

bool isXmlWithinLimits(std::string_view text, size_t maxAttributes, size_t maxElements) {
    size_t elements = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 4) == "<!--") {
            at = pastNext(text, at + 4, "-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            at = pastNext(text, at + 9, "]]>");
        } else if (rest.substr(0, 2) == "<?") {
            at = pastNext(text, at + 2, "?>");
        } else if (rest.substr(0, 2) == "<!" || rest.substr(0, 2) == "</") {
            at = pastNext(text, at + 2, ">");
        } else {
            // A start tag: every "=" outside a quoted value begins an attribute's value.
            if (++elements > maxElements) return false;
            size_t attributes = 0;
            char quote = 0;
            for (++at; at < text.size(); ++at) {
                const char c = text[at];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > maxAttributes) return false;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
        if (at == std::string_view::npos) break;  // unterminated: the parser refuses it
    }
    return true;
}

}  // namespace eng
