#pragma once

namespace Kestrune::Engine {

// The standard Penner eases. Tweens default to OutQuad, as the tween libraries game code is
// usually ported from do.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// How a looping tween starts its next cycle: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// Fast turns the shortest way (a quaternion slerp); FastBeyond360 interpolates the Euler angles,
// so 0 -> 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

}  // namespace Kestrune::Engine
