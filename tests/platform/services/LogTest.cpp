/*
 * Checks where log lines go and what form they take. A line can be echoed to stdout or stderr by
 * its level and also handed to a sink, and the two can be switched separately. The tests capture
 * the output streams before logging and compare the exact text afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Log.h"

TEST(LogTest, EchoSendsInfoToStdoutAndErrorsToStderrOneLineEach) {
  fb::Log log;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log.info("hello");
  log.error("bad thing");
  log.info("Heavy Box");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\nHeavy Box\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad thing\n");
}

// A value from a file may hold a newline or another control character; the line that
// tells of it stays one line, both as a data error and as the log prints it.
TEST(LogTest, ControlCharactersInValuesAreEscapedSoALineStaysOne) {
  const fb::DataError fault{"data/scenes/Main.json", "objects[0].components[0].type",
                            "unknown component type \"Box\nTarget\t\x01\x7f\""};
  const std::string line =
      "data/scenes/Main.json: objects[0].components[0].type: unknown component type \"Box\\nTarget\\t\\x01\\x7f\"";
  EXPECT_EQ(fault.text(), line);
  // The two bytes of the accented letter lie above the control range and pass through, and a
  // backslash already in the text is not doubled.
  EXPECT_EQ(fb::DataError::printable("caf\xc3\xa9 \\n stays"), "caf\xc3\xa9 \\n stays") << "only control characters";
  fb::Log log;
  log.setEcho(true);
  testing::internal::CaptureStderr();
  log.error("cannot open 'save\r\nfile'");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open 'save\\r\\nfile'\n");
}

TEST(LogTest, SinkSeesEveryLineAndEchoCanBeSilenced) {
  fb::Log log;
  std::vector<std::pair<fb::LogLevel, std::string>> seen;
  // The text arrives as a view, so it is copied into a string before being kept past the call.
  log.setSink([&](fb::LogLevel level, std::string_view text) { seen.emplace_back(level, std::string(text)); });
  log.setEcho(false);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log.info("bla2");
  log.error("oops");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(fb::LogLevel::Info, std::string("bla2")));
  EXPECT_EQ(seen[1], std::make_pair(fb::LogLevel::Error, std::string("oops")));

  // An empty function removes the sink, so the count below stays at two.
  log.setSink({});
  log.info("no sink");
  EXPECT_EQ(seen.size(), 2u);
}

TEST(LogTest, SinkThatLogsDoesNotLoop) {
  fb::Log log;
  log.setEcho(false);
  int calls = 0;
  log.setSink([&](fb::LogLevel, std::string_view) {
    ++calls;
    // Logging from inside the sink must not call the sink again. Two outer lines give exactly two
    // calls, which also shows that the sink works again once the first call has returned.
    log.error("the sink failed");
  });
  log.info("Light");
  log.info("Light");
  EXPECT_EQ(calls, 2);
}
