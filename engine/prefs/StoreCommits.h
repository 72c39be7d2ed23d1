#pragma once
#include <functional>

namespace Kestrune::Engine {

// Told whenever a store file of the data folder has been replaced on disk: the browser keeps its
// data folder in memory and copies it to IndexedDB from here.
class StoreCommits {
public:
    static void SetListener(std::function<void()> listener);
    static void Committed();
};

}  // namespace Kestrune::Engine
