/*
 * Turns Cairo drawing code into SDL pixels and supplies the shapes, gradients and blurred shadows
 * such drawing uses. Rasterize lends an SDL surface's memory to Cairo, runs the caller's draw
 * function on it, then converts the pixels in place. RoundedRect, SetColor and VerticalGradient
 * just prepare the context's path or source, so nothing shows until a fill paints it. Card stacks
 * these steps from back to front, its shadow passing through SoftShadow, BlurSurface and the box
 * blur.
 */
#include "engine/render/VectorArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace Kestrune::Engine {

// The caller owns the returned surface. Null means it could not be allocated, and `draw` was then
// not called.
SDL_Surface* VectorArt::Rasterize(int pw, int ph, double uw, double uh, const DrawFn& draw) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    std::memset(out->pixels, 0, static_cast<size_t>(out->pitch) * ph);
    // Cairo draws straight into the SDL pixels without a copy, so the Cairo surface must be gone
    // before the surface is unlocked and handed out.
    cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(out->pixels),
                                                              CAIRO_FORMAT_ARGB32, pw, ph, out->pitch);
    cairo_t* cr = cairo_create(cs);
    // 200 pixels for 100 units gives a scale of 2. With a zero or negative unit size the drawing
    // stays in pixels.
    if (uw > 0 && uh > 0) cairo_scale(cr, pw / uw, ph / uh);
    draw(cr, uw, uh);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    // Cairo stores premultiplied alpha; SDL blends straight alpha.
    for (int y = 0; y < ph; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < pw; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Alpha 255 is the same in both forms, and alpha 0 would divide by zero.
            if (a == 0 || a == 255) continue;
            // A half-covered red stored as 64 with alpha 128 becomes 64 * 255 / 128 = 127. The cap
            // keeps a channel slightly above its alpha from spilling into the neighbouring bits.
            uint32_t r = std::min<uint32_t>(255, ((p >> 16) & 0xff) * 255 / a);
            uint32_t g = std::min<uint32_t>(255, ((p >> 8) & 0xff) * 255 / a);
            uint32_t b = std::min<uint32_t>(255, (p & 0xff) * 255 / a);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

void VectorArt::SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void VectorArt::RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Opposite corners may not overlap: a 100 x 40 box asked for radius 30 gets 20, which makes
    // its short ends half circles.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    using std::numbers::pi;
    // Without a new sub-path, Cairo would join the previous current point to the first arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void VectorArt::VerticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this drops just the local one.
    cairo_pattern_destroy(p);
}

namespace {
// Three box passes per axis over one 8-bit channel (alpha), close to a Gaussian.
void BlurA8(unsigned char* data, int w, int h, int stride, int radius) {
    // One scratch line serves rows and columns alike, hence the longer side. blurLine reads from
    // this copy because it overwrites the pixels as it goes.
    std::vector<unsigned char> line(static_cast<size_t>(std::max(w, h)));
    int win = 2 * radius + 1;
    auto blurLine = [&](unsigned char* first, int len, int step) {
        for (int i = 0; i < len; ++i) line[i] = first[i * step];
        int sum = 0;
        for (int i = 0; i <= radius && i < len; ++i) sum += line[i];
        for (int i = 0; i < len; ++i) {
            // The divisor stays the full window even near the borders, so pixels beyond the edge
            // count as 0 and shapes fade there. With radius 1, a lone 255 becomes 85, 85, 85 after
            // one pass.
            first[i * step] = static_cast<unsigned char>(sum / win);
            // Sliding the window by one removes its oldest pixel and adds the next, so the cost
            // per pixel does not grow with the radius.
            int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < len) sum += line[in];
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) blurLine(data + y * stride, w, 1);
        for (int x = 0; x < w; ++x) blurLine(data + x, h, stride);
    }
}
}  // namespace

void VectorArt::BlurSurface(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    // Pixels are edited behind Cairo's back: the flush finishes pending drawing first, and the
    // mark_dirty at the end makes Cairo drop anything it cached.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8) {
        BlurA8(data, w, h, stride, radius);
    } else {
        // Premultiplied ARGB: each byte is blurred as its own channel.
        for (int c = 0; c < 4; ++c) {
            std::vector<unsigned char> plane(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) plane[y * w + x] = data[y * stride + x * 4 + c];
            BlurA8(plane.data(), w, h, w, radius);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) data[y * stride + x * 4 + c] = plane[y * w + x];
        }
    }
    cairo_surface_mark_dirty(surface);
}

void VectorArt::SoftShadow(cairo_t* cr, double blur, double dx, double dy, Color color) {
    cairo_surface_t* target = cairo_get_target(cr);
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Cairo reports size 0 for a target that is not an image surface. The path is still cleared,
    // so the caller sees it consumed either way.
    if (w <= 0 || h <= 0) {
        cairo_new_path(cr);
        return;
    }
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_new_path(cr);

    // The shadow is one colour: blur its coverage only, then paint the colour through it.
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* t = cairo_create(tmp);
    // The copied path is in user units, so the mask needs the same matrix before the path is
    // appended. Translating after that keeps dx and dy in user units too.
    cairo_set_matrix(t, &m);
    cairo_translate(t, dx, dy);
    cairo_append_path(t, path);
    cairo_set_source_rgba(t, 0, 0, 0, 1);
    cairo_fill(t);
    cairo_destroy(t);
    double bx = blur, by = 0;
    // The blur width is in user units but the box radius is in pixels: a blur of 12 at scale 2 is
    // 24 pixels, giving radius 12.
    cairo_user_to_device_distance(cr, &bx, &by);
    BlurSurface(tmp, static_cast<int>(std::lround(std::abs(bx) / 2)));

    cairo_save(cr);
    // The mask already matches the target pixel for pixel, so it is painted without the user
    // transform, which would otherwise apply twice.
    cairo_identity_matrix(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, tmp, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(tmp);
    cairo_path_destroy(path);
}

void VectorArt::Card(cairo_t* cr, double w, double h, double radius, double inset, Color top, Color bottom,
                     double lip, double shadowBlur) {
    // With h = 100, inset 10 and lip 6, the body is 74 high and spans 10 to 84. The lip is the
    // same shape moved down 6, ending at 90, exactly the inset from the bottom.
    double x = inset, y = inset, bw = w - 2 * inset, bh = h - 2 * inset - lip;
    if (bw <= 0 || bh <= 0) return;
    if (shadowBlur > 0) {
        RoundedRect(cr, x, y + lip, bw, bh, radius);
        SoftShadow(cr, shadowBlur, 0, shadowBlur * 0.35, Color(0, 0, 0, 0.35f));
    }
    if (lip > 0) {
        // Drawn before the body, which then covers all of it but the strip at the bottom.
        RoundedRect(cr, x, y + lip, bw, bh, radius);
        SetColor(cr, Color(bottom.r * 0.72f, bottom.g * 0.72f, bottom.b * 0.72f, bottom.a));
        cairo_fill(cr);
    }
    RoundedRect(cr, x, y, bw, bh, radius);
    VerticalGradient(cr, y, y + bh, top, bottom);
    cairo_fill(cr);
    // A soft gloss on the upper half reads as a lit, slightly domed surface.
    cairo_save(cr);
    RoundedRect(cr, x, y, bw, bh, radius);
    // The gloss is a plain rectangle, so the clip keeps its square corners inside the rounded
    // body. The restore below lifts the clip again.
    cairo_clip(cr);
    VerticalGradient(cr, y, y + bh * 0.55, Color(1, 1, 1, 0.22f), Color(1, 1, 1, 0));
    cairo_rectangle(cr, x, y, bw, bh * 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace Kestrune::Engine
