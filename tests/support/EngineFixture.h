#pragma once

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"

namespace testing_support {

// A fresh headless engine per test, with its log captured instead of printed.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        log.SetEcho(false);
        log.SetCapture(true);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            engine.RunFrame();
    }

    engine::Log log;
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, engine::KeyValueStore::InMemory(log), log};
};

}  // namespace testing_support
