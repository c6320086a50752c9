#pragma once

#include <string>

namespace fb {

// A linked vertex + fragment program. Sources come without a version line: the header for
// the context (desktop GLSL 3.30 or GLSL ES 3.00) is put in front when building.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void destroy();
  void use() const;
  // Looked up once after building; -1 when the program has no such uniform.
  int uniform(const char* name) const;
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
};

}  // namespace fb
