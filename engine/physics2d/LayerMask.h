#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace Kestrune::Engine {

// Names of the 32 object layers (GameObject::SetLayer) and masks built from them, like a
// project's layer settings: one table for the whole process. Layer 0 is "Default", 5 is "UI";
// user layers are added from 8 up.
class LayerMask {
public:
    static constexpr int MaxLayers = 32;
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // empty when unnamed or out of range
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int MaskOf(int layer) {
        return layer >= 0 && layer < MaxLayers ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & MaskOf(layer)) != 0; }
    // The layer with this name, naming the first free user layer if there is none; -1 when full.
    static int AddLayer(std::string_view name);
    // Names (or with an empty name, frees) a layer; false when out of range or the name is taken.
    static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace Kestrune::Engine
