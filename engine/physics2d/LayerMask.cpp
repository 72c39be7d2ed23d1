/*
 * Keeps one process-wide table of layer names, in which a layer's index is also its bit in a mask.
 * An empty entry means the layer is free, so lookups refuse empty names rather than match the
 * first free slot.
 */
#include "engine/physics2d/LayerMask.h"

#include <array>

namespace Kestrune::Engine {
namespace {

constexpr int FirstUserLayer = 8;

std::array<std::string, LayerMask::MaxLayers>& Names() {
    static std::array<std::string, LayerMask::MaxLayers> names = [] {
        std::array<std::string, LayerMask::MaxLayers> n;
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < MaxLayers; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= MaxLayers) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0. "Default" and "UI" together give 1 | 32
    // = 33.
    for (auto n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty()) return -1;
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = FirstUserLayer; i < MaxLayers; ++i) {
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= MaxLayers) return false;
    // An empty name resolves to -1, so it passes this check and clears the entry. Giving a layer
    // the name it already has also succeeds.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

}  // namespace Kestrune::Engine
