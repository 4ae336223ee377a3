// The XML property-list reader (over tinyxml2) and writer.
#include "engine/core/plist.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/core/base64.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/xml_limits.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using tinyxml2::XMLText;

// The four characters XML itself counts as white space. The reader uses them to tell layout from
// content, and the writer uses them to spot text that a parser would take for layout.
constexpr const char* kXmlSpace = " \t\n\r";

// The leading run of white space is measured, and the text is blank when that run ends at the
// terminator, so an empty text counts as blank too.
bool isBlank(const char* text) {
    return text[std::strspn(text, kXmlSpace)] == '\0';
}

// The result is a view into the caller's text, so that text must outlive it. White space alone
// gives an empty view, which the number parsers refuse and the true and false elements require.
std::string_view trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(kXmlSpace);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kXmlSpace) - start + 1);
}

bool named(const XMLElement* element, const char* name) {
    return std::strcmp(element->Name(), name) == 0;
}

// The text of an element that may hold only text (CDATA included) and comments.
bool textOf(const XMLElement* element, std::string* text) {
    // Cleared first because readDict passes the same string for one key after another.
    text->clear();
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement()) return false;
        // Pieces split by a comment or a CDATA section are joined: "ab", a comment, then "cd"
        // gives "abcd".
        if (const XMLText* part = child->ToText()) text->append(part->Value());
    }
    return true;
}

// The element children of a dict, an array or the plist element, in order; false when text
// stands between them.
bool elementChildren(const XMLNode* parent, std::vector<const XMLElement*>* children) {
    for (const XMLNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
        if (const XMLElement* element = child->ToElement()) {
            children->push_back(element);
        } else if (const XMLText* text = child->ToText()) {
            // CDATA is refused even when it holds only white space, since it is deliberate text
            // and not layout between elements.
            if (text->CData() || !isBlank(text->Value())) return false;
        }
        // Comments, declarations and unknown nodes (a DOCTYPE) carry no value.
    }
    return true;
}

// Declared ahead because readDict and readArray call it for their children, while it calls them
// for nested containers.
bool readValue(const XMLElement* element, int depth, Value* out);

// The depth already counts this dict, so it is handed to the values unchanged. The output is
// assigned only once every entry has been read; on failure it stays as it was.
bool readDict(const XMLElement* element, int depth, Value* out) {
    std::vector<const XMLElement*> children;
    // Children come in pairs of key and value, so an odd number means one is missing its partner:
    // key, integer, key makes three and is refused.
    if (!elementChildren(element, &children) || children.size() % 2 != 0) return false;
    ValueMap map;
    std::string key;
    for (size_t i = 0; i < children.size(); i += 2) {
        // Key text is taken exactly as it stands, with surrounding white space kept, unlike
        // numbers.
        if (!named(children[i], "key") || !textOf(children[i], &key)) return false;
        Value value;
        if (named(children[i + 1], "key") || !readValue(children[i + 1], depth, &value)) return false;
        map.insert_or_assign(key, std::move(value));  // a repeated key: the later entry wins
    }
    *out = Value(std::move(map));
    return true;
}

bool readArray(const XMLElement* element, int depth, Value* out) {
    std::vector<const XMLElement*> children;
    if (!elementChildren(element, &children)) return false;
    ValueVector list;
    list.reserve(children.size());
    for (const XMLElement* child : children) {
        // The slot is added first and then filled in place. If a child fails, the whole local list
        // is dropped, so no shortened array gets out.
        list.emplace_back();
        if (!readValue(child, depth, &list.back())) return false;
    }
    *out = Value(std::move(list));
    return true;
}

// The depth is the number of containers around this element, 0 for the top value. An element name
// that matches none of the cases ends in false, which fails the entire document.
bool readValue(const XMLElement* element, int depth, Value* out) {
    bool isDict = named(element, "dict");
    if (isDict || named(element, "array")) {
        // With a limit of 64, a container that has 63 around it is read (64 is not above 64), and
        // one inside that is refused (65 is). Testing before the call bounds the recursion.
        if (depth + 1 > kMaxPlistDepth) return false;
        return isDict ? readDict(element, depth + 1, out) : readArray(element, depth + 1, out);
    }
    std::string text;
    if (!textOf(element, &text)) return false;
    // String text keeps its leading and trailing white space, and a date is not checked for form.
    if (named(element, "string") || named(element, "date")) {
        *out = Value(std::move(text));
        return true;
    }
    if (named(element, "integer")) {
        int64_t number = 0;
        // parseInteger must consume the whole text, so the layout around the digits is trimmed
        // first. "1.5" stops at the dot and is refused.
        if (!number_text::parseInteger(trimmed(text), &number)) return false;
        *out = Value(number);
        return true;
    }
    if (named(element, "real")) {
        double number = 0;
        // A real too large for a double, such as 1e400, fails here and with it the document, while
        // 1e-400 is read as zero.
        if (!number_text::parseReal(trimmed(text), &number)) return false;
        *out = Value(number);
        return true;
    }
    if (named(element, "true") || named(element, "false")) {
        // White space and comments may stand inside these elements, but any other text makes them
        // malformed.
        if (!trimmed(text).empty()) return false;
        *out = Value(named(element, "true"));
        return true;
    }
    if (named(element, "data")) {
        std::string bytes;
        // Decoded bytes become an ordinary text value, so after reading nothing tells a data
        // element from a string element.
        if (!base64Decode(text, &bytes)) return false;
        *out = Value(std::move(bytes));
        return true;
    }
    return false;
}

// The source is only a label for the warnings. Each failure is logged once here and gives none, so
// the functions below need not report malformed input again.
Value readDocument(std::string_view xml, const char* source) {
    // A property list has no attributes but on its plist element; anything far beyond would
    // only make the parser slow.
    if (!isXmlWithinLimits(xml)) {
        log(LogLevel::kWarning, "%s has too many elements or attributes to be a property list", source);
        return Value();
    }
    // The document owns every node, so the element pointers gathered below are valid only until it
    // goes out of scope. The value built from them holds its own copies.
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log(LogLevel::kWarning, "%s is not well-formed XML: %s", source, document.ErrorStr());
        return Value();
    }
    std::vector<const XMLElement*> top;
    const XMLElement* valueElement = nullptr;
    if (elementChildren(&document, &top) && top.size() == 1) {
        if (named(top[0], "plist")) {
            std::vector<const XMLElement*> inside;
            // An empty plist element, or one with two values, leaves the pointer null and is
            // reported below as not valid.
            if (elementChildren(top[0], &inside) && inside.size() == 1) valueElement = inside[0];
        } else {
            valueElement = top[0];  // a bare value without the plist wrapper
        }
    }
    Value root;
    if (!valueElement || !readValue(valueElement, 0, &root)) {
        log(LogLevel::kWarning, "%s is not a valid property list", source);
        return Value();
    }
    return root;
}

// Whether XML text can carry these bytes exactly: well-formed UTF-8 of characters that XML
// allows. Tab, line feed and carriage return are allowed (the last is written as a reference,
// since parsers turn a raw one into a line feed).
bool xmlCanCarry(std::string_view text) {
    // Read as unsigned because plain char may be signed, and bytes from 0x80 up would then compare
    // as negative.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t size = text.size();
    for (size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
            ++i;
            continue;
        }
        // The lead byte tells the sequence length: 0xE2 gives 3. A continuation byte (0x80 to
        // 0xBF) cannot start a character and gives 0.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A sequence cut off by the end of the text is refused here, before the loop below reads
        // its continuation bytes.
        if (length == 0 || lead > 0xF4 || i + length > size) return false;
        // The shift leaves just the payload bits of the lead. For E2 82 AC the mask is 0x0F and
        // the code starts as 2; adding six bits from each following byte makes it 0x82, then
        // 0x20AC.
        uint32_t code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        // Indexed by sequence length, the smallest code that needs that many bytes. C0 80 decodes
        // to 0, below 0x80, and is refused.
        static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10FFFF) return false;  // overlong or out of range
        // Surrogate halves and the codes FFFE and FFFF fit the UTF-8 pattern but are not XML
        // characters.
        if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return false;
        i += length;
    }
    return true;
}

// Builds one document by appending to a single string while walking the value. A false from any
// level stops the walk and leaves unfinished text behind, which must then be discarded.
class Writer {
public:
    // Exactly one of the pointers is expected to be set. The value is dereferenced when the other
    // two are null, so it must not be null then.
    bool writeDocument(const Value* value, const ValueMap* map, const ValueVector* list) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        bool ok = map ? writeMap(*map, 0) : list ? writeList(*list, 0) : writeValue(*value, 0);
        out_ += "</plist>\n";
        return ok;
    }
    // Moves the text out, so it is meant to be called once, after writeDocument has succeeded.
    std::string take() { return std::move(out_); }

private:
    void indent(int depth) { out_.append(static_cast<size_t>(depth), '\t'); }

    void escaped(std::string_view text) {
        // A text of white space only would be dropped by the parser as layout: write it as
        // character references.
        bool blank = !text.empty() && text.find_first_not_of(kXmlSpace) == std::string_view::npos;
        for (char c : text) {
            switch (c) {
                case '&':
                    out_ += "&amp;";
                    break;
                case '<':
                    out_ += "&lt;";
                    break;
                case '>':
                    out_ += "&gt;";
                    break;
                case '\r':
                    out_ += "&#13;";
                    break;
                default:
                    if (blank) {
                        // Only space, tab and line feed get here in a blank text, as a carriage
                        // return has its own case. A single space is written as &#32;.
                        out_ += "&#" + std::to_string(static_cast<int>(c)) + ";";
                    } else {
                        out_ += c;
                    }
            }
        }
    }

    // The text sits directly between the tags, since added line breaks or tabs would become part
    // of a string. Escaping is skipped for numbers and base64, which contain no markup characters.
    void element(int depth, const char* name, std::string_view text, bool escape) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        if (escape) {
            escaped(text);
        } else {
            out_ += text;
        }
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    bool writeMap(const ValueMap& map, int depth) {
        // The same count as in readValue, applied to empty dicts as well, so nesting that is
        // written here is also accepted when read.
        if (depth + 1 > kMaxPlistDepth) return false;
        if (map.empty()) {
            indent(depth);
            out_ += "<dict/>\n";
            return true;
        }
        indent(depth);
        out_ += "<dict>\n";
        for (const auto& [key, value] : map) {
            if (value.isNull()) continue;  // a missing key reads back as none
            // A string value can fall back to base64 data, but a key has no such form, so the
            // write fails.
            if (!xmlCanCarry(key)) return false;
            element(depth + 1, "key", key, true);
            if (!writeValue(value, depth + 1)) return false;
        }
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    bool writeList(const ValueVector& list, int depth) {
        if (depth + 1 > kMaxPlistDepth) return false;
        if (list.empty()) {
            indent(depth);
            out_ += "<array/>\n";
            return true;
        }
        indent(depth);
        out_ += "<array>\n";
        for (const Value& value : list) {
            // A none inside the list fails the write; skipping it would shift the later elements
            // to other indexes.
            if (!writeValue(value, depth + 1)) return false;
        }
        indent(depth);
        out_ += "</array>\n";
        return true;
    }

    bool writeValue(const Value& value, int depth) {
        switch (value.getType()) {
            case Value::Type::kNone:
                return false;  // a property list has no none to write
            case Value::Type::kBool:
                indent(depth);
                out_ += value.asBool() ? "<true/>\n" : "<false/>\n";
                return true;
            case Value::Type::kInteger:
                element(depth, "integer", std::to_string(value.asInt64()), false);
                return true;
            case Value::Type::kDouble:
                // The tag keeps the type: 3.0 is written as "3" but reads back as a real, not an
                // integer.
                element(depth, "real", number_text::formatReal(value.asDouble()), false);
                return true;
            case Value::Type::kString:
                // Either form reads back as a text value, so the choice does not show after a
                // round trip.
                if (xmlCanCarry(value.stringRef())) {
                    element(depth, "string", value.stringRef(), true);
                } else {
                    element(depth, "data", base64Encode(value.stringRef()), false);
                }
                return true;
            case Value::Type::kVector:
                return writeList(value.asValueVector(), depth);
            case Value::Type::kMap:
                return writeMap(value.asValueMap(), depth);
        }
        return false;
    }

    std::string out_;
};

// The empty string stands for failure. It cannot be mistaken for a result, because a finished
// document has at least its header.
std::string writeAny(const Value* value, const ValueMap* map, const ValueVector* list) {
    Writer writer;
    if (!writer.writeDocument(value, map, list)) {
        log(LogLevel::kWarning, "a value cannot be written as a property list");
        return std::string();
    }
    return writer.take();
}

// An empty document means the writing failed, so the file is not touched in that case.
bool writeFile(const std::string& document, std::string_view fullPath) {
    return !document.empty() && FileUtils::getInstance()->writeStringToFile(document, fullPath);
}

}  // namespace

Value readPlistValueString(std::string_view xml) {
    return readDocument(xml, "a property list text");
}

Value readPlistValueFile(std::string_view path) {
    std::string text;
    // A copy is made because a string view need not end in a terminator, which the %s in the
    // warnings needs.
    std::string name(path);
    if (!FileUtils::getInstance()->getContents(path, &text, kMaxPlistFileBytes)) {
        log(LogLevel::kWarning, "cannot read the property list %s", name.c_str());
        return Value();
    }
    return readDocument(text, name.c_str());
}

// A well-formed list of another kind gives an empty map without a warning, so callers who must
// tell the cases apart need readPlistValueString. The root is local, so its map can be moved out.
ValueMap readPlistString(std::string_view xml) {
    Value root = readPlistValueString(xml);
    return root.isMap() ? std::move(root.asValueMap()) : ValueMap();
}

ValueMap readPlistFile(std::string_view path) {
    Value root = readPlistValueFile(path);
    return root.isMap() ? std::move(root.asValueMap()) : ValueMap();
}

ValueVector readPlistVectorString(std::string_view xml) {
    Value root = readPlistValueString(xml);
    return root.isVector() ? std::move(root.asValueVector()) : ValueVector();
}

ValueVector readPlistVectorFile(std::string_view path) {
    Value root = readPlistValueFile(path);
    return root.isVector() ? std::move(root.asValueVector()) : ValueVector();
}

std::string writePlistString(const Value& root) {
    return writeAny(&root, nullptr, nullptr);
}
// Passing the map by pointer spares wrapping it in a value first; the vector overload does the
// same.
std::string writePlistString(const ValueMap& root) {
    return writeAny(nullptr, &root, nullptr);
}
std::string writePlistString(const ValueVector& root) {
    return writeAny(nullptr, nullptr, &root);
}

// The whole document is built in memory before the file is opened for writing, so a value that
// cannot be written leaves an existing file alone.
bool writePlistFile(const Value& root, std::string_view fullPath) {
    return writeFile(writePlistString(root), fullPath);
}
bool writePlistFile(const ValueMap& root, std::string_view fullPath) {
    return writeFile(writePlistString(root), fullPath);
}
bool writePlistFile(const ValueVector& root, std::string_view fullPath) {
    return writeFile(writePlistString(root), fullPath);
}

}  // namespace eng
