/*
 * Runs a table of user agent strings through UserAgent::Model and UserAgent::System and compares
 * both answers with the expected text. A phone or tablet gives its device name; an agent that
 * names no device gives its browser with the major version. Text that tells nothing gives
 * "Browser" and "Web".
 */
#include "platform/UserAgent.h"

#include <gtest/gtest.h>

namespace Kestrune::Platform {
namespace {

struct Case {
    // Among the agents are ones naming several browsers: the Edge one also says Chrome and Safari,
    // yet must give "Edge 120". Safari's 17 comes from Version/17.2, not from Safari/605.1.15.
    const char* agent;
    const char* model;
    const char* system;
};

// What phones and desktops send, and what a device sign-in shows of them.
const Case Cases[] = {
    {"Mozilla/5.0 (Linux; Android 14; Pixel 7 Build/UQ1A.240205.002) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/121.0.6167.101 Mobile Safari/537.36",
     "Pixel 7", "Android 14"},
    {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36",
     "Chrome 120", "Android 10"},
    {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
     "Version/17.1 Mobile/15E148 Safari/604.1",
     "iPhone", "iOS 17.1.2"},
    {"Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.6 "
     "Mobile/15E148 Safari/604.1",
     "iPad", "iOS 16.6"},
    {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
     "Safari/537.36 Edg/120.0.2210.91",
     "Edge 120", "Windows NT 10.0"},
    {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 "
     "Safari/605.1.15",
     "Safari 17", "macOS 10.15.7"},
    {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox 121", "Linux"},
    {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/156.0.0.0 Safari/537.36",
     "Chrome 156", "Linux"},
    {"", "Browser", "Web"},
    {"curl/8.0 (broken", "Browser", "Web"},
};

TEST(UserAgent, ModelAndSystemOfKnownAgents) {
    for (const auto& c : Cases) {
        // Names the agent in a failure, as all rows share the two checks below.
        SCOPED_TRACE(c.agent);
        EXPECT_EQ(UserAgent::Model(c.agent), c.model);
        EXPECT_EQ(UserAgent::System(c.agent), c.system);
    }
}

}  // namespace
}  // namespace Kestrune::Platform
