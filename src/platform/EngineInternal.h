#pragma once
// Included first by each header that is the engine's own plumbing. The game's code is built
// without FROSTBEAM_ENGINE_INTERNAL and sees only the public headers, so including one of
// these from a game folder stops the build here; the engine, the app, the tests and the
// benchmarks define it.
#ifndef FROSTBEAM_ENGINE_INTERNAL
#error "an engine-internal header: game code uses the public headers (see docs/components.md)"
#endif
