/*
 * Turns a pair of GLSL sources into one linked GL program and owns its id. Building compiles both
 * stages, links them and reports the driver's log through the error string when a step fails. An
 * id of 0 means there is no program, which is also the state after a failed build.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/render/GlApi.h"

namespace fb {
namespace {

const char* versionHeader() {
  return glIsDesktop() ? "#version 330 core\n"
                       : "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the terminating zero. Keeping at least one zeroed byte makes an
  // empty log come out as an empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  // GL joins the two strings in order, so the version line comes before the source, as GLSL
  // requires.
  const char* parts[2] = {versionHeader(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { destroy(); }

bool ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  destroy();
  std::string detail;
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, detail);
  if (vertex == 0) {
    error = std::string("shader '") + name + "' vertex stage: " + detail;
    return false;
  }
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, detail);
  if (fragment == 0) {
    glDeleteShader(vertex);
    error = std::string("shader '") + name + "' fragment stage: " + detail;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here; GL frees it once the program is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before destroy(), which deletes the program and zeroes the id.
    error = std::string("shader '") + name + "' link: " + infoLog(id_, true);
    destroy();
    return false;
  }
  return true;
}

void ShaderProgram::destroy() {
  if (id_ != 0) {
    glDeleteProgram(id_);
    id_ = 0;
  }
}

void ShaderProgram::use() const { glUseProgram(id_); }

int ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace fb
