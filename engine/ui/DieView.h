#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DieArt.h"
#include "engine/ui/Graphic.h"

struct SDL_Surface;

namespace Kestrune::Engine {

// Shows a die whose 3D orientation is its object's rotation (or `rotation` when
// useTransformRotation is off): the face that rotation turns to the viewer is the one seen, so
// tweening the rotation to a design's face rotation lands on that face. While the rotation
// changes quickly the die leaves a short motion trail, which reads as a tumbling roll.
// The element's rectangle is the die's resting footprint; the drawing reaches a little beyond it
// when the die stands on a corner.
class DieView : public Graphic {
public:
    DieView();
    ~DieView() override;

    DieStyle style;
    bool useTransformRotation = true;
    Quat rotation = Quat::Identity();
    bool motionTrail = true;

    Quat CurrentRotation() const;
    int FaceShowing() const { return DieArt::FaceShowing(CurrentRotation()); }
    void Draw(Painter& painter, const DrawContext& ctx) override;

private:
    uint64_t m_Key;
    SDL_Surface* m_Surface = nullptr;
    std::vector<Quat> m_History;  // recent rotations, newest last
    Quat m_DrawnRotation{};
    int m_DrawnPixels = 0;
    bool m_DrawnTrail = false;
    DieStyle m_DrawnStyle;
    uint64_t m_LastFrame = 0;
};

}  // namespace Kestrune::Engine
