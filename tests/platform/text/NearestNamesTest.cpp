/*
 * Pins how misspelt names are measured and turned into a hint. The distance table fixes what
 * counts as one slip, and the hint table then shows which fields that measure lets through, in the
 * order of the field list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/NearestNames.h"

namespace {

using fb::NearestNames;

// Two neighbouring letters swapped count as one slip, so "spede" is 1 from "speed", and case costs
// nothing. Both directions are checked because the measure must be symmetric.
TEST(NearestNames, CountsEachSlipOfTheKeysAsOne) {
  struct Case {
    const char* a;
    const char* b;
    size_t distance;
  };
  const Case cases[] = {
      {"speed", "speed", 0}, {"speeed", "speed", 1}, {"sped", "speed", 1},           {"spede", "speed", 1},
      {"Speed", "speed", 0}, {"bx", "box", 1},       {"Box_Targt", "Box_Target", 1}, {"", "box", 3},
      {"lable", "label", 1}, {"abc", "xyz", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(NearestNames::distance(c.a, c.b), c.distance);
    EXPECT_EQ(NearestNames::distance(c.b, c.a), c.distance);
  }
}

// "fillamount" is at distance 0 from `fillAmount` yet still gets a hint, since only the exact
// spelling is left out.
TEST(NearestNames, OffersTheNearestFewWithinReachAndNeverWhatWasTyped) {
  const std::vector<std::string> fields = {"fillAmount", "right", "left", "speed", "stop", "spead", "ins_speed"};
  struct Case {
    const char* typed;
    std::string hint;
  };
  const Case cases[] = {
      {"speeed", "did you mean `speed`?"},
      {"sped", "did you mean `speed` or `spead`?"},
      {"rigth", "did you mean `right`?"},
      {"speed", "did you mean `spead`?"},
      // Too far to mean anything: a short name is allowed one slip.
      {"top", "did you mean `stop`?"},
      {"xyz", ""},
      {"fillamount", "did you mean `fillAmount`?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NearestNames::hint(c.typed, fields), c.hint);
  }
  EXPECT_EQ(NearestNames::find("s", {"a", "b", "c", "d", "e"}, 3).size(), 3u) << "a few, not all";
  EXPECT_TRUE(NearestNames::find("anything", {}).empty());
}

}  // namespace
