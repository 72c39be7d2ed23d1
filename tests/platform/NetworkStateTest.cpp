/*
 * Checks which URLs are classed as loopback, with a table of addresses and the answer expected for
 * each.
 */
#include "platform/NetworkState.h"

#include <gtest/gtest.h>

namespace Kestrune::Platform {
namespace {

TEST(NetworkStateTest, LoopbackAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080/api", true},
        {"http://127.5.6.7", true},
        {"https://localhost/", true},
        {"http://LOCALHOST:1", true},
        {"http://[::1]:9000/x", true},
        {"http://user:pw@127.0.0.1:80/", true},
        {"127.0.0.1:8080", true},
        {"https://kestrune.example/api", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://localhost.example.com/", false},
        {"http://10.0.0.1:8080", false},
        {"http://[::2]/", false},
        {"http://evil.example/?next=http://127.0.0.1", false},
        {"http://127.0.0.1@evil.example/", false},
        {"", false},
    };
    for (const auto& [url, loopback] : cases) EXPECT_EQ(NetworkState::IsLoopbackAddress(url), loopback) << url;
}

}  // namespace
}  // namespace Kestrune::Platform
