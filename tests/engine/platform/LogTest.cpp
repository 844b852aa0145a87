/*
 * Checks that a capture object records what is logged during its lifetime: level, exact text,
 * nested captures and messages from several threads. Each test creates the capture first, then
 * logs, then queries the recorded entries. Captures listen to the global log, so messages logged
 * before one exists are not in it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(LogCapture, RecordsLevelsAndExactTexts) {
    LogCapture capture;
    Log::Info("starting");
    Log::Warning("slow frame");
    Log::Error("no file");
    Log::Exception(std::runtime_error("bad state"));

    const std::vector<LogEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].level, LogLevel::Error);
    EXPECT_EQ(entries[3].level, LogLevel::Exception);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "bad state"));
    // An exception is a level of its own and does not also count as an error.
    EXPECT_FALSE(capture.Has(LogLevel::Error, "bad state"));
    EXPECT_TRUE(capture.Has("slow frame"));
    // Has compares the whole text, while HasFragment accepts a part of it.
    EXPECT_FALSE(capture.Has("slow"));
    EXPECT_TRUE(capture.HasFragment("slow"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);

    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(LogCapture, ExceptionPointerReportsWhatOrAPlaceholder) {
    LogCapture capture;
    Log::Exception(std::make_exception_ptr(std::logic_error("broken invariant")));
    // An int has no what(), and the next call passes a null pointer. Both must still log some
    // text, whose wording is left open here.
    Log::Exception(std::make_exception_ptr(42));
    Log::Exception(std::exception_ptr{});
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "broken invariant");
    for (const auto& entry : entries) EXPECT_EQ(entry.level, LogLevel::Exception);
    EXPECT_FALSE(entries[1].text.empty());
    EXPECT_FALSE(entries[2].text.empty());
}

TEST(LogCapture, NestedCapturesEachRecordFromTheirOwnStart) {
    LogCapture outer;
    Log::Info("before inner");
    {
        LogCapture inner;
        Log::Info("during inner");
        EXPECT_FALSE(inner.Has("before inner"));
        EXPECT_TRUE(inner.Has("during inner"));
    }
    Log::Info("after inner");
    // The outer capture also hears what is logged while the inner one is active: before, during
    // and after make three.
    EXPECT_EQ(outer.Entries().size(), 3u);
}

TEST(LogCapture, RecordsMessagesFromWorkerThreads) {
    LogCapture capture;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([worker] {
            for (int i = 0; i < 50; ++i) Log::Info("worker " + std::to_string(worker));
        });
    }
    // Joined before counting, so all 4 x 50 = 200 messages have been logged and no thread outlives
    // the capture.
    for (auto& thread : workers) thread.join();
    EXPECT_EQ(capture.Count(LogLevel::Info), 200u);
    EXPECT_TRUE(capture.Has("worker 3"));
}

}  // namespace
}  // namespace engine
