#pragma once
#include <cstdlib>

// A fixed key, so findings reproduce on every build whatever key it was given.
inline void UseFuzzKey() { setenv("KESTRUNE_SECRET_KEY", "fuzzfuzzfuzzfuzzfuzzfuzzfuzzfuzzfuzzfuzzfuz=", 1); }
