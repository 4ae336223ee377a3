// A thin owner of one XML document and the file path it belongs to.
#include "framework/storage/xml.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/xml_limits.h"
#include "framework/storage/file_utils.h"

namespace ccx {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every text as character data that reads back as the same text. The parser turns a carriage
// return into a line feed and drops a text of white space only as layout, so white space other
// than the plain space goes out as character references, and so does the first space of a text
// of spaces only.
std::string escapedText(const char* text) {
    const std::string_view view(text ? text : "");
    const bool onlySpaces = !view.empty() && view.find_first_not_of(' ') == std::string_view::npos;
    std::string out;
    out.reserve(view.size());
    for (const char c : view) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\t':
                out += "&#x9;";
                break;
            case '\n':
                out += "&#xA;";
                break;
            case '\v':
                out += "&#xB;";
                break;
            case '\f':
                out += "&#xC;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            case ' ':
                out += (onlySpaces && out.empty()) ? "&#x20;" : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The library's indented printer, with texts written by `escapedText`.
class RoundTripPrinter : public tinyxml2::XMLPrinter {
  public:
    RoundTripPrinter() : XMLPrinter(nullptr, false) {}

    bool Visit(const tinyxml2::XMLText& text) override {
        if (text.CData()) return XMLPrinter::Visit(text);
        PushText("", false);  // closes the open tag and places the text as the printer would
        const std::string escaped = escapedText(text.Value());
        Write(escaped.data(), escaped.size());
        return true;
    }
};

}  // namespace

CCxXml::~CCxXml() = default;

bool CCxXml::isStrcmp(const char* a, const char* b) const {
    return a && b && std::strcmp(a, b) == 0;
}

bool CCxXml::initDocumentFile(const std::string& path) {
    document_.reset();
    path_ = path;
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    tinyxml2::XMLDeclaration* declaration =
        document->NewDeclaration("xml version=\"1.0\" encoding=\"utf-8\"");
    tinyxml2::XMLElement* root = document->NewElement(kRootName);
    if (!declaration || !root) return false;
    document->InsertEndChild(declaration);
    document->InsertEndChild(root);
    document_ = std::move(document);
    return true;
}

bool CCxXml::readDocumentFromFile(const std::string& path, tinyxml2::Whitespace mode) {
    if (!isFileExist(path)) return false;
    document_.reset();
    path_ = path;
    // The size is checked before anything is read, so an oversized file costs nothing.
    const eng::FileUtils* files = eng::FileUtils::getInstance();
    const int64_t size = files->getFileSize(path);
    std::vector<uint8_t> bytes;
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxDocumentBytes ||
        !files->getContents(path, &bytes, kMaxDocumentBytes) || bytes.empty() ||
        bytes.size() > kMaxDocumentBytes) {
        eng::log(eng::LogLevel::kWarning, "%s is empty, unreadable or too large", path.c_str());
        return false;
    }
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), mode);
}

bool CCxXml::readDocumentFromString(const std::string& text, tinyxml2::Whitespace mode) {
    document_.reset();
    path_.clear();
    if (text.empty() || text.size() > kMaxDocumentBytes) return false;
    return parse(text.data(), text.size(), mode);
}

bool CCxXml::parse(const char* text, size_t length, tinyxml2::Whitespace mode) {
    // Refused before the parser sees it: its cost grows with the square of an element's
    // attributes, and every element is a node in memory.
    if (!eng::isXmlWithinLimits(std::string_view(text, length))) {
        eng::log(eng::LogLevel::kWarning, "%s has too many elements or attributes",
                 path_.empty() ? "text" : path_.c_str());
        return false;
    }
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, mode);
    if (document->Parse(text, length) != tinyxml2::XML_SUCCESS) {
        eng::log(eng::LogLevel::kWarning, "cannot parse %s: %s", path_.empty() ? "text" : path_.c_str(),
                 document->ErrorStr());
        return false;
    }
    document_ = std::move(document);
    return true;
}

bool CCxXml::flushDocument(std::string* reason) const {
    if (!document_ || path_.empty()) {
        if (reason) *reason = "no document to write";
        return false;
    }
    RoundTripPrinter printer;
    document_->Print(&printer);
    const int size = printer.CStrSize();  // counts the terminating zero
    return size > 0 &&
           CCxFileUtils::writeFileAtomically(path_, printer.CStr(), static_cast<size_t>(size - 1), reason);
}

void CCxXml::purgeDocument() {
    document_.reset();
}

tinyxml2::XMLElement* CCxXml::getRootElement() const {
    return document_ ? document_->RootElement() : nullptr;
}

tinyxml2::XMLElement* CCxXml::findElement(const char* key) const {
    tinyxml2::XMLElement* root = key ? getRootElement() : nullptr;
    if (!root) return nullptr;
    for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (isStrcmp(element->Name(), key)) return element;
    }
    return nullptr;
}

bool CCxXml::setValueForKey(const char* key, const char* value) {
    if (!key || !value || !document_ || !isValidKey(key)) return false;
    if (tinyxml2::XMLElement* element = findElement(key)) return setElementValue(element, value);
    return appendElement(key, value) != nullptr;
}

bool CCxXml::setElementValue(tinyxml2::XMLElement* element, const char* value) {
    if (!element || !value) return false;
    tinyxml2::XMLNode* first = element->FirstChild();
    if (first && first->ToText()) {
        first->SetValue(value);
    } else {
        // Anything but a text first (a comment, a stray element) would take the value as its
        // content or name; the element is given exactly one text instead.
        element->DeleteChildren();
        element->InsertEndChild(element->GetDocument()->NewText(value));
    }
    return true;
}

tinyxml2::XMLElement* CCxXml::appendElement(const char* key, const char* value) {
    tinyxml2::XMLElement* root = getRootElement();
    if (!root || !value || !isValidKey(key)) return nullptr;
    tinyxml2::XMLElement* element = document_->NewElement(key);
    element->InsertEndChild(document_->NewText(value));
    root->InsertEndChild(element);
    return element;
}

bool CCxXml::isValidKey(const char* key) {
    if (!key || !(isAsciiLetter(key[0]) || key[0] == '_')) return false;
    for (const char* c = key + 1; *c; ++c) {
        if (!isAsciiLetter(*c) && !isAsciiDigit(*c) && *c != '_' && *c != '-' && *c != '.') return false;
    }
    return true;
}

bool CCxXml::isFileExist(const std::string& path) {
    return eng::FileUtils::getInstance()->isFileExist(path);
}

}  // namespace ccx
