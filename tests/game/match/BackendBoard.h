#pragma once
#include "game/backend/BackendClientFixture.h"
#include "game/match/GameManager.h"

namespace Kestrune::TestSupport {

// A board fixture (MatchBoard or one built on it) over the backend fixture's runner, signed in to
// the local backend on loopback; the match settings go with the session of each test.
template <typename Board>
class BackendBoard : public PlayFab::Testing::BackendClientTest, public Board {
public:
    void SetUp() override {
        BackendClientTest::SetUp();
        this->Runner = m_Runner.get();
    }
};

}  // namespace Kestrune::TestSupport
