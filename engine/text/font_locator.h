// Finds font files: resources along the search paths, or installed fonts by family name.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// The full path of a font: a name ending in ".ttf", ".otf" or ".ttc" is a resource (along the
/// search paths) or an absolute path; any other name is a family looked up among the installed
/// fonts (see findSystemFontFile). "" when nothing is found.
std::string findFontFile(std::string_view name);

/// An installed font file for a family name ("M PLUS 1", "Mplus1-Medium", "DejaVu Sans"):
/// the usual font folders ($XDG_DATA_HOME/fonts, ~/.local/share/fonts, ~/.fonts and the fonts
/// folder of each $XDG_DATA_DIRS entry, by default /usr/local/share and /usr/share) are searched
/// for a file whose name, ignoring case, spaces, dashes and underscores, starts with the family;
/// Medium and Regular styles are preferred. An empty name gives the default font (M+ 1 Medium,
/// else DejaVu Sans, else any). "" when there is no font at all.
std::string findSystemFontFile(std::string_view family);

}  // namespace eng
