// Bitmap fonts in the BMFont text format, loaded with the textures of their pages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/bmfont_config.h"

namespace eng {

class Texture;

/// A loaded bitmap font: its configuration and the textures of its pages.
class BMFont {
  public:
    /// The font of a .fnt resource, loaded once (with its pages through the texture cache); none
    /// when the file or a page cannot be read.
    static const BMFont* get(std::string_view fntPath);
    /// Forgets every loaded font (their textures go with the texture cache).
    static void purge();

    const BMFontConfiguration& config() const { return config_; }
    Texture* page(int index) const;
    ~BMFont();

  private:
    BMFontConfiguration config_;
    std::vector<Texture*> pages_;  // retained
};

}  // namespace eng
