#pragma once

namespace Kestrune::Inventory::Bombs {

// Something the shop sells for coins.
class IProduct {
public:
    virtual ~IProduct() = default;
    virtual int Cost() const = 0;
    virtual void Buy() = 0;
};

}  // namespace Kestrune::Inventory::Bombs
