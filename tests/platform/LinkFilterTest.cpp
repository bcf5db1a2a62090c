#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// A link reaches the desktop's handler only when it is a web or store address.
TEST(LinkFilterTest, OnlyWebAndStoreLinksOpen) {
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://stillframe.example/privacy", true},
        {"HTTP://stillframe.example", true},
        {"market://details?id=com.example.stillframe", true},
        {"https://", false},  // nowhere to go
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {" https://stillframe.example", false},
        {"https://stillframe.example/a b", false},
        {"https://stillframe.example/\n--option", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::SdlPlatform::OpensAsLink(c.url), c.opens);
    }
}

}  // namespace
