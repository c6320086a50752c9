#include "platform/builtin/SurfaceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/MeshRenderer.h"
#include "platform/object/SceneObject.h"

namespace fb {

namespace {

struct Box {
  const MeshRenderer* renderer;
  Vec3 lo, hi;
};

struct Face {
  const MeshRenderer* renderer;
  int axis;            // the world axis the face looks along
  float sign;          // +1 looking up the axis, -1 down it
  float plane;         // where it lies on that axis
  float lo[2], hi[2];  // its extent along the other two axes, in order
};

const char* const kAxis[] = {"x", "y", "z"};
const char* const kSide[3][2] = {{"left", "right"}, {"bottom", "top"}, {"back", "front"}};

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 0.0005f ? 0.0f : v);
  std::string s(text);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string pathOf(const SceneObject& object, const SceneObject& root) {
  std::string path = object.name();
  for (const SceneObject* o = object.parent(); o && o != &root; o = o->parent()) path = o->name() + "/" + path;
  return path;
}

bool sameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.texture == b.texture && a.mainTextureOffset == b.mainTextureOffset &&
         a.mainTextureScale == b.mainTextureScale && a.emissive == b.emissive && a.transparent == b.transparent;
}

// The faces of a renderer whose placement keeps its faces square to the world axes; none for
// a turned one (it cannot share a plane with the track's pieces by accident).
void facesOf(const MeshRenderer& renderer, std::vector<Face>& out, std::vector<Box>& boxes) {
  Vec3 half;
  bool planeOnly = false;
  switch (renderer.mesh) {
    case Primitive::Cube:
      half = Vec3(0.5f);
      break;
    case Primitive::Plane:
      half = Vec3(5.0f, 0.0f, 5.0f);
      planeOnly = true;
      break;
    default:
      return;
  }
  const Mat4 m = renderer.object().localToWorld();
  int worldAxis[3];
  float worldSign[3];
  Vec3 worldHalf(0.0f);
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(m[i]);
    const float length = magnitude(column);
    if (length < 1e-6f) return;
    int best = 0;
    for (int a = 1; a < 3; ++a)
      if (std::fabs(column[a]) > std::fabs(column[best])) best = a;
    if (std::fabs(column[best]) < length * 0.9999f) return;
    for (int j = 0; j < i; ++j)
      if (worldAxis[j] == best) return;
    worldAxis[i] = best;
    worldSign[i] = column[best] > 0.0f ? 1.0f : -1.0f;
    worldHalf[best] = length * half[i];
  }
  const Vec3 centre(m[3]);
  if (!planeOnly && !renderer.material.transparent)
    boxes.push_back({&renderer, centre - worldHalf, centre + worldHalf});
  for (int i = 0; i < 3; ++i) {
    const int a = worldAxis[i];
    for (float s : {1.0f, -1.0f}) {
      // A plane has one face, its local up.
      if (planeOnly && (i != 1 || s < 0.0f)) continue;
      Face f{&renderer, a, planeOnly ? worldSign[i] : s, centre[a] + s * worldHalf[a], {}, {}};
      int k = 0;
      for (int b = 0; b < 3; ++b) {
        if (b == a) continue;
        f.lo[k] = centre[b] - worldHalf[b];
        f.hi[k] = centre[b] + worldHalf[b];
        ++k;
      }
      out.push_back(f);
    }
  }
}

// Below the track's top layer a face that looks down rests on what is under it, and one that
// looks sideways is where two pieces laid on the track meet edge to edge; the camera, always
// above the track, sees neither. A face looking up is seen wherever it lies.
bool hiddenAtTrackTop(const Face& f, const float hi[2]) {
  if (f.axis == 1) return f.sign < 0.0f && f.plane <= SurfaceCheck::kTrackTopLayer;
  // The other two axes of a side face are y and one of x, z: y is first for x, second for z.
  const float top = f.axis == 0 ? hi[0] : hi[1];
  return top <= SurfaceCheck::kTrackTopLayer;
}

// Where two pieces of the track meet end to end, the faces at the seam are pressed against
// the next piece: a solid box just outside the shared stretch of the plane hides it.
bool covered(const Face& f, float plane, const float lo[2], const float hi[2], const std::vector<Box>& boxes,
             const MeshRenderer* a, const MeshRenderer* b) {
  constexpr float kProbe = 0.003f, kSlack = 0.0005f;
  Vec3 probeLo, probeHi;
  probeLo[f.axis] = probeHi[f.axis] = plane + f.sign * kProbe;
  int k = 0;
  for (int x = 0; x < 3; ++x) {
    if (x == f.axis) continue;
    probeLo[x] = lo[k];
    probeHi[x] = hi[k];
    ++k;
  }
  for (const Box& box : boxes) {
    if (box.renderer == a || box.renderer == b) continue;
    bool inside = true;
    for (int x = 0; x < 3 && inside; ++x) inside = box.lo[x] - kSlack <= probeLo[x] && probeHi[x] <= box.hi[x] + kSlack;
    if (inside) return true;
  }
  return false;
}

}  // namespace

void SurfaceCheck::run(const SceneObject& root, const std::string& file, std::vector<std::string>& errors) {
  std::vector<Pair> pairs;
  run(root, file, pairs);
  for (Pair& p : pairs) errors.push_back(std::move(p.line));
}

void SurfaceCheck::run(const SceneObject& root, const std::string& file, std::vector<Pair>& pairs) {
  std::vector<MeshRenderer*> renderers;
  root.getComponentsInChildren(renderers, true);
  std::vector<Face> faces;
  std::vector<Box> boxes;
  for (const MeshRenderer* r : renderers) facesOf(*r, faces, boxes);
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
    if (a.axis != b.axis) return a.axis < b.axis;
    if (a.sign != b.sign) return a.sign < b.sign;
    return a.plane < b.plane;
  });
  std::vector<std::pair<const MeshRenderer*, const MeshRenderer*>> reported;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Face& f = faces[i];
    for (size_t j = i + 1; j < faces.size(); ++j) {
      const Face& g = faces[j];
      if (g.axis != f.axis || g.sign != f.sign || g.plane - f.plane >= kMinGap) break;
      if (f.renderer == g.renderer || sameLook(f.renderer->material, g.renderer->material)) continue;
      float lo[2], hi[2];
      bool overlap = true;
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::max(f.lo[k], g.lo[k]);
        hi[k] = std::min(f.hi[k], g.hi[k]);
        overlap = overlap && hi[k] - lo[k] > kMinOverlap;
      }
      if (!overlap) continue;
      if (hiddenAtTrackTop(f, hi)) continue;
      const float outer = f.sign > 0.0f ? std::max(f.plane, g.plane) : std::min(f.plane, g.plane);
      if (covered(f, outer, lo, hi, boxes, f.renderer, g.renderer)) continue;
      const std::pair<const MeshRenderer*, const MeshRenderer*> pair = std::minmax(f.renderer, g.renderer);
      if (std::find(reported.begin(), reported.end(), pair) != reported.end()) continue;
      reported.push_back(pair);
      const SceneObject& a = f.renderer->object();
      const SceneObject& b = g.renderer->object();
      int other[2], k = 0;
      for (int x = 0; x < 3; ++x)
        if (x != f.axis) other[k++] = x;
      const char* side = kSide[f.axis][f.sign > 0.0f ? 1 : 0];
      std::string line = file + ": " + pathOf(a, root) + " and " + pathOf(b, root) + ": their " + side +
                         " faces lie in one plane (" + kAxis[f.axis] + " " + number(f.plane);
      if (number(g.plane) != number(f.plane)) line += " and " + number(g.plane);
      line += ") and overlap over " + std::string(kAxis[other[0]]) + " " + number(lo[0]) + " to " + number(hi[0]) +
              ", " + kAxis[other[1]] + " " + number(lo[1]) + " to " + number(hi[1]) +
              " with different materials; keep coplanar pieces " + number(kMinGap) + " or more apart";
      pairs.push_back(Pair{std::move(line), &a, &b});
    }
  }
}

}  // namespace fb
