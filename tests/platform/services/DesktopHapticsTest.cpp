/*
 * Checks that playing a haptic on the desktop leaves one trace line and one log line instead of a
 * vibration. The same three plays run against both ways of naming a kind, a table and a function,
 * and must give identical output. Each round opens its own trace and log, so the counts start from
 * zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/DesktopHaptics.h"
#include "platform/services/TraceWriter.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"

using testsupport::readLines;
using testsupport::RecordedLog;
using testsupport::TempDir;

TEST(DesktopHapticsTest, EachPlayIsTracedByNameAndLogged) {
  // The position in this list is the kind number: 4 gives LightImpact and 1 gives Success, while
  // 42 lies past the ten entries and is traced as its number.
  const std::vector<std::string> names = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                          "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  struct Backend {
    const char* what;
    std::function<fb::DesktopHaptics(fb::TraceWriter&, fb::Log&)> make;
  };
  const Backend backends[] = {
      {"names table", [&](fb::TraceWriter& t, fb::Log& l) { return fb::DesktopHaptics(t, l, names); }},
      {"naming function",
       [&](fb::TraceWriter& t, fb::Log& l) {
         return fb::DesktopHaptics(t, l, [&](int kind) {
           // The bounds check comes before the index; an unknown kind yields an empty name, for
           // which the number is expected instead.
           return kind >= 0 && kind < static_cast<int>(names.size()) ? names[kind] : std::string();
         });
       }},
  };
  for (const Backend& backend : backends) {
    SCOPED_TRACE(backend.what);
    TempDir dir;
    fb::TraceWriter trace;
    ASSERT_TRUE(trace.open(dir.file("trace.jsonl")));
    trace.setClock(10, 0.2);
    RecordedLog recorder;
    fb::DesktopHaptics haptics = backend.make(trace, recorder.log);
    haptics.play(4);
    haptics.play(1);
    haptics.play(42);
    const auto lines = readLines(dir.file("trace.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"frame":10,"t":0.2,"type":"haptic","kind":"LightImpact"})");
    EXPECT_EQ(lines[1], R"({"frame":10,"t":0.2,"type":"haptic","kind":"Success"})");
    EXPECT_EQ(lines[2], R"({"frame":10,"t":0.2,"type":"haptic","kind":"42"})");
    ASSERT_EQ(recorder.lines.size(), 3u);
    EXPECT_EQ(recorder.lines[0].first, fb::LogLevel::Info);
    EXPECT_EQ(recorder.lines[0].second, "haptic LightImpact");
  }
}
