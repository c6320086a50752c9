/*
 * Runs one Dear ImGui context with its GLFW and OpenGL 3 backends. After a successful init, each
 * frame goes through beginFrame, the panels' own calls and then render. Three flags record how far
 * init got, and shutdown undoes just those steps.
 */
#include "app/editor_window/ImGuiLayer.h"

#include <filesystem>
#include <system_error>

#include "backends/imgui_impl_glfw.h"
#include "backends/imgui_impl_opengl3.h"
#include "imgui.h"
#include "platform/input/Pointer.h"

ImGuiLayer::~ImGuiLayer() { shutdown(); }

bool ImGuiLayer::init(GLFWwindow* window, const std::string& fontPath, float fontSize) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Set before the backends are tried, so shutdown still destroys the context when one of them
  // fails.
  ready_ = true;
  ImGuiIO& io = ImGui::GetIO();
  // The editor keeps no layout file of its own beside the designer's levels.
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4.0f;
  ImGui::GetStyle().FrameRounding = 3.0f;
  std::error_code ec;
  if (!fontPath.empty() && std::filesystem::is_regular_file(fontPath, ec)) {
    io.Fonts->AddFontFromFileTTF(fontPath.c_str(), fontSize);
  }
  // The window's own key and button handlers stay: ImGui calls them after its own.
  glfwReady_ = ImGui_ImplGlfw_InitForOpenGL(window, true);
  if (!glfwReady_) return false;
  glReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  return glReady_;
}

// Goes in reverse of init, as the backends need the context while they shut down. The cleared
// flags make a second call, such as the destructor's, do nothing.
void ImGuiLayer::shutdown() {
  if (glReady_) ImGui_ImplOpenGL3_Shutdown();
  if (glfwReady_) ImGui_ImplGlfw_Shutdown();
  if (ready_) ImGui::DestroyContext();
  glReady_ = glfwReady_ = ready_ = false;
}

void ImGuiLayer::beginFrame(const fb::PointerState& pointer, int framebufferHeight) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The game's pointer, back into ImGui's window points (y down).
  const float sx = io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
  const float sy = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
  // Written after the GLFW backend's step and before ImGui::NewFrame, which reads it. With height
  // 1200, scale 2 and a pointer at (300, 200), the result is (150, 500).
  io.MousePos = ImVec2(pointer.position.x / sx, (static_cast<float>(framebufferHeight) - pointer.position.y) / sy);
  io.MouseDown[0] = pointer.held || pointer.pressed;
  ImGui::NewFrame();
}

void ImGuiLayer::render() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ready_ is tested first because GetIO needs a live context.
bool ImGuiLayer::wantsPointer() const { return ready_ && ImGui::GetIO().WantCaptureMouse; }

bool ImGuiLayer::wantsKeys() const { return ready_ && ImGui::GetIO().WantTextInput; }
