#pragma once

namespace fb {

// What the last frame cost, for the frame-statistics overlay and the benchmarks.
struct RenderStats {
  int drawCalls = 0;
  int sceneObjects = 0;  // in the scene, drawn or not
  int meshItems = 0;     // meshes in the frame, drawn or not
  int opaqueBatches = 0;
  int transparentItems = 0;
  int culledItems = 0;  // outside the view, not drawn
  int blobShadows = 0;
  int beams = 0;
  int particles = 0;
  int uiItems = 0;
  int glyphs = 0;
  int triangles = 0;
  int missingPictures = 0;  // interface quads whose picture is not registered
  // Pictures copied to the GPU by the frame itself because nobody had copied them before:
  // each one can hold the frame up.
  int pictureUploads = 0;
  // Processor time of the calling thread in Renderer::draw, and the wall-clock time it
  // took; the difference is time spent waiting for the GPU (or the software rasteriser).
  double cpuMilliseconds = 0.0;
  double wallMilliseconds = 0.0;
  // The part of cpuMilliseconds spent sorting, batching and laying out, before any GL call.
  double prepareMilliseconds = 0.0;
};

}  // namespace fb
