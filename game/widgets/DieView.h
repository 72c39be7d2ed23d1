#pragma once
#include <cstdint>
#include <vector>

#include "game/inventory/art/DieArt.h"
#include "engine/ui/Graphic.h"

struct SDL_Surface;

namespace Kestrune::UI {

// Shows a die whose 3D orientation is its object's rotation (or `rotation` when
// useTransformRotation is off): the face that rotation turns to the viewer is the one seen, so
// tweening the rotation to a design's face rotation lands on that face. While the rotation
// changes quickly the die leaves a short motion trail, which reads as a tumbling roll.
// The element's rectangle is the die's resting footprint; the drawing reaches a little beyond it
// when the die stands on a corner.
class DieView : public Engine::Graphic {
public:
    DieView();
    ~DieView() override;

    Inventory::DieStyle style;
    bool useTransformRotation = true;
    Engine::Quat rotation = Engine::Quat::Identity();
    bool motionTrail = true;

    Engine::Quat CurrentRotation() const;
    int FaceShowing() const { return Inventory::DieArt::FaceShowing(CurrentRotation()); }
    void Draw(Engine::Painter& painter, const Engine::DrawContext& ctx) override;

private:
    uint64_t m_Key;
    SDL_Surface* m_Surface = nullptr;
    std::vector<Engine::Quat> m_History;  // recent rotations, newest last
    Engine::Quat m_DrawnRotation{};
    int m_DrawnPixels = 0;
    bool m_DrawnTrail = false;
    Inventory::DieStyle m_DrawnStyle;
    uint64_t m_LastFrame = 0;
};

}  // namespace Kestrune::UI
