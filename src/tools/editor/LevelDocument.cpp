/*
 * Keeps a level file as one JSON value and one text per object, so that lines nobody edited are
 * saved just as they were read. Loading parses the whole text, checks its shape, then lets
 * keepLayout decide whether the original texts can be kept. Saving joins the lines again; an empty
 * text means that the line is written from its JSON.
 */
#include "tools/editor/LevelDocument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/services/DataError.h"

namespace {

using Json = LevelDocument::Json;

// Both compared with a file's rows and written on saving, so a saved file passes the layout check
// when read again.
constexpr const char* kHead = "{ \"objects\": [";
constexpr const char* kTail = "] }";
constexpr const char* kIndent = "  ";

// The line and column (both from 1) of a byte of the text, as an editor shows a place.
std::string placeOf(const std::string& text, size_t byte) {
  int line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Puts a value on one line with a space after each comma and colon, which a plain dump leaves out.
// Keys go through dump too, so that quotes and other special characters in them are escaped.
void writeTo(const Json& v, std::string& out) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump();
      out += ": ";
      writeTo(it.value(), out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      writeTo(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump();
  }
}

// The shipped layout: a head line, one object a line (a comma after all but the last), a
// tail line. Fills the lines' texts when the file keeps to it, so that they are written
// back as they were.
bool keepLayout(const std::string& text, std::vector<LevelDocument::Line>& lines) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  // getline hides whether the last row ended in a newline, so this is asked of the text itself;
  // text() always writes one.
  if (text.empty() || text.back() != '\n') return false;
  if (rows.size() != lines.size() + 2 || rows.front() != kHead || rows.back() != kTail) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string row = rows[i + 1];
    if (row.rfind(kIndent, 0) != 0) return false;
    // The 2 is the length of kIndent and must change with it.
    row.erase(0, 2);
    const bool last = i + 1 == lines.size();
    if (!last) {
      if (row.empty() || row.back() != ',') return false;
      row.pop_back();
    }
    Json parsed = Json::parse(row, nullptr, false);
    // Each row must give the very object the whole file gave at that index, or its text could not
    // stand for it.
    if (parsed.is_discarded() || parsed != lines[i].json) return false;
    lines[i].text = row;
  }
  return true;
}

}  // namespace

bool LevelDocument::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    lines_.clear();
    fileName_ = path;
    error = fb::DataError{path, "", "cannot open the file"}.text();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return fromText(text.str(), path, error);
}

bool LevelDocument::fromText(const std::string& text, const std::string& fileName, std::string& error) {
  lines_.clear();
  fileName_ = fileName;
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // nlohmann's own prefix and position say what the place below says better.
    const size_t detail = what.find("syntax error");
    if (detail != std::string::npos) what = what.substr(detail);
    // The parser counts bytes from 1 and placeOf from 0; the test for 0 keeps the subtraction from
    // wrapping round.
    error = fb::DataError{fileName, placeOf(text, e.byte ? e.byte - 1 : 0), "malformed JSON: " + what}.text();
    return false;
  }
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    error = fb::DataError{fileName, "", "expected an object with an \"objects\" array"}.text();
    return false;
  }
  // "objects" is known to be there, so any other size means an extra key.
  if (root.size() != 1) {
    // Only "objects" is read by the game; anything beside it would be lost on save.
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "objects") {
        error = fb::DataError{fileName, it.key(), "unknown key; a level file holds only \"objects\""}.text();
        return false;
      }
  }
  const Json& objects = root["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i].is_object()) {
      error = fb::DataError{fileName, "objects[" + std::to_string(i) + "]", "expected an object"}.text();
      // A failed load leaves no lines behind, rather than those before the bad one.
      lines_.clear();
      return false;
    }
    lines_.push_back(Line{objects[i], {}});
  }
  // Some texts may be filled in before a later row breaks the layout, so all are cleared: the
  // layout is kept for the whole file or not at all.
  if (!keepLayout(text, lines_))
    for (Line& l : lines_) l.text.clear();
  return true;
}

std::string LevelDocument::text() const {
  std::string out = std::string(kHead) + "\n";
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += kIndent;
    out += lines_[i].text.empty() ? write(lines_[i].json) : lines_[i].text;
    if (i + 1 < lines_.size()) out += ',';
    out += '\n';
  }
  out += std::string(kTail) + "\n";
  return out;
}

std::string LevelDocument::rootId() const {
  // The first object with a string id and a missing or null parent is the root; empty when there
  // is none.
  for (const Line& l : lines_)
    if ((!l.json.contains("parent") || l.json["parent"].is_null()) && l.json.contains("id") && l.json["id"].is_string())
      return l.json["id"].get<std::string>();
  return {};
}

void LevelDocument::insert(size_t index, Line line) {
  // An index past the end appends, while erase and replace ignore one.
  if (index > lines_.size()) index = lines_.size();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void LevelDocument::erase(size_t index) {
  if (index < lines_.size()) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void LevelDocument::replace(size_t index, Line line) {
  if (index >= lines_.size()) return;
  // The same object again keeps the text it was read with.
  if (line.text.empty() && lines_[index].json == line.json) return;
  // A line that brings its own text is stored even when the JSON is equal, so an undo puts back
  // the exact text.
  lines_[index] = std::move(line);
}

std::string LevelDocument::write(const Json& object) {
  std::string out;
  writeTo(object, out);
  return out;
}

// Anything but an array of three reads as zero, and an element that is not a number leaves its own
// component zero: [1, "a", 3] gives 1, 0, 3.
fb::Vec3 LevelDocument::position(const Json& object) {
  fb::Vec3 v{0.0f};
  const auto it = object.find("position");
  if (it == object.end() || !it->is_array() || it->size() != 3) return v;
  for (int k = 0; k < 3; ++k)
    if ((*it)[k].is_number()) v[k] = (*it)[k].get<float>();
  return v;
}

fb::Vec3 LevelDocument::rotation(const Json& object) {
  fb::Vec3 v{0.0f};
  const auto it = object.find("rotation");
  if (it == object.end() || !it->is_array() || it->size() != 3) return v;
  for (int k = 0; k < 3; ++k)
    if ((*it)[k].is_number()) v[k] = (*it)[k].get<float>();
  return v;
}

void LevelDocument::setVec3(Json& object, const char* key, fb::Vec3 value) {
  object[key] = Json::array({number(value.x), number(value.y), number(value.z)});
}

Json LevelDocument::number(float value) {
  if (value == 0.0f) return 0;  // never "-0"
  // Whole values are written without a decimal point; the bound keeps the cast within long long.
  if (std::fabs(value) < 1e9f && std::nearbyint(value) == value) return static_cast<long long>(value);
  char text[32];
  // Finds the fewest digits that read back as the same float; nine are enough for any finite one.
  // For 0.1f one digit does.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Read as a double, "0.1" is written as 0.1; widening the float itself would write
  // 0.10000000149011612.
  return std::strtod(text, nullptr);
}
