// SVG rasterising through librsvg onto a cairo image surface.
#include "tools/assets/common/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

// Fontconfig and Pango keep caches for the life of the process; the leak checker of sanitizer
// builds is told so, since the tools run during the build.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name, hence the C linkage. Each line
    // suppresses leaks whose stack contains a match for the text after "leak:".
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:librsvg\nleak:libglib\nleak:libgobject\n"
           "leak:libcairo\nleak:libpixman\nleak:libgio\n";
}

namespace assets {

// Loads the document, sizes a cairo surface from it, renders, then converts the pixels. out is
// emptied at the start and filled only on success, and every early return releases what has been
// created by then.
bool rasteriseSvg(const std::string& path, Image& out) {
    out = Image();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        eng::log(eng::LogLevel::kError, "%s: %s", path.c_str(), error ? error->message : "cannot read");
        if (error) g_error_free(error);
        return false;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        eng::log(eng::LogLevel::kError, "%s: the SVG needs a width and a height", path.c_str());
        g_object_unref(handle);
        return false;
    }
    // A fractional size rounds up so that its last partial pixel is kept: 64.3 becomes 65. The
    // 1e-6 stops noise such as 64.0000001 from adding a column.
    const int iw = static_cast<int>(std::ceil(w - 1e-6));
    const int ih = static_cast<int>(std::ceil(h - 1e-6));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* cr = cairo_create(surface);
    // The viewport keeps the unrounded size, since using 65 for 64.3 would stretch the drawing.
    const RsvgRectangle viewport{0, 0, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        eng::log(eng::LogLevel::kError, "%s: %s", path.c_str(), error ? error->message : "cannot render");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    // Cairo stores premultiplied native-endian ARGB words; the sheets hold straight RGBA.
    Image image(iw, ih);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed iw * 4, so rows are found through it.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ih; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < iw; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            Rgba c{0, 0, 0, static_cast<uint8_t>(a)};
            if (a > 0) {
                // Undoes the premultiplication, with a / 2 added to round to nearest: v = 64 at a
                // = 128 gives (16320 + 64) / 128 = 128. Alpha 0 never gets here, which avoids a
                // division by zero.
                auto un = [a](unsigned v) { return static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a)); };
                c.r = un((p >> 16) & 0xff);
                c.g = un((p >> 8) & 0xff);
                c.b = un(p & 0xff);
            }
            image.set(x, y, c);
        }
    }
    cairo_surface_destroy(surface);
    out = std::move(image);
    return true;
}

}  // namespace assets
