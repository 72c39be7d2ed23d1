#pragma once

namespace Kestrune::Rules {

// Where a match's die faces come from: the local stream, or (online, settlement replays) a
// source seeded by whoever decides the rolls.
class DieSource {
public:
    virtual ~DieSource() = default;
    // A face 1-6.
    virtual int NextFace() = 0;
};

}  // namespace Kestrune::Rules
