/*
 * Places a graphic's local rectangle on the canvas and tests points against it. Raycast passes the
 * quad from HitQuad to QuadContains, and HitQuad keeps the transformed corners so that repeated
 * tests of an unmoved graphic skip the transform work.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Kestrune::Engine {

// Without a RectTransform the rectangle is size centred on the object's origin.
Rect Graphic::LocalRect() const {
    if (auto* rt = GetGameObject().GetRectTransform()) return rt->LocalRect();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Quad Graphic::ToCanvas(const Rect& r, const DrawContext& ctx) const {
    const Transform& t = GetTransform();
    auto map = [&](float x, float y) { return ctx.ToCanvas(t.TransformPoint({x, y, 0})); };
    return {map(r.x, r.y), map(r.x + r.width, r.y), map(r.x + r.width, r.y + r.height), map(r.x, r.y + r.height)};
}

Quad Graphic::HitQuad(const DrawContext& ctx) const {
    const Transform& t = GetTransform();
    const Rect r = LocalRect();
    const uint32_t version = t.WorldVersion();
    // The rectangle is compared besides the transform version because it can come from size. Only
    // the corners before ctx.ToCanvas are cached, so a changed camera needs no refresh.
    if (version != m_HitVersion || std::memcmp(&r, &m_HitRect, sizeof(Rect)) != 0) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
        for (int i = 0; i < 4; ++i) m_HitCorners[i] = t.TransformPoint({corners[i].x, corners[i].y, 0});
        m_HitVersion = version;
        m_HitRect = r;
    }
    return {ctx.ToCanvas(m_HitCorners[0]), ctx.ToCanvas(m_HitCorners[1]), ctx.ToCanvas(m_HitCorners[2]),
            ctx.ToCanvas(m_HitCorners[3])};
}

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vec2 p, const DrawContext& ctx) const { return QuadContains(HitQuad(ctx), p); }

int Graphic::PixelsFor(float units, float ppu, float zoom) {
    // At least one pixel: 0 units give 1, and -100 units at ppu 0.5 and zoom 1 give 50.
    return std::max(1, static_cast<int>(std::lround(std::abs(units) * ppu * zoom)));
}

// The point is inside when it lies on the same side of all four edges. Either winding works, so
// mirrored quads are hit too. For the unit square, (2, 0.5) gives 0.5 at the bottom edge but -1 at
// the right one, hence false.
bool QuadContains(const Quad& q, Vec2 p) {
    const Vec2 pts[4] = {q.bl, q.br, q.tr, q.tl};
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-6f) continue;  // on the edge counts as inside
        int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

}  // namespace Kestrune::Engine
