/*
 * Pins down the exact text TraceWriter produces, one JSON object per line, and what happens around
 * it when opening or writing fails. The formatting tests go through traceLine, which writes one
 * event to a real file and returns the line for comparison as a whole string. The others drive a
 * writer directly: closed, killed in mid-run, on standard output, on a device that refuses writes,
 * and with a tap. Each line takes its frame and time from the last setClock call, or zeros if
 * there was none.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/services/TraceWriter.h"
#include "support/LogRecorder.h"
#include "support/TestFiles.h"

using testsupport::readLines;
using testsupport::RecordedLog;
using testsupport::TempDir;

namespace {

// Writes one event through a real file and returns its line.
template <class Write>
std::string traceLine(Write write) {
  TempDir dir;
  fb::TraceWriter trace;
  EXPECT_TRUE(trace.open(dir.file("trace.jsonl")));
  write(trace);
  trace.close();
  const auto lines = readLines(dir.file("trace.jsonl"));
  // Any count other than one comes back as text such as "<0 lines>", so the caller's comparison
  // fails with a message that says why.
  return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
}

}  // namespace

TEST(TraceWriterTest, LineHasClockAndTypeFirstThenFieldsInOrder) {
  const std::string text = "Hyptic Failure";
  // An empty optional must be written as null, just like a nullptr, and not be left out of the
  // line.
  const std::optional<int> none;
  const std::string line = traceLine([&](fb::TraceWriter& trace) {
    trace.setClock(120, 2.0);
    trace.event("mixed", {{"zeta", 1},
                          {"alpha", true},
                          {"text", text},
                          {"none", nullptr},
                          {"score", none},
                          {"half", 0.5},
                          {"big", std::int64_t{1} << 40},
                          {"neg", -3},
                          {"view", std::string_view("v")},
                          {"off", false}});
  });
  EXPECT_EQ(line, R"({"frame":120,"t":2,"type":"mixed","zeta":1,"alpha":true,"text":"Hyptic Failure","none":null,)"
                  R"("score":null,"half":0.5,"big":1099511627776,"neg":-3,"view":"v","off":false})");
}

TEST(TraceWriterTest, TimePrintsRoundedToSixDecimalsWithoutTrailingZeros) {
  // Each number is used both as the clock and as a field, so the two must be formatted alike. Six
  // decimals turn 1/60 into 0.016667 and 0.1 + 0.2 into 0.3, while 0.0000004 vanishes to 0. JSON
  // has no way to write NaN or infinity, so they become null.
  const struct {
    double t;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0 / 60.0, "0.016667"},
      {1.0, "1"},
      {2.5, "2.5"},
      {100.0 / 60.0, "1.666667"},
      {0.0000004, "0"},
      {-0.0000004, "0"},  // never "-0"
      {-1.25, "-1.25"},
      {123456.0000004, "123456"},
      {0.1 + 0.2, "0.3"},
      {1e20, "100000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string line = traceLine([&](fb::TraceWriter& trace) {
      trace.setClock(3, c.t);
      trace.event("tick", {{"same", c.t}});
    });
    const std::string t(c.text);
    EXPECT_EQ(line, R"({"frame":3,"t":)" + t + R"(,"type":"tick","same":)" + t + "}");
  }
}

TEST(TraceWriterTest, TextIsEscapedIntoValidJson) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"two\nlines\r\ttab", R"("two\nlines\r\ttab")"},
      {std::string("bell\x07 nul\0 esc\x1b", 15), R"("bell\u0007 nul\u0000 esc\u001b")"},
      {"Schlüssel ✓ 🧊", R"("Schlüssel ✓ 🧊")"},
      {"bad \xff byte \xc3", R"("bad \ufffd byte \ufffd")"},
      {"overlong \xc0\xaf, surrogate \xed\xa0\x80", R"("overlong \ufffd\ufffd, surrogate \ufffd\ufffd\ufffd")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    // The same text serves as event type and as field value, so both places have to escape it.
    const std::string line = traceLine([&](fb::TraceWriter& trace) { trace.event(c.in, {{"text", c.in}}); });
    const std::string quoted(c.out);
    EXPECT_EQ(line, R"({"frame":0,"t":0,"type":)" + quoted + R"(,"text":)" + quoted + "}");
  }
}

TEST(TraceWriterTest, SettingsObjectIsSortedByKey) {
  // Given out of order on purpose. Level must come before LevelUp, the shorter key first where one
  // begins the other.
  const std::vector<std::pair<std::string, int>> settings = {{"Level", 2}, {"Coin", 15}, {"LevelUp", 0}, {"Key", -1}};
  const std::string line = traceLine([&](fb::TraceWriter& trace) {
    trace.setClock(400, 6.65);
    trace.eventWithSettings("end", {{"frames", 400}}, settings);
  });
  EXPECT_EQ(
      line,
      R"({"frame":400,"t":6.65,"type":"end","frames":400,"settings":{"Coin":15,"Key":-1,"Level":2,"LevelUp":0}})");
  // Without settings the object is still written, as {}, so a reader finds the field in either
  // case.
  const std::string empty = traceLine([&](fb::TraceWriter& trace) {
    trace.eventWithSettings("end", {{"frames", 0}}, {});
  });
  EXPECT_EQ(empty, R"({"frame":0,"t":0,"type":"end","frames":0,"settings":{}})");
}

TEST(TraceWriterTest, OpeningFailsCleanlyAndClosedTraceIgnoresEvents) {
  TempDir dir;
  fb::TraceWriter trace;
  // No file is open yet, so this event is dropped. The one after the failed opening goes the same
  // way, which leaves a single line at the end.
  trace.event("before", {});
  EXPECT_FALSE(trace.open(dir.file("missing/folder/trace.jsonl")));
  EXPECT_FALSE(trace.isOpen());
  EXPECT_NE(trace.error().find("missing/folder/trace.jsonl"), std::string::npos);
  trace.event("after", {{"text", "nowhere"}});

  ASSERT_TRUE(trace.open(dir.file("trace.jsonl")));
  EXPECT_TRUE(trace.error().empty());
  trace.event("kept", {});
  // The writer is still open here, so the line must have left its buffers during event().
  EXPECT_EQ(readLines(dir.file("trace.jsonl")).size(), 1u);
}

TEST(TraceWriterTest, EachLineIsOnDiskBeforeTheProcessDies) {
  TempDir dir;
  const std::string path = dir.file("trace.jsonl");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    fb::TraceWriter trace;
    if (!trace.open(path)) _exit(3);
    for (int frame = 0; frame < 3; ++frame) {
      trace.setClock(frame, frame / 60.0);
      trace.event("scene", {{"name", "Game"}});
    }
    // SIGKILL leaves no time for destructors or for flushing buffers, so the three lines can be in
    // the file only if event() handed each of them to the system. The last one carries 2 / 60,
    // printed as 0.033333.
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto lines = readLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], R"({"frame":2,"t":0.033333,"type":"scene","name":"Game"})");
}

TEST(TraceWriterTest, DashWritesToStandardOutput) {
  testing::internal::CaptureStdout();
  {
    fb::TraceWriter trace;
    ASSERT_TRUE(trace.open("-"));
    trace.event("scene", {{"name", "Loading"}});
  }
  // Read after the writer is gone, so output still held back until then would be included as well.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\"frame\":0,\"t\":0,\"type\":\"scene\",\"name\":\"Loading\"}\n");
}

TEST(TraceWriterTest, FailedWriteIsLoggedOnceAndTheTraceEndsOnAWholeLine) {
  fb::TraceWriter trace;
  // This device opens normally and then fails writes as a full disk does, so the fault first shows
  // when an event is written.
  ASSERT_TRUE(trace.open("/dev/full"));
  RecordedLog recorder;
  trace.setLog(&recorder.log);
  trace.event("scene", {{"name", "Game"}});
  // The second event meets a trace that has already failed and must not log another error.
  trace.event("scene", {{"name", "Game"}});
  EXPECT_TRUE(trace.failed());
  ASSERT_EQ(recorder.errors().size(), 1u);
  EXPECT_NE(recorder.errors()[0].find("/dev/full"), std::string::npos);
}

// A host without a file (the browser page) watches the same lines through a tap.
TEST(TraceWriterTest, ATapSeesEveryLineWithOrWithoutAFile) {
  std::vector<std::string> tapped;
  fb::TraceWriter trace;
  EXPECT_FALSE(trace.isOpen());
  // The line is a view, so the tap copies it into its own list.
  trace.setTap([&tapped](std::string_view line) { tapped.emplace_back(line); });
  EXPECT_TRUE(trace.isOpen()) << "events must be produced for the tap alone";
  trace.setClock(3, 0.05);
  trace.event("state", {{"state", "Play"}});
  TempDir dir;
  ASSERT_TRUE(trace.open(dir.file("trace.jsonl")));
  trace.event("scene", {{"name", "Game"}});
  trace.close();
  // An empty function takes the tap away. With the file closed too, the writer counts as closed
  // and the next event reaches nobody.
  trace.setTap({});
  EXPECT_FALSE(trace.isOpen());
  trace.event("state", {{"state", "GameOver"}});
  ASSERT_EQ(tapped.size(), 2u);
  // Both lines carry frame 3 and 0.05: opening a file in between does not reset the clock.
  EXPECT_EQ(tapped[0], R"({"frame":3,"t":0.05,"type":"state","state":"Play"})");
  EXPECT_EQ(tapped[1], R"({"frame":3,"t":0.05,"type":"scene","name":"Game"})");
  // The file holds the second line alone, because the first was made before it was opened.
  EXPECT_EQ(readLines(dir.file("trace.jsonl")), std::vector<std::string>{tapped[1]});
}
