#pragma once

namespace Kestrune {
class CloudConflictHandler;

// The closed popup that asks whether to keep the device's or the cloud's progress: both
// last-login lines on their own cards, a button under each, a spinner in their place while the
// choice is applied.
class CloudConflictPopupBuilder {
public:
    static CloudConflictHandler* Make(int sortingOrder = 70);
};

}  // namespace Kestrune
