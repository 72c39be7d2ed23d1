/*
 * Rasterises a die with Cairo into a surface the view owns and shows that surface as one textured
 * square. Draw records the rotation once a frame, decides from the latest turn whether to add a
 * trail, repaints the surface only when size, rotation, style or trail calls for it, then places
 * the quad. A resting die thus reuses its picture.
 */
#include "game/widgets/DieView.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/VectorArt.h"

namespace Kestrune::UI {

using namespace Engine;
using Inventory::DieArt;
using Inventory::DieStyle;
namespace {
// The drawing covers this much more than the resting footprint (corners, shadow).
constexpr float Reach = 1.45f;
constexpr float SideOfRect = 0.8f / Reach;
bool SameStyle(const DieStyle& a, const DieStyle& b) { return a == b; }
}  // namespace

DieView::DieView() : m_Key(Painter::NewDynamicKey()) {}

DieView::~DieView() {
    if (m_Surface) SDL_FreeSurface(m_Surface);
}

Quat DieView::CurrentRotation() const { return useTransformRotation ? GetTransform().Rotation() : rotation; }

void DieView::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f) return;
    Quat q = CurrentRotation();
    uint64_t frame = Runtime::HasCurrent() ? Time::FrameCount() : 0;
    // Several draws in one frame must add one entry only, or the trail test would compare a
    // rotation with itself.
    if (frame != m_LastFrame) {
        m_LastFrame = frame;
        m_History.push_back(q);
        if (m_History.size() > 3) m_History.erase(m_History.begin());
    }
    // Trail only while turning fast (more than ~6 degrees a frame).
    bool trail = motionTrail && m_History.size() >= 2 && Quat::Angle(m_History[m_History.size() - 2], q) > 6;

    Rect r = LocalRect();
    float zoom = ctx.world ? ctx.cameraZoom : 1;
    float extent = std::min(std::abs(r.width), std::abs(r.height)) * Reach;
    int px = PixelsFor(extent, p.PixelsPerUnit(), zoom);
    // The angle is measured from the rotation last painted, not from the last frame, so a slow
    // turn adds up until it passes 0.05 and shows.
    bool changed = !m_Surface || px != m_DrawnPixels || Quat::Angle(q, m_DrawnRotation) > 0.05f || trail != m_DrawnTrail ||
                   !SameStyle(style, m_DrawnStyle) || trail;
    if (changed) {
        if (m_Surface && m_Surface->w != px) {
            SDL_FreeSurface(m_Surface);
            m_Surface = nullptr;
        }
        std::vector<Quat> ghosts;
        // The newest entry is the die itself, which leaves at most two ghosts, oldest first; their
        // alphas are 0.14 and 0.266, so the trail fades backwards.
        if (trail) ghosts.assign(m_History.begin(), m_History.end() - 1);
        SDL_Surface* s = VectorArt::Rasterize(px, px, 1, 1, [&](cairo_t* cr, double, double) {
            double side = SideOfRect;
            float alpha = 0.14f;
            for (const Quat& g : ghosts) {
                DieArt::PaintGhost(cr, 0.5, 0.5, side, g, style.body.WithAlpha(alpha));
                alpha *= 1.9f;
            }
            // Fine detail is lost in motion anyway: draw the moving die the quick way.
            DieArt::Paint(cr, 0.5, 0.5, side, q, style, 1, true, !trail);
        });
        if (m_Surface) SDL_FreeSurface(m_Surface);
        m_Surface = s;
        m_DrawnPixels = px;
        m_DrawnRotation = q;
        m_DrawnTrail = trail;
        m_DrawnStyle = style;
    }
    TextureRef tex = p.DynamicTexture(m_Key, m_Surface, changed);
    // Axis-aligned around the centre: the die's own turn is in the picture, not the quad.
    const Transform& t = GetTransform();
    Vec2 centre = ctx.ToCanvas(t.TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0}));
    Vec3 ls = t.LossyScale();
    float half = extent * 0.5f * zoom;
    // A mirrored object has a negative scale; the absolute value keeps the quad's size positive.
    float hx = half * std::abs(ls.x), hy = half * std::abs(ls.y);
    p.DrawTexture(tex, nullptr, Quad::FromRect({centre.x - hx, centre.y - hy, 2 * hx, 2 * hy}), c);
}

}  // namespace Kestrune::UI
