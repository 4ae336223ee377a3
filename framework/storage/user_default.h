// A key-value store that keeps every value as the text of an element named after its key.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/storage/xml.h"

namespace ccx {

/// Typed values in one XML document: root "userDefaultRoot", one child element per key in the
/// order the keys were first set, the value as the element's text. Integers are written "%d",
/// doubles (and floats) "%f", bools "true"/"false", strings as they are.
///
/// Without a document (never initialised, purged, or the file was refused) every getter gives its
/// default and every setter and `flush` fails.
class CCxUserDefault {
  public:
    CCxUserDefault() = default;
    CCxUserDefault(const CCxUserDefault&) = delete;
    CCxUserDefault& operator=(const CCxUserDefault&) = delete;
    virtual ~CCxUserDefault();

    /// With readExisting and an existing file: loads it, refusing anything but a store document
    /// (root "userDefaultRoot", one text element per usable key, no key twice); a refused file leaves no
    /// document. Otherwise starts an empty document that replaces the file at the next `flush`.
    bool initWithFilePath(const std::string& path, bool readExisting);

    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    /// Decimal text as `atoi` reads it; a number beyond the 32-bit range saturates.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    /// A value beyond the float range becomes the infinity of its sign.
    float getFloatForKey(const char* key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const char* key, double defaultValue = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string()) const;

    /// Setters return whether the value was stored (false for a null or unusable key, or without
    /// a document); callers that cannot act on a failure may ignore it.
    bool setBoolForKey(const char* key, bool value);
    bool setIntegerForKey(const char* key, int value);
    bool setFloatForKey(const char* key, float value);
    bool setDoubleForKey(const char* key, double value);
    bool setStringForKey(const char* key, const std::string& value);

    bool isKeyExist(const char* key) const;
    /// Replaces the file as a whole with the document (see `CCxFileUtils::writeFileAtomically`);
    /// on failure `reason` (when given) says why, and the caller reports it.
    bool flush(std::string* reason = nullptr) const { return xml_.flushDocument(reason); }
    /// Drops the document; later reads give defaults and writes fail until `initWithFilePath`.
    void purge();

    bool isXMLFileExist() const { return xml_.isDocumentFileExist(); }
    const std::string& getXMLFilePath() const { return xml_.getPath(); }
    /// True while a document is held.
    bool hasDocument() const { return xml_.getDocument() != nullptr; }

  protected:
    /// The element's text, or null when the element is missing or has no text child.
    const char* getValueText(const char* key) const;
    /// The element of a key, or none.
    tinyxml2::XMLElement* findKey(const char* key) const;
    /// Stores a value text under key, replacing the element's text or appending the element.
    bool setValueText(const char* key, const char* text);

    CCxXml xml_;

  private:
    // Elements by name, built on the first search after a document was loaded or started, so a
    // save file's walk does not search the whole document for every key. Safe because only this
    // class changes its document, never removes an element, and keeps each name once (loaded
    // documents with a name twice are refused); the plain CCxXml compares names exactly.
    mutable std::unordered_map<std::string, tinyxml2::XMLElement*> index_;
    mutable bool indexed_ = false;
};

}  // namespace ccx
