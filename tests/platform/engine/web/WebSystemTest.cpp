#include "LoopbackServer.h"

#include "harness/TestEngine.h"
#include "platform/engine/web/WebSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rm {
namespace {

TEST(WebSystem, IsAServiceAndHandsOutcomesOverAtTheFrameStart) {
    test::LoopbackServer server;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("howdy", "text/plain"); });
    ASSERT_TRUE(server.start());

    TestEngine te;
    {
        WebSystem web(te.engine());
        EXPECT_EQ(te->service<WebSystem>(), &web);
        auto r = web.getText(server.url("/hello"));
        for (int i = 0; i < 2000 && !r->isDone(); ++i) {
            te.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->text(), "howdy");
    }
    EXPECT_EQ(te->service<WebSystem>(), nullptr);
    te.step();  // no dangling system left in the loop
}

} // namespace
} // namespace rm
