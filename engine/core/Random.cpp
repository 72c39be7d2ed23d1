/*
 * Forwards each static random call to the current engine's own source, so every draw needs a
 * running engine and shares one sequence.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Kestrune::Engine {
RandomSource& Random::Source() { return Runtime::Current().GetRandom(); }
int Random::Range(int lo, int hi) { return Source().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Source().Range(lo, hi); }
float Random::Value() { return Source().Value(); }
void Random::InitState(uint64_t seed) { Source().Seed(seed); }

}  // namespace Kestrune::Engine
