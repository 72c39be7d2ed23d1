#pragma once
#include "engine/ui/UiScript.h"

namespace Kestrune::App {

// How a scripted run ends: the steps the script could not carry out go to stderr.
class ScriptOutcome {
public:
    // The exit code: non-zero when a step could not be carried out.
    static int Report(const Engine::UiScript& player);
};

}  // namespace Kestrune::App
