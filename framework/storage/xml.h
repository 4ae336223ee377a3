// A thin owner of one XML document and the file path it belongs to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <tinyxml2.h>

namespace ccx {

/// Owns at most one tinyxml2 document and remembers the path it was read from or is meant for.
/// The key-value store keeps its values in it; the document viewer reads its mark-up through it.
class CCxXml {
  public:
    /// Files larger than this are refused unread: no document of this program comes near it, and
    /// it keeps a hostile file from taking all memory.
    static constexpr uint64_t kMaxDocumentBytes = 16u << 20;
    /// The root element of the key-value store's documents.
    static constexpr const char* kRootName = "userDefaultRoot";

    CCxXml() = default;
    CCxXml(const CCxXml&) = delete;
    CCxXml& operator=(const CCxXml&) = delete;
    virtual ~CCxXml();

    /// Exact equality of two zero-terminated strings; every key search compares with it.
    virtual bool isStrcmp(const char* a, const char* b) const;

    /// Drops any document, remembers path and starts a new document holding only the declaration
    /// and an empty root. Nothing is written to disk.
    bool initDocumentFile(const std::string& path);
    /// Drops any document, remembers path and parses the file (entities processed, whitespace per
    /// mode). A relative path is looked up along the engine's resource search paths. A missing,
    /// empty, oversized or malformed file leaves no document and gives false; so does one beyond
    /// `eng::isXmlWithinLimits` (too many elements, or an element with too many attributes).
    bool readDocumentFromFile(const std::string& path, tinyxml2::Whitespace mode);
    /// The same from a text; the path becomes empty.
    bool readDocumentFromString(const std::string& text, tinyxml2::Whitespace mode);
    /// Replaces the file at the remembered path as a whole with the indented document; on failure
    /// `reason` (when given) says why.
    bool flushDocument(std::string* reason = nullptr) const;
    /// Drops the document; the path stays remembered.
    void purgeDocument();

    tinyxml2::XMLDocument* getDocument() const { return document_.get(); }
    tinyxml2::XMLElement* getRootElement() const;
    /// The first child element of the root named key, in document order; none when key is null or
    /// there is no document or root.
    tinyxml2::XMLElement* findElement(const char* key) const;
    /// Sets the text of the element named key, appending the element to the root when it is new.
    /// False when key or value is null, the key is not a plain XML name, or there is no document.
    bool setValueForKey(const char* key, const char* value);
    /// Makes value the element's only text (the first text child when it starts with one).
    static bool setElementValue(tinyxml2::XMLElement* element, const char* value);
    /// Appends a new element named key holding value to the root, without looking for an existing
    /// one; none when there is no root or the key is unusable.
    tinyxml2::XMLElement* appendElement(const char* key, const char* value);

    /// True when key can be written as an element name and read back: a letter or "_" first,
    /// then letters, digits, "_", "-" or ".".
    static bool isValidKey(const char* key);

    /// The engine's test: a regular file, relative names along the resource search paths.
    static bool isFileExist(const std::string& path);
    bool isDocumentFileExist() const { return isFileExist(path_); }
    const std::string& getPath() const { return path_; }

  private:
    bool parse(const char* text, size_t length, tinyxml2::Whitespace mode);

    std::unique_ptr<tinyxml2::XMLDocument> document_;
    std::string path_;
};

}  // namespace ccx
