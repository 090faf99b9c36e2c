/*
 * Holds the GLSL sources as string constants and turns a vertex and fragment pair into a linked GL
 * program. BuildProgram sends both sources through Expand, which adds the common header and the
 * shared lighting code, then through Compile, and links the results. A failure at either stage is
 * logged and gives a program whose id is 0. Attribute locations, uniform names and the uShading
 * numbers in the sources must match what the calling C++ code sets.
 */
#include "engine/render/gl_shaders.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/log.h"

namespace eng::gl {

// The result is the number Shade compares uShading with, so the enum values and the literals 1 and
// 2 in the lighting source have to change together.
int ShadingOf(const std::string& name) {
  if (name == "unlit") return kUnlit;
  if (name == "glass") return kGlass;
  return kLit;
}

// Gives -1 for a name that is not an active uniform, and glUniform calls silently ignore -1, so a
// misspelled name shows no error.
int Program::Uniform(const char* name) const { return glGetUniformLocation(id, name); }

namespace {

// Every program starts with this.
const char* const kHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Shared by the mesh and ball fragment shaders, pasted where a source says "#pragma lighting".
// uEye: the camera position (w = 1), or for an orthographic camera the direction towards the
// viewer (w = 0).
const char* const kLighting = R"(
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uEye;
uniform int uShading;   // 0 lit, 1 unlit, 2 glass

vec3 ToEye(vec3 world) {
  return uEye.w > 0.5 ? normalize(uEye.xyz - world) : uEye.xyz;
}

// material: x = specular strength, y = gloss exponent
vec4 Shade(vec4 base, vec3 n, vec3 toEye, vec2 material) {
  if (uShading == 1) return base;
  float ndl = max(dot(n, uTowardsLight), 0.0);
  vec3 h = normalize(uTowardsLight + toEye);
  float spec = ndl > 0.0 ? material.x * pow(max(dot(n, h), 0.0), max(material.y, 1.0)) : 0.0;
  vec3 rgb = base.rgb * (uAmbient + uLightColor * ndl) + uLightColor * spec;
  if (uShading == 2) {
    // Glass: mostly see-through facing the eye, more opaque towards its outline.
    float rim = pow(1.0 - clamp(abs(dot(n, toEye)), 0.0, 1.0), 3.0);
    float a = clamp(base.a + rim * (1.0 - base.a) * 0.6 + spec, 0.0, 1.0);
    return vec4(rgb, a);
  }
  return vec4(rgb, base.a);
}
)";

// The header goes in front because #version must come before everything else, and the raw strings
// open with a line break. Only the first marker is replaced; a source without one gets just the
// header.
std::string Expand(const std::string& source) {
  std::string out = kHeader + source;
  const std::string marker = "#pragma lighting";
  auto at = out.find(marker);
  if (at != std::string::npos) out.replace(at, marker.size(), kLighting);
  return out;
}

GLuint Compile(const char* name, GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and may be 0, so at least one zero byte is kept
    // for the string made from it.
    std::vector<char> msg(size_t(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    log::Error("shader \"{0}\" ({1}) does not compile: {2}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
               std::string(msg.data()));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program BuildProgram(const char* name, const std::string& vertex, const std::string& fragment) {
  Program p;
  // Both stages compile before either result is tested, so one run reports errors in both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, Expand(vertex));
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Expand(fragment));
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return p;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Deleting an attached shader only marks it; GL frees it together with the program, so this
  // serves both the linked and the failed case.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(size_t(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(id, len, nullptr, msg.data());
    log::Error("shader \"{0}\" does not link: {1}", name, std::string(msg.data()));
    glDeleteProgram(id);
    return p;
  }
  p.id = id;
  return p;
}

void DeleteProgram(Program& p) {
  if (p.id) glDeleteProgram(p.id);
  p.id = 0;
}

namespace src {

// The normal goes through the inverse transpose so that it stays perpendicular under uneven
// scaling: a scale of (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0). The fragment shader restores its
// length.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iMaterial;   // specular, gloss, 1 when the model mirrors
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vMaterial;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv;
  vColor = iColor;
  vMaterial = iMaterial;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
#pragma lighting
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec3 vMaterial;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  bool front = gl_FrontFacing != (vMaterial.z > 0.5);
  if (!front) n = -n;
  vec4 base = vColor * texture(uTexture, vUv);
  oColor = Shade(base, n, ToEye(vWorld), vMaterial.xy);
  // Glass seen from inside (the far wall, the inner side of the near wall) tints less, so
  // that what lies in a bottle is not hidden behind two full layers.
  if (uShading == 2 && !front) oColor.a *= 0.4;
}
)";

// The perspective quad lies d - r from the eye, where the cone touching the ball has half width (d
// - r) * r / sqrt(d * d - r * r). With d = 5 and r = 3 that is 2 * 3 / 4 = 1.5, or 1.515 with the
// one percent margin, whose surplus the fragment shader discards. An eye inside the ball puts the
// corners at one point outside the clip volume.
const char* const kBallVertex = R"(
layout(location = 0) in vec2 aCorner;     // -1..1
layout(location = 3) in vec4 iSphere;     // world centre, radius
layout(location = 4) in vec4 iRotation;   // quaternion x, y, z, w
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec2 iMaterial;
uniform mat4 uView;
uniform mat4 uProjection;
uniform int uOrtho;
out vec3 vViewPos;
flat out vec4 vSphere;     // view-space centre, radius
flat out vec4 vRotation;
flat out vec4 vColor;
flat out vec2 vMaterial;
void main() {
  vec3 c = (uView * vec4(iSphere.xyz, 1.0)).xyz;
  float r = iSphere.w;
  vSphere = vec4(c, r);
  vRotation = iRotation;
  vColor = iColor;
  vMaterial = iMaterial;
  vec3 pos;
  if (uOrtho == 1) {
    pos = vec3(c.xy + aCorner * r * 1.01, c.z + r);
  } else {
    float d = length(c);
    if (d <= r * 1.001) {  // the eye is inside the ball: draw nothing
      gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
      vViewPos = vec3(0.0);
      return;
    }
    // A quad facing the eye on the ball's near tangent plane, just covering its outline.
    vec3 w = -c / d;
    vec3 up = abs(w.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
    vec3 u = normalize(cross(up, w));
    vec3 v = cross(w, u);
    float halfSize = (d - r) * r / sqrt(d * d - r * r) * 1.01;
    pos = c + w * r + (u * aCorner.x + v * aCorner.y) * halfSize;
  }
  vViewPos = pos;
  gl_Position = uProjection * vec4(pos, 1.0);
}
)";

// Intersects the view ray with the sphere in view space and takes the nearer root. For a centre
// (0, 0, -5), radius 3 and ray (0, 0, -1), b = -5 and h = 25 - 16 = 9, so the hit is 5 - 3 = 2
// ahead, with normal (0, 0, 1). Depth comes from that hit, not from the quad, so balls cut
// correctly into meshes; the mapping expects the default 0 to 1 depth range.
const char* const kBallFragment = R"(
#pragma lighting
in vec3 vViewPos;
flat in vec4 vSphere;
flat in vec4 vRotation;
flat in vec4 vColor;
flat in vec2 vMaterial;
uniform mat4 uProjection;
uniform mat4 uInvView;
uniform int uOrtho;
uniform int uTextured;   // 0: plain colour, no texture lookup
uniform sampler2D uTexture;
out vec4 oColor;

vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }

void main() {
  vec3 ro = uOrtho == 1 ? vec3(vViewPos.xy, 0.0) : vec3(0.0);
  vec3 rd = uOrtho == 1 ? vec3(0.0, 0.0, -1.0) : normalize(vViewPos);
  vec3 oc = ro - vSphere.xyz;
  float b = dot(oc, rd);
  float h = b * b - (dot(oc, oc) - vSphere.w * vSphere.w);
  if (h < 0.0) discard;
  vec3 p = ro + rd * (-b - sqrt(h));
  vec3 n = (p - vSphere.xyz) / vSphere.w;
  vec4 clip = uProjection * vec4(p, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);

  vec3 worldPos = (uInvView * vec4(p, 1.0)).xyz;
  vec3 worldN = normalize(mat3(uInvView) * n);
  vec4 base = vColor;
  if (uTextured == 1) {
    // Texture coordinates as the sphere mesh has them, turning with the ball.
    vec3 local = Rotate(vec4(-vRotation.xyz, vRotation.w), worldN);
    vec2 uv = vec2(fract(atan(local.x, local.z) / 6.2831853 + 1.0), asin(clamp(local.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    base *= texture(uTexture, uv);
  }
  oColor = Shade(base, worldN, ToEye(worldPos), vMaterial);
}
)";

// There is no model matrix, so vertices must arrive already placed and, for camera-facing squares,
// already turned.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;   // 1: the texture is glyph coverage in its red channel
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  oColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
  if (oColor.a <= 0.002) discard;
}
)";

// Needs a three-vertex draw and no attributes. Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and
// (-1, 3), one triangle covering the screen, with vUv running 0 to 1 over the visible part.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The centre weight plus twice the other four adds up to 1, so the blur keeps the picture's
// brightness. Taps past the border follow the texture's wrap mode.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uStep;   // one texel along the blur's direction
out vec4 oColor;
void main() {
  const float w[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
  vec4 c = texture(uTexture, vUv) * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uTexture, vUv + uStep * float(i)) * w[i];
    c += texture(uTexture, vUv - uStep * float(i)) * w[i];
  }
  oColor = c;
}
)";

const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv); }
)";

}  // namespace src

}  // namespace eng::gl
