/*
 * Turns argv into a filled CommandLine, or into one line of error that names the option and what
 * it expected. The parser walks the arguments once, left to right, and an option that takes a
 * value consumes the argument after it; small helpers do the strict reading of numbers, sizes and
 * name lists. Results go straight into `out`, whose defaults stand for whatever was not given, so
 * after a failure it may be half filled. Rules that join two options wait until the loop is over,
 * so those options may come in either order.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// The whole string must be one base-10 number. strtoll stops at the first character it cannot use,
// so "12ab" leaves `end` on the 'a' and is refused, as is "abc", where `end` never moves. `out` is
// written only on success.
bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll reports an overflow through errno but never clears it, so a value left by an earlier
  // call would refuse a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // strtod also reads "nan" and "inf", which no limit or frame time can mean.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseSize(const std::string& s, int& w, int& h) {
  // Splits at the first 'x': "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
  // "20x30" is no whole number.
  size_t x = s.find('x');
  int64_t a, b;
  if (x == std::string::npos || !parseInt(s.substr(0, x), a) || !parseInt(s.substr(x + 1), b)) return false;
  // Checked as 64-bit values before the casts, so a huge number cannot wrap into the range. Both
  // sides must pass before either is stored; a refused size leaves w and h as they were.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// NAME[,NAME...], none of them empty.
bool splitNames(const std::string& s, std::vector<std::string>& out) {
  // For "A,B" the first pass takes "A" and moves start to 2, and the second finds no comma, takes
  // "B" and ends.
  size_t start = 0;
  for (;;) {
    const size_t comma = s.find(',', start);
    const std::string name = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Catches "", ",A" and "A,,B", and "A," too: start then equals the string's length, where
    // substr still gives an empty string. Names pushed before the empty one stay in `out`.
    if (name.empty()) return false;
    out.push_back(name);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

const char* CommandLine::usage() {
  return "usage: frostbeam [--headless] [--dt S] [--frames N | --seconds S] [--input FILE] [--trace FILE|-]\n"
         "                 [--data DIR] [--data-dir DIR] [--set KEY=INT]... [--seed N] [--screen WxH] [--scene NAME]\n"
         "                 [--window WxH] [--screenshot FRAME:PATH]... [--autoplay] [--level NAME]\n"
         "                 [--record FILE] [--watch NAME[,NAME...]] [--sound-out FILE.wav]\n"
         "       frostbeam --check-data [FILE...]\n"
         "       frostbeam --map LEVEL PATH.png [--seed N] [--data DIR]\n"
         "       frostbeam --edit LEVEL [--window WxH] [--input FILE] [--data-dir DIR] [--screenshot FRAME:PATH]...\n";
}

bool CommandLine::parse(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    // Takes the next argument whatever it looks like, even one that starts with a dash. It
    // advances the loop's own `i`, so the value is not read again as an option.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = "frostbeam: " + opt + ": expected a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    // Returns false so that a caller can set the message and leave parse in one statement.
    auto bad = [&](const std::string& v, const char* what) {
      error = "frostbeam: " + opt + " " + v + ": expected " + what;
      return false;
    };
    std::string v;
    if (opt == "--headless") {
      out.headless = true;
    } else if (opt == "--autoplay") {
      out.autoplay = true;
    } else if (opt == "--check-data") {
      out.checkData = true;
    } else if (opt == "--level") {
      if (!value(v)) return false;
      // A name, or a path under the data folder that stays inside it.
      if (v.empty() || v[0] == '/' || v.find("..") != std::string::npos || v.find('\\') != std::string::npos)
        return bad(v, "a level's name (level_03) or its path under data/ (levels/level_03.json)");
      out.level = v;
    } else if (opt == "--map") {
      if (!value(v)) return false;
      if (v.empty() || v[0] == '/' || v.find("..") != std::string::npos || v.find('\\') != std::string::npos)
        return bad(v, "a level's name (level_03) or its path under data/ (levels/level_03.json), then PATH.png");
      out.mapLevel = v;
      if (i + 1 >= argc) return bad(v, "the picture's path after the level (--map LEVEL PATH.png)");
      out.mapPath = argv[++i];
      // Five characters is the shortest name with something before ".png". The ending is compared
      // by case, so "map.PNG" is refused.
      if (out.mapPath.size() < 5 || out.mapPath.compare(out.mapPath.size() - 4, 4, ".png") != 0)
        return bad(v + " " + out.mapPath, "a picture's path ending in .png after the level");
    } else if (opt == "--edit") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "a level file (levels/my_level.json) or a level's name (level_03)");
      out.edit = v;
    } else if (opt == "--help" || opt == "-h") {
      out.help = true;
    } else if (opt == "--dt") {
      double d;
      if (!value(v)) return false;
      // The message's bounds are exact: 0 is refused and 1 is accepted.
      if (!parseDouble(v, d) || d <= 0 || d > 1) return bad(v, "a frame time in seconds, above 0 and at most 1");
      out.dt = d;
      out.dtGiven = true;
    } else if (opt == "--frames") {
      int64_t n;
      if (!value(v)) return false;
      // Zero passes, and a headless run then ends before its first frame.
      if (!parseInt(v, n) || n < 0) return bad(v, "a whole number of frames");
      out.frames = n;
    } else if (opt == "--seconds") {
      double d;
      if (!value(v)) return false;
      if (!parseDouble(v, d) || d < 0) return bad(v, "a number of seconds");
      out.seconds = d;
    } else if (opt == "--input") {
      if (!value(out.inputPath)) return false;
    } else if (opt == "--record") {
      if (!value(out.recordPath)) return false;
    } else if (opt == "--sound-out") {
      if (!value(out.soundPath)) return false;
    } else if (opt == "--trace") {
      if (!value(out.tracePath)) return false;
    } else if (opt == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (opt == "--data") {
      if (!value(out.gameData)) return false;
    } else if (opt == "--watch") {
      if (!value(v)) return false;
      // The names are appended, so a second --watch adds to the first.
      if (!splitNames(v, out.watch)) return bad(v, "object names separated by commas (Player,HolderPlayer)");
    } else if (opt == "--scene") {
      if (!value(out.scene)) return false;
    } else if (opt == "--set") {
      if (!value(v)) return false;
      size_t eq = v.find('=');
      int64_t n;
      // The first '=' parts key from value, so "A=B=3" fails on "B=3". The range is tested while n
      // is still 64 bits wide, since the setting is stored as an int.
      if (eq == std::string::npos || eq == 0 || !parseInt(v.substr(eq + 1), n) || n < INT32_MIN || n > INT32_MAX)
        return bad(v, "KEY=INT");
      out.settings.emplace_back(v.substr(0, eq), static_cast<int>(n));
    } else if (opt == "--seed") {
      int64_t n;
      if (!value(v)) return false;
      if (!parseInt(v, n) || n < 0) return bad(v, "a whole number");
      // Negative values are gone by here, so the cast keeps the number; one above the int64_t
      // range was already refused by parseInt.
      out.seed = static_cast<uint64_t>(n);
    } else if (opt == "--screen") {
      if (!value(v)) return false;
      if (!parseSize(v, out.screenWidth, out.screenHeight)) return bad(v, "WIDTHxHEIGHT in pixels");
      out.screenGiven = true;
    } else if (opt == "--window") {
      if (!value(v)) return false;
      if (!parseSize(v, out.windowWidth, out.windowHeight)) return bad(v, "WIDTHxHEIGHT in pixels");
      out.windowGiven = true;
    } else if (opt == "--screenshot") {
      if (!value(v)) return false;
      size_t colon = v.find(':');
      int64_t f;
      // Only the first colon splits, so "120:shots/a:b.png" means frame 120 and the path
      // "shots/a:b.png". The last test refuses an empty path, as in "120:".
      if (colon == std::string::npos || !parseInt(v.substr(0, colon), f) || f < 0 || colon + 1 >= v.size())
        return bad(v, "FRAME:PATH");
      out.screenshots.emplace_back(f, v.substr(colon + 1));
    } else if (!opt.empty() && opt[0] != '-') {
      // A file for --check-data, wherever it stands among the options.
      out.checkFiles.push_back(opt);
    } else {
      // An empty argument and a lone "-" end here as well.
      error = "frostbeam: " + opt + ": unknown option (see --help)";
      return false;
    }
  }
  // Tested after the loop because a file may be named before --check-data itself.
  if (!out.checkFiles.empty() && !out.checkData) {
    error = "frostbeam: " + out.checkFiles.front() + ": unknown option (files are named to --check-data only)";
    return false;
  }
  // The editor's panels stand beside the level: a landscape window unless one is asked for.
  if (!out.edit.empty() && !out.windowGiven) {
    out.windowWidth = 1400;
    out.windowHeight = 900;
  }
  // Only known once every argument is read, as --headless may follow --edit.
  if (!out.edit.empty() && out.headless) {
    error = "frostbeam: --edit: the editor needs a window; it does not run with --headless";
    return false;
  }
  return true;
}
