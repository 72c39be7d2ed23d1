#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace Kestrune::Engine {

class SequenceCore;

// A handle to a sequence: tweens and callbacks on one timeline, played as one tween.
//     auto walk = Tweens::NewSequence();
//     for (Vec3 square : path) walk.Append(DOMove(piece, square, 0.15f));
//     walk.AppendCallback([this] { OnWalkDone(); });
// Build it before its first frame. A tween added to a sequence is played by it from then on:
// kill, complete or pause the sequence, not the child. Children never loop endlessly. If any
// child's target is freed, the whole sequence stops without further callbacks.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);               // after everything so far
    Sequence& Join(const Tween& tween);                 // at the start of the last appended/inserted
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);

private:
    friend class TweenManager;
    Sequence(uint32_t slot, uint32_t generation) : Tween(slot, generation) {}
    SequenceCore* Editable() const;  // null (and an error report) when it can no longer change
};

}  // namespace Kestrune::Engine
