// Typed readers that turn the text of a mark-up attribute into a style value.
#pragma once

#include <string>
#include <string_view>

#include <tinyxml2.h>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "framework/doc/common/doc_types.h"
#include "framework/doc/common/margin.h"

namespace ccx::DocCommon {

/// Exact, case-sensitive comparison of two texts; every keyword of the mark-up is matched with it.
/// A null text equals nothing.
bool isStrcmp(const char* a, const char* b);

/// "left" / "center" / "right"; false (nothing stored) for another word.
bool getHAlign(std::string_view text, HAlign* out);
/// "top" / "middle" / "bottom"; false (nothing stored) for another word.
bool getVAlign(std::string_view text, VAlign* out);

/// The attribute readers. Each takes an element, an attribute name and an output and returns
/// whether a value was stored; an absent attribute stores nothing and gives false.
class Attrib {
  public:
    /// An integer (leading digits, as tinyxml2 reads them).
    static bool getInt(const tinyxml2::XMLElement* element, const char* name, int* out);
    /// An integer, stored as a float.
    static bool getInt(const tinyxml2::XMLElement* element, const char* name, float* out);
    static bool getFloat(const tinyxml2::XMLElement* element, const char* name, float* out);
    /// Any text.
    static bool getStr(const tinyxml2::XMLElement* element, const char* name, std::string* out);
    /// "#RRGGBB" (hexadecimal digits read as 0xRRGGBB) or "rgb(r,g,b)" with three integers, each
    /// taken modulo 256. Any other text gives false.
    static bool getColor(const tinyxml2::XMLElement* element, const char* name, eng::Color3B* out);
    /// "auto", or an integer optionally followed by "%" (percent; anything else means pixels).
    /// On failure the output becomes {auto, 0} and the result is false.
    static bool getLength(const tinyxml2::XMLElement* element, const char* name, Length* out);
    /// One to four space-separated numbers: top, right, bottom, left, with the usual shorthands
    /// (one for all sides; top-and-bottom then left-and-right; top, left-and-right, bottom).
    static bool getMargin(const tinyxml2::XMLElement* element, const char* name, CCxMargin* out);
    /// As a margin; the four numbers in the order written become x, y, width and height.
    static bool getRect(const tinyxml2::XMLElement* element, const char* name, eng::Rect* out);
    /// One number for both components, or a horizontal keyword or number then a vertical one.
    /// False for another number of tokens or a token that does not parse; components read before
    /// the failure stay stored.
    static bool getAnchor(const tinyxml2::XMLElement* element, const char* name, eng::Vec2* out);
    /// "left" / "center" / "right" (0, 0.5, 1) or a number.
    static bool getAnchorX(const tinyxml2::XMLElement* element, const char* name, float* out);
    /// "top" / "middle" / "bottom" (0, 0.5, 1) or a number.
    static bool getAnchorY(const tinyxml2::XMLElement* element, const char* name, float* out);
    /// "left" / "center" / "right": the alignment and its fraction (0, 0.5, 1); fraction may be null.
    static bool getAlignH(const tinyxml2::XMLElement* element, const char* name, HAlign* out,
                          float* fraction);
    static bool getPositionType(const tinyxml2::XMLElement* element, const char* name, PositionType* out);
    static bool getFloatType(const tinyxml2::XMLElement* element, const char* name, FloatType* out);
    static bool getWhiteSpaceType(const tinyxml2::XMLElement* element, const char* name, WhiteSpaceType* out);
    static bool getImageSizeType(const tinyxml2::XMLElement* element, const char* name, ImageSizeType* out);

    // The same readings from a text, for values that do not come from an attribute.
    static bool parseColor(std::string_view text, eng::Color3B* out);
    static bool parseLength(std::string_view text, Length* out);
    static bool parseMargin(std::string_view text, CCxMargin* out);
    static bool parseRect(std::string_view text, eng::Rect* out);
    static bool parseAnchor(std::string_view text, eng::Vec2* out);
    static bool parseAnchorX(std::string_view text, float* out);
    static bool parseAnchorY(std::string_view text, float* out);
};

}  // namespace ccx::DocCommon
