#pragma once
#include "game/backend/BackendClientFixture.h"
#include "game/match/GameManager.h"

namespace Kestrune::TestSupport {

// A board fixture (MatchBoard or one built on it) over the backend fixture's runner, signed in to
// the local backend on loopback; the match settings are reset after each test.
template <typename Board>
class BackendBoard : public PlayFab::Testing::BackendClientTest, public Board {
public:
    void SetUp() override {
        BackendClientTest::SetUp();
        this->Runner = m_Runner.get();
    }
    void TearDown() override {
        GameManager::Reset();
        BackendClientTest::TearDown();
    }
};

}  // namespace Kestrune::TestSupport
