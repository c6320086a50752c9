/*
 * Checks that analytics events become one JSON line each, both in a log file of their own and in a
 * shared trace. The tests call initialize and then the event methods, and read the written lines
 * back from a temporary folder. Lines in the log file start with a time that differs from run to
 * run, so that prefix is matched by shape and only the rest is compared exactly. Trace lines carry
 * a clock set by the test and are compared whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AnalyticsFanout.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/TraceAnalytics.h"
#include "platform/services/TraceWriter.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"

using testsupport::readLines;
using testsupport::RecordedLog;
using testsupport::TempDir;

namespace {

// {"time":"2024-05-01T09:30:12.345Z",
constexpr std::size_t timeFieldLength = 35;

bool isTimeField(const std::string& line) {
  // Each d stands for one digit and every other character must match itself; the literal parts
  // contain no d, so the two cannot be confused.
  const std::string pattern = R"({"time":"dddd-dd-ddTdd:dd:dd.dddZ",)";
  if (line.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (pattern[i] == 'd' ? !digit : line[i] != pattern[i]) return false;
  }
  return true;
}

}  // namespace

TEST(AnalyticsTest, FileAnalyticsAppendsOneFlushedLinePerEvent) {
  TempDir dir;
  RecordedLog recorder;
  {
    fb::FileAnalytics analytics(dir.path(), recorder.log);
    analytics.initialize();
    // Calling initialize twice must add no line: after the first event the file is expected to
    // hold exactly one.
    analytics.initialize();
    analytics.progressionEvent(fb::ProgressionStatus::Start, "0.1.0", "3", std::nullopt);
    // Flushed: readable while the client is still open.
    EXPECT_EQ(readLines(dir.file("analytics.jsonl")).size(), 1u);
    analytics.progressionEvent(fb::ProgressionStatus::Complete, "0.1.0", "3", 12);
  }
  {
    // A second client on the same folder must append: its four events follow the two already
    // there, which gives six lines.
    fb::FileAnalytics later(dir.path(), recorder.log);
    later.initialize();
    later.progressionEvent(fb::ProgressionStatus::Fail, "say \"v\"", "4", -2);
    later.progressionEvent(static_cast<fb::ProgressionStatus>(0), "0.1.0", "4", std::nullopt);
    later.designEvent("Shop:Headwear:Crown", 1400);
    later.designEvent("Shop:\"odd\"", std::nullopt);
  }
  const auto lines = readLines(dir.file("analytics.jsonl"));
  // Stops the test on a wrong count, because the loop below uses the line index to read expected,
  // which has six entries.
  ASSERT_EQ(lines.size(), 6u);
  const std::string expected[] = {
      R"("status":"Start","progression01":"0.1.0","progression02":"3","score":null})",
      R"("status":"Complete","progression01":"0.1.0","progression02":"3","score":12})",
      R"("status":"Fail","progression01":"say \"v\"","progression02":"4","score":-2})",
      R"("status":"Undefined","progression01":"0.1.0","progression02":"4","score":null})",
      R"("eventId":"Shop:Headwear:Crown","value":1400})",
      R"("eventId":"Shop:\"odd\"","value":null})",
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(isTimeField(lines[i])) << lines[i];
    EXPECT_EQ(lines[i].substr(timeFieldLength), expected[i]);
  }
  EXPECT_TRUE(recorder.errors().empty());
}

TEST(AnalyticsTest, FileAnalyticsWithoutAFolderLogsOnceAndGoesOn) {
  TempDir dir;
  RecordedLog recorder;
  fb::FileAnalytics analytics(dir.file("missing"), recorder.log);
  analytics.initialize();
  analytics.progressionEvent(fb::ProgressionStatus::Start, "0.1.0", "1", std::nullopt);
  analytics.progressionEvent(fb::ProgressionStatus::Fail, "0.1.0", "1", 0);
  // Initializing and sending two events may log one error in all, so a broken log file does not
  // flood the log.
  ASSERT_EQ(recorder.errors().size(), 1u);
  EXPECT_NE(recorder.errors()[0].find("analytics.jsonl"), std::string::npos);
}

TEST(AnalyticsTest, TraceAnalyticsAndFanout) {
  TempDir dir;
  fb::TraceWriter trace;
  ASSERT_TRUE(trace.open(dir.file("trace.jsonl")));
  trace.setClock(90, 1.5);
  RecordedLog recorder;

  fb::AnalyticsFanout fanout;
  fanout.add(std::make_unique<fb::TraceAnalytics>(trace));
  fanout.add(std::make_unique<fb::FileAnalytics>(dir.path(), recorder.log));
  // A null client is dropped rather than stored, so the size stays at two and later calls have
  // nothing null to reach.
  fanout.add(nullptr);
  EXPECT_EQ(fanout.size(), 2u);
  fanout.initialize();
  fanout.progressionEvent(fb::ProgressionStatus::Start, "0.1.0", "1", std::nullopt);
  fanout.progressionEvent(fb::ProgressionStatus::Complete, "0.1.0", "1", 5);
  fanout.designEvent("Shop:Beam:Ember", 300);

  // The trace is still open here, so its lines must reach the file without waiting for a close.
  const auto traced = readLines(dir.file("trace.jsonl"));
  ASSERT_EQ(traced.size(), 3u);
  EXPECT_EQ(
      traced[0],
      R"({"frame":90,"t":1.5,"type":"analytics","status":"Start","progression01":"0.1.0","progression02":"1","score":null})");
  EXPECT_EQ(
      traced[1],
      R"({"frame":90,"t":1.5,"type":"analytics","status":"Complete","progression01":"0.1.0","progression02":"1","score":5})");
  EXPECT_EQ(traced[2], R"({"frame":90,"t":1.5,"type":"design","eventId":"Shop:Beam:Ember","value":300})");
  EXPECT_EQ(readLines(dir.file("analytics.jsonl")).size(), 3u);
}
