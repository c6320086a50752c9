#pragma once

namespace fb {

// A browser paints nothing and takes no touch while the game's code runs, and a phone's
// slower processor turns the start-up (the sounds made, the scene built, the font's glyphs
// drawn) into one long stall. In the browser build the start-up gives the page its turn
// between its steps once a slice has run its time, and goes on where it left off; on the
// desktop, and outside the start-up, yieldIfDue() does nothing. The host compiles one answer:
// host/desktop/backends/DesktopStartupSlices.cpp or host/web/backends/BrowserStartupSlices.cpp.
//
// Only the start-up's own chain of direct calls may reach yieldIfDue() (main, the engine's
// and the renderer's set-up, the sounds' making): the browser build is compiled to resume
// those functions alone, never a call through a pointer or a virtual function.
class StartupSlices {
 public:
  // The start-up begins: from now on a slice that has run its time gives the page a turn.
  static void begin();
  // The frames take over: the page gets its turns between them.
  static void end();
  // Gives the page a turn when the current slice has run its time.
  static void yieldIfDue();

  // While one is alive the page gets no turns: the game's components run inside it (a
  // scene's start), reached through virtual calls that cannot be resumed.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    bool held_ = false;  // the start-up was giving turns when this hold began
  };
};

}  // namespace fb
