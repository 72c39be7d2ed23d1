/*
 * Prints each of the player's script errors to stderr and returns 5, or 0 without errors.
 */
#include "ScriptOutcome.h"

#include <cstdio>

namespace Kestrune::App {

int ScriptOutcome::Report(const Engine::UiScript& player) {
    for (const auto& e : player.Errors()) std::fprintf(stderr, "kestrune: script %s\n", e.c_str());
    return player.Errors().empty() ? 0 : 5;
}

}  // namespace Kestrune::App
