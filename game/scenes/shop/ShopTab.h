#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Inventory {

// The shop: the coin and gem displays, a row of categories (boards, pieces, dice, bombs) and the
// list of the chosen one, with the purchase effect and the missing-gems popup. Built by one
// function under any parent, so the start screen hosts it as its first tab.
class ShopTab : public Engine::Component {
public:
    enum class Section { Boards = 0, Pieces = 1, Dice = 2, Bombs = 3 };
    static constexpr const char* Name = "Shop";

    // The shop's object tree, filling `parent` from its top down. `selectTab` selects a tab of
    // the host's tab bar by position (the missing-gems popup's "go to shop" selects position 0,
    // the shop). A host with its own coin and gem displays and tab captions (the start screen)
    // asks for the shop without its wallet and title.
    static ShopTab* Build(Engine::GameObject* parent, std::function<void(int)> selectTab = {},
                          bool withWalletAndTitle = true);
    // One design entry of the lists (the lists' entry template).
    static Engine::GameObject* BuildDesignEntry(Engine::GameObject* parent, bool dieModel);

    std::vector<Engine::Ref<Engine::GameObject>> Sections;
    // The category row: one button per section, and the pill that slides under the chosen one.
    std::vector<Engine::Ref<Engine::GameObject>> Categories;
    Engine::Ref<Engine::GameObject> Highlighter;
    void Show(Section section);
    Section Shown() const { return m_Shown; }

private:
    Section m_Shown = Section::Boards;
    bool m_Placed = false;
};

}  // namespace Kestrune::Inventory
