/*
 * Paints a sprite, or a plain colour when there is none, into the element's rectangle. Draw works
 * out colour, rectangle and texture, then takes one of four ways: a plain quad, nine slices, a
 * partial fill or the whole texture. Shapes are built in the element's own space, where y grows
 * upward, and become canvas points last. Texture rows count downward from the top, so the slice
 * and fill code flips vertical coordinates.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

void Image::SetNativeSize() {
    if (!sprite || sprite->IsResizable()) return;
    if (auto* rt = GetGameObject().GetRectTransform())
        rt->SetSize(sprite->Size());
    else
        size = sprite->Size();
}

Rect Image::DrawRect() const {
    Rect r = LocalRect();
    if (!preserveAspect || !sprite || sprite->IsResizable() || sprite->Size().x <= 0 || sprite->Size().y <= 0) return r;
    float aspect = sprite->Size().x / sprite->Size().y;
    // The rectangle is wider than the picture, so the height limits: a square sprite in 200 x 100
    // gets w = 100 and moves 50 to the right.
    if (r.width / std::max(r.height, 1e-3f) > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f) return;
    Rect r = DrawRect();
    if (type == ImageType::Filled && fillAmount <= 0) return;
    float ppu = p.PixelsPerUnit(), zoom = ctx.world ? ctx.cameraZoom : 1;
    TextureRef tex;
    if (sprite) {
        Vec2 px = sprite->IsResizable() ? Vec2{r.width, r.height} : sprite->Size();
        tex = p.SpriteTexture(*sprite, PixelsFor(px.x, ppu, zoom), PixelsFor(px.y, ppu, zoom));
    }
    if (!tex) {
        if (sprite) return;  // art failed to load: draw nothing rather than a white box
        if (type == ImageType::Filled && fillAmount < 1) {
            // A plain filled bar still needs a texture for the fill geometry: use a quad for
            // the linear kinds, skip radial.
            if (fillMethod == FillMethod::Radial360) return;
        }
        Rect fr = r;
        if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal) {
            fr.width *= Clamp01(fillAmount);
            if (fillOrigin == 1) fr.x = r.x + r.width - fr.width;
        } else if (type == ImageType::Filled && fillMethod == FillMethod::Vertical) {
            fr.height *= Clamp01(fillAmount);
            if (fillOrigin == 1) fr.y = r.y + r.height - fr.height;
        }
        p.FillQuad(ToCanvas(fr, ctx), c);
        return;
    }
    if (type == ImageType::Sliced && !sprite->IsResizable() && !sprite->Border().IsZero()) {
        DrawSliced(p, tex, r, ctx, c);
        return;
    }
    if (type == ImageType::Filled && fillAmount < 1) {
        DrawFilled(p, tex, r, ctx, c);
        return;
    }
    p.DrawTexture(tex, nullptr, ToCanvas(r, ctx), c);
}

void Image::DrawSliced(Painter& p, const TextureRef& tex, const Rect& r, const DrawContext& ctx, Color c) {
    const SpriteBorder& b = sprite->Border();
    Vec2 s = sprite->Size();
    // Texture pixels per design unit: a 100 unit sprite held in a 200 pixel texture gives 2, so a
    // border of 20 is cut at pixel 40.
    float sx = tex.width / std::max(s.x, 1e-3f), sy = tex.height / std::max(s.y, 1e-3f);
    // Borders shrink together when the element is smaller than both borders.
    float kx = std::min(1.0f, r.width / std::max(b.left + b.right, 1e-3f));
    // Each axis shrinks on its own. Borders of 30 and 30 in a width of 40 give kx = 2/3: each edge
    // is drawn 20 wide and nothing is left for the middle.
    float ky = std::min(1.0f, r.height / std::max(b.top + b.bottom, 1e-3f));
    float dl = b.left * kx, dr = b.right * kx, db = b.bottom * ky, dt = b.top * ky;
    float xs[4] = {r.x, r.x + dl, r.x + r.width - dr, r.x + r.width};
    float ys[4] = {r.y, r.y + db, r.y + r.height - dt, r.y + r.height};  // bottom to top
    // The source cuts use the full borders, not the shrunk ones, so a narrow element squeezes the
    // corner art instead of cropping it.
    float us[4] = {0, b.left * sx, tex.width - b.right * sx, float(tex.width)};
    float vs[4] = {float(tex.height), tex.height - b.bottom * sy, b.top * sy, 0};  // texture rows, top = 0
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            Rect dst{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            Rect src{us[ix], vs[iy + 1], us[ix + 1] - us[ix], vs[iy] - vs[iy + 1]};
            if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) continue;
            p.DrawTexture(tex, &src, ToCanvas(dst, ctx), c);
        }
}

void Image::DrawFilled(Painter& p, const TextureRef& tex, const Rect& r, const DrawContext& ctx, Color c) {
    float f = Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        // Both rectangles are cut by the same fraction, so the picture is revealed, not squeezed.
        // With f = 0.25, a width of 200 and 400 texture pixels, 50 units show 100 pixels; from the
        // right they start at r.x + 150 and pixel 300.
        Rect dst = r, src{0, 0, tex.width * f, float(tex.height)};
        dst.width = r.width * f;
        if (fillOrigin == 1) {
            dst.x = r.x + r.width - dst.width;
            src.x = tex.width - src.width;
        }
        p.DrawTexture(tex, &src, ToCanvas(dst, ctx), c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        // The bottom of the picture is in the last rows: with f = 0.25 and 80 rows the source
        // starts at row 60.
        Rect dst = r, src{0, tex.height * (1 - f), float(tex.width), tex.height * f};
        dst.height = r.height * f;
        if (fillOrigin == 1) {
            dst.y = r.y + r.height - dst.height;
            src.y = 0;
        }
        p.DrawTexture(tex, &src, ToCanvas(dst, ctx), c);
        return;
    }
    // Radial360: a fan from the centre to the rectangle's edge, swept from the origin side.
    using std::numbers::pi_v;
    float start = (fillOrigin == 0 ? -90.0f : fillOrigin == 1 ? 0.0f : fillOrigin == 2 ? 90.0f : 180.0f) * Deg2Rad;
    // Angles grow counterclockwise because y points up, so a clockwise fill has a negative sweep.
    float sweep = 2 * pi_v<float> * f * (fillClockwise ? -1.0f : 1.0f);
    Vec2 centre = r.Center();
    auto edgePoint = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        // The ray ends at the side it meets first: in 200 x 100 at 45 degrees tx is about 141 and
        // ty about 71, so it stops on the top side. The 1e9 avoids a division by zero and leaves
        // the choice to the other axis.
        float tx = std::abs(dx) > 1e-6f ? (r.width / 2) / std::abs(dx) : 1e9f;
        float ty = std::abs(dy) > 1e-6f ? (r.height / 2) / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    std::vector<float> angles;
    int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (pi_v<float> / 16))));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
    // The rectangle's corners lie on the fan's outline: include those inside the sweep exactly.
    for (int k = 0; k < 4; ++k) {
        float ca = std::atan2((k < 2 ? 1.0f : -1.0f) * r.height, (k == 0 || k == 3 ? 1.0f : -1.0f) * r.width);
        // atan2 gives -180 to 180 degrees, but a clockwise sweep from 90 can reach -270: a
        // square's corner at 135 is then matched as -225.
        for (int turn = -2; turn <= 2; ++turn) {
            float a = ca + turn * 2 * pi_v<float>;
            float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            if (a > lo && a < hi) angles.push_back(a);
        }
    }
    // The corners were appended after the steps. The order must follow the sweep, because each
    // triangle joins two consecutive angles.
    if (sweep < 0)
        std::sort(angles.begin(), angles.end(), std::greater<float>());
    else
        std::sort(angles.begin(), angles.end());
    Transform& t = GetTransform();
    auto toCanvas = [&](Vec2 local) { return ctx.ToCanvas(t.TransformPoint({local.x, local.y, 0})); };
    auto uv = [&](Vec2 local) { return Vec2{(local.x - r.x) / r.width, 1 - (local.y - r.y) / r.height}; };
    std::vector<Vec2> pts{toCanvas(centre)}, uvs{uv(centre)};
    std::vector<int> idx;
    for (size_t i = 0; i < angles.size(); ++i) {
        Vec2 e = edgePoint(angles[i]);
        pts.push_back(toCanvas(e));
        uvs.push_back(uv(e));
        if (i > 0) {
            // Point 0 is the centre, so angle i has point i + 1, and the triangle joins it to the
            // previous edge point i.
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
    }
    p.DrawTriangles(tex, pts, uvs, idx, c);
}

}  // namespace Kestrune::Engine
