/*
 * Keeps the interface's pictures in memory by name and fills in missing ones from PNG files on
 * demand. Pictures from code and from disk all pass through store, which checks them, applies the
 * border and raises the counters that tell a renderer to copy again. The builtin flag and looked_
 * together decide whether find goes to the disk: a picture marked builtin is offered for
 * replacement by a file once, any other is returned at once.
 */
#include "platform/ui/PictureCatalog.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "platform/services/Log.h"
#include "platform/services/RegularFile.h"

namespace fb {

PictureCatalog::PictureCatalog(std::string folder, std::string displayFolder, Log* log)
    : folder_(std::move(folder)), displayFolder_(std::move(displayFolder)), log_(log) {}

const Vec4* PictureCatalog::fileBorder(const std::string& name) {
  // Read on the first picture rather than at construction, so whoever made the catalog has
  // had the chance to point its log somewhere first.
  if (!bordersRead_) {
    // Set before the load, so a faulty file is reported once and not read again for each picture.
    bordersRead_ = true;
    std::string error;
    if (!borders_.load(folder_ + "/pictures.json", displayFolder_ + "/pictures.json", error)) report(error);
  }
  return borders_.find(name);
}

void PictureCatalog::report(const std::string& line) {
  if (log_) log_->error(line);
}

bool PictureCatalog::store(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba,
                           bool builtin) {
  if (name.empty()) {
    report("picture: expected a name");
    return false;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    report("picture \"" + name + "\": expected a size from 1 to " + std::to_string(kMaxSide) + " pixels, got " +
           std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // Widened before multiplying, and four bytes a pixel: 100 by 50 needs exactly 20000.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() != bytes) {
    report("picture \"" + name + "\": expected " + std::to_string(bytes) + " bytes of RGBA, got " +
           std::to_string(rgba.size()));
    return false;
  }
  // The entry is made only after the checks, so a refused picture leaves no empty entry and does
  // not disturb an older one. Entries are not erased, so a Picture pointer given out earlier stays
  // valid and shows the new contents, though its old pixel buffer is gone.
  Entry& e = entries_[name];
  // A file replacing a built-in keeps its border unless the catalog file gives one.
  if (const Vec4* given = fileBorder(name)) e.picture.border = *given;
  e.picture.width = width;
  e.picture.height = height;
  e.picture.rgba = std::move(rgba);
  // The revision belongs to this one picture and the generation to the whole catalog; a
  // replacement has to raise both.
  ++e.picture.revision;
  ++generation_;
  e.builtin = builtin;
  return true;
}

bool PictureCatalog::addPicture(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba) {
  return store(name, width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end()), false);
}

bool PictureCatalog::addPicture(const std::string& name, int width, int height, std::vector<std::uint8_t>&& rgba) {
  return store(name, width, height, std::move(rgba), false);
}

bool PictureCatalog::addFallbackPicture(const std::string& name, int width, int height,
                                        std::vector<std::uint8_t>&& rgba) {
  return store(name, width, height, std::move(rgba), true);
}

bool PictureCatalog::setBorder(const std::string& name, Vec4 border) {
  const auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  // Sides below 0 are raised to 0. When the catalog file gives a border, the call changes nothing
  // but still returns true, as the picture is known.
  if (!fileBorder(name)) it->second.picture.border = glm::max(border, Vec4(0.0f));
  return true;
}

bool PictureCatalog::isPlainName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 200) return false;
  for (const char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
                    ch == '-' || ch == '_' || ch == '.';
    if (!ok) return false;
  }
  // Single dots inside a name are fine, two in a row are not: "a.b" passes, "a..b" does not.
  return name.find("..") == std::string::npos;
}

// Tries to put NAME.png into the catalog. On failure the entries stay as they were, so a fallback
// goes on being used. A fallback silences the complaint about a missing file, but a file that is
// there and cannot be used is reported either way.
bool PictureCatalog::loadFile(const std::string& name) {
  const auto fallback = entries_.find(name);
  const bool haveFallback = fallback != entries_.end();
  // A name from scene data becomes part of a path: anything that could leave the pictures
  // folder is refused before the disk is touched.
  if (!isPlainName(name)) {
    if (!haveFallback)
      report("picture \"" + name + "\": expected a plain name (letters, digits, spaces, '-', '_', '.')");
    return false;
  }
  const std::string display = displayFolder_ + "/" + name + ".png";
  const std::string path = folder_ + "/" + name + ".png";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
    // A built-in of this name stands in quietly; a name with neither is a data mistake.
    if (!haveFallback) report(display + ": no picture \"" + name + "\" (the file does not exist)");
    return false;
  }
  // Read whole through the same guards as every data file: the picture library would read a
  // file of endless chunks to its end.
  std::string bytes, what;
  if (!RegularFile::read(path, RegularFile::kMaxDataBytes, bytes, what)) {
    report(display + ": " + what);
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header first: a file claiming a huge size is refused before its pixels are allocated.
  if (stbi_info_from_memory(data, size, &width, &height, &channels) && (width > kMaxSide || height > kMaxSide)) {
    report(display + ": expected a picture of at most " + std::to_string(kMaxSide) + " pixels a side, got " +
           std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // The last argument asks for four channels whatever the file holds, which the byte count in
  // store relies on.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    report(display + ": cannot read the picture \"" + name + "\" (" + (why ? why : "unknown reason") + ")");
    return false;
  }
  // Copied into a vector that store can take over, since the decoder's buffer has to go back
  // through stbi_image_free.
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return store(name, width, height, std::move(rgba), false);
}

const Picture* PictureCatalog::find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = entries_.find(name);
  if (it != entries_.end() && !it->second.builtin) return &it->second.picture;
  if (looked_.find(name) == looked_.end()) {
    // Marked before loading, so a failed look counts too: it is not repeated or logged every
    // frame, and a PNG that appears later is not picked up by this name.
    looked_.insert(name);
    loadFile(name);
    // Looked up again because loadFile may have added an entry, and a growing map can invalidate
    // the old iterator.
    it = entries_.find(name);
  }
  return it == entries_.end() ? nullptr : &it->second.picture;
}

void PictureCatalog::prefetch(const std::string& name) {
  if (!isPlainName(name) || looked_.find(name) != looked_.end()) return;
  const auto it = entries_.find(name);
  if (it != entries_.end() && !it->second.builtin) return;
  std::error_code ec;
  // The file is checked for here first because find would mark the name as looked for and log the
  // miss. A name without a file stays unmarked, so a later find still does both.
  if (std::filesystem::is_regular_file(std::filesystem::path(folder_ + "/" + name + ".png"), ec)) find(name);
}

void PictureCatalog::prefetchFolder() {
  std::error_code ec;
  // The error_code forms do not throw for a folder that is missing or unreadable; the loop just
  // ends.
  for (std::filesystem::directory_iterator it(std::filesystem::path(folder_), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    // The comparison minds case, so "A.PNG" is passed over. Only the last extension is cut:
    // "a.b.png" is prefetched as "a.b".
    if (path.extension() == ".png") prefetch(path.stem().string());
  }
}

// Does not try the file, so it can return a fallback whose PNG has not been looked for yet.
const Picture* PictureCatalog::findLoaded(const std::string& name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second.picture;
}

}  // namespace fb
