/*
 * Passes analytics events from C++ to the page's JavaScript. Both event methods copy their string
 * views into terminated strings, split the optional number into a flag and a plain value, and call
 * an EM_JS function. That function builds one object, pushes it onto window.frostbeam.analytics if
 * the list exists, and logs it only when the page's debug flag is set.
 */
#include "platform/host/web/BrowserAnalytics.h"

#include <emscripten/emscripten.h>

#include <string>

namespace fb {
namespace {

// clang-format off
EM_JS(void, pageAnalytics, (const char* status, const char* first, const char* second, int hasScore, int score), {
  var event = {
    status : UTF8ToString(status),
    progression01 : UTF8ToString(first),
    progression02 : UTF8ToString(second),
    score : hasScore ? score : null
  };
  var page = window.frostbeam;
  if (page && page.analytics) page.analytics.push(event);
  if (page && page.debug) console.log('analytics: ' + JSON.stringify(event));
});
// clang-format on

// clang-format off
EM_JS(void, pageDesignEvent, (const char* id, int hasValue, double value), {
  var event = {eventId : UTF8ToString(id), value : hasValue ? value : null};
  var page = window.frostbeam;
  if (page && page.analytics) page.analytics.push(event);
  if (page && page.debug) console.log('analytics: ' + JSON.stringify(event));
});
// clang-format on

}  // namespace

void BrowserAnalytics::initialize() {}

void BrowserAnalytics::designEvent(std::string_view eventId, std::optional<double> value) {
  const std::string id(eventId);
  // The flag keeps a real 0.0 apart from no value: the page stores null only when the flag is 0.
  pageDesignEvent(id.c_str(), value ? 1 : 0, value.value_or(0.0));
}

void BrowserAnalytics::progressionEvent(ProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, std::optional<int> score) {
  const std::string name(progressionStatusName(status));
  const std::string first(progression01);
  const std::string second(progression02);
  pageAnalytics(name.c_str(), first.c_str(), second.c_str(), score ? 1 : 0, score.value_or(0));
}

}  // namespace fb
