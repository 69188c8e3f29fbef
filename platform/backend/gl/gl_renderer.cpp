/*
 * Draws a frame with OpenGL: the scene's meshes lit by one sun, then the 2D interface as quads on
 * top. Init needs a current GL context; after it a frame runs BeginFrame, DrawScene, DrawUi,
 * EndFrame. DrawScene gathers a DrawPlan, uploads its instances once, and draws them first as
 * depth from the sun and then from the camera. DrawUi turns widgets into UiQuads, which Emit
 * queues as vertices and Flush sends when the texture or clip changes or the queue is full. Impl
 * holds the state these steps share, with mesh and text caches aged by a frame counter that
 * EndFrame advances after evicting.
 */
#include "platform/backend/gl/gl_renderer.h"

#include "platform/backend/gl/gl_api.h"
#include "platform/backend/gl/sprite_image.h"
#include "platform/backend/gl/text_raster.h"
#include "platform/backend/gl/ui_paint.h"
#include "platform/camera.h"
#include "platform/draw_plan.h"
#include "platform/drawing_detail.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kTag = "gl";
// Quads in one draw call. Their indices are 16 bits wide, so this may not pass 16384 quads (65536
// vertices); 4096 quads reach index 16383.
constexpr int kMaxQuads = 4096;

// Vertex shader and fragment shader bodies in GLSL ES 3.00; the version line is chosen at run time, since
// desktop GL 3.3 core reads the same body under "#version 330 core".
constexpr const char* kVertexBody = R"(
uniform vec2 uViewport;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aColor;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vParams;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vParams = aParams;
    vColor = aColor;
    vec2 ndc = aPos / uViewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// vShape: half size, corner radius, softness. vParams: kind, radial amount, radial direction.
constexpr const char* kFragmentBody = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vParams;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    vec4 color = vColor;
    if (vParams.x > 1.5) {
        color *= texture(uTexture, vUv);
    } else if (vParams.x > 0.5) {
        color.a *= texture(uTexture, vUv).r;
    }
    float softness = vShape.w;
    if (vShape.z > 0.0 || softness > 0.0) {
        float d = RoundedBox(vLocal, vShape.xy, vShape.z);
        float w = max(softness, 0.001);
        color.a *= 1.0 - smoothstep(-0.5 * w, 0.5 * w, d);
    }
    if (vParams.y < 1.0) {
        float turn = atan(vLocal.x, -vLocal.y) / 6.28318530718;
        turn = fract(turn + 1.0);
        if (vParams.z > 0.5) turn = 1.0 - turn;
        if (turn > vParams.y) discard;
    }
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

// The 3D view: one lit shader for every mesh. The sun is a direction light whose shadows come from one
// depth map drawn from the sun (filtered over a few taps, so the edges are soft); the ambient term blends a
// sky and a ground tone by the normal's height, so faces turned from the sun keep their shape; far things
// fade a little into the haze of the horizon.
constexpr const char* kMeshVertexBody = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uCamera;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per copy: the world matrix, the normal matrix (its first column's w: lit or not) and the tint.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aTint;
out vec3 vNormal;
out vec4 vColor;
out float vHaze;
out vec4 vShadow;
flat out float vLit;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColor = aColor * aTint;
    vLit = aNormal0.w;
    vec4 world = model * vec4(aPos, 1.0);
    // Far things fade into the haze; it changes slowly with distance, so the vertices carry it.
    vHaze = (1.0 - exp(-length(world.xyz - uCamera) * 0.0022)) * 0.55;
    // Looked up a few centimetres off the surface, so a face does not shadow itself.
    vShadow = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Unlit copies leave with their plain colour, taking neither shadow nor haze. For the rest the
// ambient term runs from 0.36 for a normal pointing down, through 0.46 for a wall, to 0.56 for one
// pointing up. A point outside the shadow map counts as sunlit, since the map knows nothing about
// it.
constexpr const char* kMeshFragmentBody = R"(
uniform vec3 uSun;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowTexel;
uniform float uSoftShadows;
uniform vec3 uHaze;
in vec3 vNormal;
in vec4 vColor;
in float vHaze;
in vec4 vShadow;
flat in float vLit;
layout(location = 0) out vec4 outColor;
float SunVisible() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadowOn < 0.5 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float d = p.z - 0.0008;
    // One tap is already filtered over its 2 x 2 texels by the comparison sampler; four give a softer edge
    // for four times the lookups, which a software-drawn canvas feels.
    if (uSoftShadows < 0.5) return texture(uShadowMap, vec3(p.xy, d));
    float t = uShadowTexel * 0.75;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-t, -t), d)) + texture(uShadowMap, vec3(p.xy + vec2(t, -t), d)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-t, t), d)) + texture(uShadowMap, vec3(p.xy + vec2(t, t), d)));
}
void main() {
    vec4 color = vColor;
    if (vLit < 0.5) {
        outColor = color;
        return;
    }
    vec3 n = normalize(vNormal);
    float facing = dot(n, uSun);
    // A face turned from the sun needs no look at the shadow map.
    float sun = facing > 0.0 ? facing * SunVisible() : 0.0;
    float ambient = mix(0.36, 0.56, n.y * 0.5 + 0.5);
    vec3 light = vec3(ambient) * vec3(0.92, 0.96, 1.06) + vec3(1.0, 0.97, 0.9) * (0.66 * sun);
    vec3 rgb = color.rgb * light;
    outColor = vec4(mix(rgb, uHaze, vHaze), color.a);
}
)";

// Depth only, from the sun.
constexpr const char* kShadowVertexBody = R"(
uniform mat4 uLightViewProjection;
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";

// Empty on purpose: the depth is written without any shader output, and the shadow framebuffer has
// no colour buffer to write.
constexpr const char* kShadowFragmentBody = R"(
void main() {
}
)";

// The shadow map's size and the square of ground it covers round the view's centre: the whole field, so
// every player's shadow falls, at a few centimetres a texel.
constexpr int kDefaultShadowMapSize = 2048;
// Half the side of the square, so the map spans 164 units; at 2048 texels that is 0.08 units a
// texel, at 4096 it is 0.04.
constexpr float kShadowHalfExtent = 82.0f;
// Samples of the 3D view's multisampled buffer (fewer when the GPU offers fewer).
constexpr int kWantedSamples = 4;
// The per-copy attributes of the mesh shader: four columns of the world matrix, three of the normal
// matrix and the tint (MeshInstance).
constexpr GLuint kFirstInstanceAttribute = 3;
// Eight attributes of four floats take locations 3 to 10. PointInstances steps through
// MeshInstance 16 bytes at a time, so the struct's fields must stay in the order the mesh shaders
// declare them.
constexpr GLuint kInstanceAttributes = 8;

// One interleaved vertex as Upload writes it to the buffer. The attribute offsets come from
// offsetof, but the component counts and types there must be changed along with these fields.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    uint8_t r, g, b, a;
};

// A mesh's copy on the GPU, keyed by the mesh's id.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    // The Mesh::version() last uploaded; a different one makes Upload send the data again.
    uint32_t version = 0;
    // The value of Impl::frame when the mesh was last drawn, in either the shadow or the view
    // pass.
    int64_t lastUsed = 0;
};

// Meshes not drawn for this many frames give their buffers back.
constexpr int64_t kMeshIdleFrames = 300;

// One corner of a UI quad. Position is in framebuffer pixels from the top left, and lx, ly is the
// same point measured from the shape's centre. The fields from hw to pad are equal on all four
// corners, so interpolation hands the fragment shader constant values. The floats must stay packed
// in this order, because Init reads hw and kind each as a group of four.
struct Vertex {
    float x, y;
    float u, v;
    float lx, ly;
    float hw, hh, radius, softness;
    float kind, radial, reversed, pad;
    uint8_t r, g, b, a;
};

// Clamps before scaling, so a colour above 1 saturates at 255 instead of wrapping round. Rounds to
// nearest: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Does not clamp t; Emit passes one already held to 0..1. Alpha is blended like the other
// channels, without premultiplying.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Declared ahead because Link calls it before its definition.
GLuint Compile(GLenum type, const std::string& source);

// Builds a program from two bodies under the same version header; returns 0 after logging when a
// stage fails. Both shaders are compiled before either is checked, so one run reports the errors
// of both.
GLuint Link(const std::string& header, const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The attached shaders are only marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        LogError(kTag, "shader program did not link: ", log);
        glDeleteProgram(program);
        program = 0;
    }
    return program;
}

// Returns 0 after logging the compiler's message, and the failed shader is already deleted, so the
// caller has nothing to release.
GLuint Compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError(kTag, "shader did not compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// What tells one rasterised text from another. Colour is left out because the bitmap holds
// coverage alone, so a label that changes colour or fades keeps its texture. Sizes are stored as
// integers so that equality is exact: 23.456 pixels becomes 2346.
struct TextKey {
    std::string text;
    int size100 = 0; // pixel size in hundredths
    // Wrapping width in whole pixels, or 0 for text that does not wrap.
    int maxWidth = 0;
    int spacing100 = 100; // line spacing in hundredths
    bool bold = false;
    std::string hint;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        // Mixes in the hint with shifts of the running hash, so the order of the two strings
        // matters and equal strings do not cancel out as they would under a plain xor.
        h ^= std::hash<std::string>()(k.hint) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= static_cast<size_t>(k.size100) * 0x100000001b3ull + static_cast<size_t>(k.maxWidth) * 31u +
             static_cast<size_t>(k.spacing100) * 131u + (k.bold ? 7u : 0u);
        return h;
    }
};

struct TextEntry {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    float baseline = 0.0f;
    // Taken from the bitmap and handed to AlignText with the size.
    int margin = 0;
    int64_t lastUsed = 0;
    // The amount this entry added to textBytes, which Drop takes off again; 0 for an empty entry.
    size_t bytes = 0;
    // Nothing to draw (empty or unshapeable text): remembered so it is not tried every frame.
    bool empty = false;
};

struct SpriteTexture {
    GLuint texture = 0; // 0: the sprite has no image and is drawn procedurally
    // Image size in pixels, which PaintTexture is given.
    Vec2 size{0.0f, 0.0f};
};

} // namespace

// Shutdown resets the renderer by assigning a fresh Impl, so each default here has to mean
// "nothing made yet".
struct GlRenderer::Impl {
    // Set as the last step of Init. DrawScene, DrawUi and Shutdown return at once while it is
    // false.
    bool ready = false;
    GLuint program = 0;
    GLint viewportUniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    // One white pixel, bound for batches of plain colour quads so that the sampler has a valid
    // texture.
    GLuint white = 0;
    // At least 1 once BeginFrame has run, which keeps the aspect ratio free of a division by zero.
    int fbWidth = 0;
    int fbHeight = 0;
    // Frames ended so far; the caches compare their lastUsed stamps with it.
    int64_t frame = 0;

    // The pending batch, four vertices a quad. Everything in it shares batchTexture and batchClip,
    // so both may change only after a Flush.
    std::vector<Vertex> vertices;
    GLuint batchTexture = 0;
    Rect batchClip;
    // False makes the next SetClip set the scissor even for an equal rectangle. DrawUi clears it,
    // since the scissor's position also depends on the framebuffer height, which may have changed
    // since the last frame.
    bool batchClipSet = false;
    // Scratch list refilled for each image, kept here so its memory is reused.
    std::vector<UiQuad> quads;

    // Every sprite name asked for, with its image or the note that it has none; images are small and few.
    std::unordered_map<std::string, SpriteTexture> sprites;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;
    // Sum of bytes over the entries of texts; FindText adds to it and Drop subtracts.
    size_t textBytes = 0;
    // Ten seconds at 60 frames a second.
    int maxIdleFrames = 600;
    size_t maxTextBytes = 32u * 1024u * 1024u;

    // Points at the owning renderer's stats_. It must be set again whenever the Impl is replaced.
    RendererStats* stats = nullptr;

    GLuint meshProgram = 0;
    // GL ignores a uniform set at location -1, so a uniform the shader lacks does no harm.
    GLint meshViewProjection = -1;
    GLint meshSun = -1;
    GLint meshLightViewProjection = -1;
    GLint meshShadowMap = -1;
    GLint meshShadowOn = -1;
    GLint meshShadowTexel = -1;
    GLint meshSoftShadows = -1;
    bool softShadows = true;
    GLint meshCamera = -1;
    GLint meshHaze = -1;
    std::unordered_map<uint64_t, GpuMesh> meshes;

    // The sun's depth map.
    GLuint shadowProgram = 0;
    GLint shadowLightViewProjection = -1;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;
    bool shadowsReady = false;

    // The copies of the frame's meshes, streamed each frame.
    GLuint instanceVbo = 0;
    // Bytes allocated for instanceVbo, not bytes in use; it grows as needed and does not shrink
    // from frame to frame.
    size_t instanceCapacity = 0;
    DrawPlan plan;
    int wantedSamples = kWantedSamples;
    int shadowSize = kDefaultShadowMapSize;

    // The 3D view drawn multisampled, then resolved into the window's buffer before the UI.
    GLuint msaaFbo = 0;
    GLuint msaaColour = 0;
    GLuint msaaDepth = 0;
    int msaaWidth = 0;
    int msaaHeight = 0;
    // The count last settled on by BindMultisampled, which can be lower than wantedSamples.
    int samples = 0;
    // Stops BindMultisampled from trying again each frame; SetMultisampling clears it when a new
    // count is chosen.
    bool msaaFailed = false;
    // True once the first resolve has been checked for a GL error, so the query is not repeated
    // every frame.
    bool msaaChecked = false;
    bool es = false;
    // Kept from BeginFrame because the multisampled buffer needs its own clear later, in
    // DrawScene.
    Color clearColour;
    std::chrono::steady_clock::time_point frameStart;

    // A depth texture of the shadow map's size with its framebuffer; false (both zero) when the GPU cannot.
    static bool MakeDepthTarget(int size, GLuint& texture, GLuint& fbo) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With the comparison mode below, linear filtering blends the results of four depth
        // comparisons, giving a partly shaded value at a shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The mesh shader reads this map through a sampler2DShadow, which needs comparison
        // switched on. With LEQUAL a lookup gives 1, sunlit, where the point is no farther from
        // the sun than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are switched off; desktop
        // GL may otherwise call the framebuffer incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &texture);
            fbo = texture = 0;
        }
        return complete;
    }

    // Can be called again at any time, since the names go back to 0. With shadowsReady false,
    // DrawScene skips the sun's pass and tells the shader to treat everything as sunlit.
    void DropShadowMap() {
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        shadowFbo = shadowTexture = 0;
        shadowsReady = false;
    }

    // The sun's map at `shadowSize` texels a side (no shadows at 0).
    bool MakeShadowMap() {
        DropShadowMap();
        // A size of 0 is a choice and not a failure, so it returns without the warning below.
        if (shadowSize <= 0 || !shadowProgram) return false;
        if (!MakeDepthTarget(shadowSize, shadowTexture, shadowFbo)) {
            LogWarning(kTag, "no shadow map on this GPU; the ground is drawn without shadows");
            return false;
        }
        shadowsReady = true;
        return true;
    }

    // Zeroing the names and size makes the next BindMultisampled build from scratch.
    void DropMultisampled() {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColour) glDeleteRenderbuffers(1, &msaaColour);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        msaaFbo = msaaColour = msaaDepth = 0;
        msaaWidth = msaaHeight = 0;
    }

    // The multisampled buffer of the framebuffer's size; false when the GPU has none to give.
    bool BindMultisampled() {
        if (msaaFailed) return false;
        // The usual path: the buffer is reused until the framebuffer changes size, and then it is
        // rebuilt.
        if (msaaFbo && msaaWidth == fbWidth && msaaHeight == fbHeight) {
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            return true;
        }
        DropMultisampled();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // A wish of 4 on a GPU offering 8 gives 4; a wish of 16 on one offering 4 gives 4.
        samples = std::min(wantedSamples, static_cast<int>(most));
        if (samples < 2) {
            msaaFailed = true;
            // Logs only when multisampling was asked for; choosing 0 or 1 turns it off quietly.
            if (wantedSamples >= 2)
                LogInfo(kTag, "no multisampling on this GPU; the 3D view is drawn without it");
            return false;
        }
        glGenRenderbuffers(1, &msaaColour);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColour);
        // A resolve needs the window's own format: WebGL's canvas has no alpha.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, es ? GL_RGB8 : GL_RGBA8, fbWidth,
                                         fbHeight);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, fbWidth, fbHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            DropMultisampled();
            msaaFailed = true;
            LogWarning(kTag, "the multisampled buffer could not be made; the 3D view is drawn without it");
            return false;
        }
        msaaWidth = fbWidth;
        msaaHeight = fbHeight;
        LogInfo(kTag, "3D view multisampled ", samples, "x at ", fbWidth, "x", fbHeight);
        // Leaves the new framebuffer bound, as the reuse path above does; DrawScene relies on
        // that.
        return true;
    }

    // Resets the struct but leaves its entry in the map; the caller erases or clears that.
    static void DropMesh(GpuMesh& gpu) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
        gpu = GpuMesh{};
    }

    // The mesh's buffers, made or refreshed when the mesh is new or changed.
    const GpuMesh& Upload(const Mesh& mesh) {
        // A mesh not seen before gets a default entry here, whose vao of 0 marks it as having no
        // buffers. The returned reference survives later insertions, because unordered_map does
        // not move its elements.
        GpuMesh& gpu = meshes[mesh.id()];
        // Stamped before the early return, so a mesh that is drawn but unchanged does not grow
        // idle.
        gpu.lastUsed = frame;
        if (gpu.vao && gpu.version == mesh.version()) return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        // Positions, normals and colours are read at the same index, so each must hold
        // VertexCount() elements.
        std::vector<MeshVertex> data(mesh.VertexCount());
        for (size_t i = 0; i < data.size(); ++i) {
            const Vec3& p = mesh.positions[i];
            const Vec3& n = mesh.normals[i];
            const Color& c = mesh.colours[i];
            data[i] = {p.x, p.y, p.z, n.x, n.y, n.z, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        }
        // Bound before the buffers because the vertex array records the index buffer binding and
        // the attribute pointers. Binding the index buffer first would attach it to whichever
        // array was bound before.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        auto attrib = [](GLuint index, GLint size, GLenum type, GLboolean normalise, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalise, static_cast<GLsizei>(sizeof(MeshVertex)),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
        };
        attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, x));
        attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, nx));
        // Normalised, so the shader sees byte 255 as 1.0.
        attrib(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, r));
        // The copies' attributes come from the instance buffer, pointed at each run's part of it by
        // PointInstances.
        for (GLuint i = 0; i < kInstanceAttributes; ++i) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + i);
            // A divisor of 1 advances the attribute once per copy instead of once per vertex.
            glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
        }
        gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
        // Recorded after the data is sent, so the next call can take the early return.
        gpu.version = mesh.version();
        return gpu;
    }

    // Points the bound mesh's copy attributes at the instances from `first` on.
    void PointInstances(uint32_t first) const {
        // The pointers set below take the buffer bound here and are stored in the bound vertex
        // array, so the mesh's array must be bound first, as DrawRun does.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // The instanced draw call has no argument for a first instance, so the start is moved into
        // the pointers instead. For first = 10 the base lies ten instances into the buffer, and
        // attribute i = 2 reads 2 * 4 * 4 = 32 bytes beyond it.
        const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
        for (GLuint i = 0; i < kInstanceAttributes; ++i)
            glVertexAttribPointer(
                kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE,
                static_cast<GLsizei>(sizeof(MeshInstance)),
                reinterpret_cast<const void*>(static_cast<uintptr_t>(base + i * 4 * sizeof(float))));
    }

    // Sends the copies of the whole frame in one go. It has to run after the plan is gathered and
    // before any DrawRun, whose run.first counts into this buffer.
    void UploadInstances() {
        const std::vector<MeshInstance>& all = plan.instances();
        const size_t bytes = all.size() * sizeof(MeshInstance);
        if (!instanceVbo) glGenBuffers(1, &instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (bytes > instanceCapacity) {
            // Grows at least twofold, so a slowly growing scene does not reallocate each frame:
            // from 1000 bytes, a need of 1200 allocates 2000 and a need of 5000 allocates 5000.
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), all.data());
    }

    // Draws a run's copies of its mesh; returns the triangles drawn.
    int64_t DrawRun(const InstanceRun& run) {
        const GpuMesh& gpu = Upload(*run.mesh);
        glBindVertexArray(gpu.vao);
        PointInstances(run.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        // Three indices a triangle: 36 indices drawn for 5 copies count as 60. Widened before the
        // multiplication so that large scenes do not overflow.
        return static_cast<int64_t>(gpu.indexCount / 3) * run.count;
    }

    // A mesh last drawn in frame 100 goes at the end of frame 401, the first with a gap above 300.
    // Buffers of a mesh that is no longer in the scene are released this way too.
    void EvictMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > kMeshIdleFrames) {
                DropMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws the pending quads with the bound state, so the UI program, vertex array and vertex
    // buffer from DrawUi must still be in place. An empty batch costs nothing.
    void Flush() {
        if (vertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture ? batchTexture : white);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                        vertices.data());
        const GLsizei quadCount = static_cast<GLsizei>(vertices.size() / 4);
        // The index buffer already holds the pattern for every quad, so only the count varies: 40
        // vertices are 10 quads and 60 indices.
        glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
        stats->drawCalls++;
        stats->quads += quadCount;
        vertices.clear();
    }

    void SetClip(const Rect& clip) {
        if (batchClipSet && clip == batchClip) return;
        // The queued quads were meant for the old scissor, so they are drawn before it changes.
        Flush();
        batchClip = clip;
        batchClipSet = true;
        // Edges are rounded outwards so that partly covered pixels stay visible: x = 10.4 with
        // width 20.2 becomes 10 to 31.
        const int x = static_cast<int>(std::floor(clip.x));
        const int y = static_cast<int>(std::floor(clip.y));
        const int right = static_cast<int>(std::ceil(clip.x + clip.width));
        const int bottom = static_cast<int>(std::ceil(clip.y + clip.height));
        // GL measures the scissor from the bottom: with a height of 720 and a bottom edge at 100
        // it starts at 620. Sizes are held at 0 or more, because GL rejects negative ones and
        // would keep the old scissor.
        glScissor(x, fbHeight - bottom, std::max(0, right - x), std::max(0, bottom - y));
    }

    // Queues one quad as four vertices, flushing first where it cannot join the batch. Quads are
    // drawn in the order they arrive, so later ones cover earlier ones.
    void Emit(const UiQuad& q) {
        if (q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
        // A colour quad's texture field is ignored, so that all plain quads can share one batch.
        const GLuint texture = q.kind == QuadKind::Colour ? 0 : q.texture;
        if (texture != batchTexture) {
            Flush();
            batchTexture = texture;
        }
        if (vertices.size() + 4 > static_cast<size_t>(kMaxQuads) * 4) Flush();

        const Vec2 centre = q.shape.Center();
        // The fragment shader tests against 0.5 and 1.5, halfway between these values: 0 uses the
        // colour alone, 1 multiplies alpha by the red channel, 2 multiplies by the whole texel.
        const float kind = q.kind == QuadKind::Colour ? 0.0f : (q.kind == QuadKind::Coverage ? 1.0f : 2.0f);
        // Keeps the gradient's division below valid for a shape of no height.
        const float span = std::max(q.shape.height, 1e-3f);
        const float xs[2] = {q.rect.x, q.rect.x + q.rect.width};
        const float ys[2] = {q.rect.y, q.rect.y + q.rect.height};
        const float us[2] = {q.uvMin.x, q.uvMax.x};
        const float vs[2] = {q.uvMin.y, q.uvMax.y};
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 picks left or right and bit 1 top or bottom, so the corners come as top left,
            // top right, bottom left, bottom right. The index pattern built in Init depends on
            // that order.
            const int ix = corner & 1;
            const int iy = corner >> 1;
            // The gradient is measured over the shape and not the quad, so several quads cut from
            // one shape share a continuous gradient. For a shape at y = 100 with height 50, a
            // corner at 125 gives 0.5; corners outside the shape take the nearest end colour.
            const float t = std::clamp((ys[iy] - q.shape.y) / span, 0.0f, 1.0f);
            const Color c = Lerp(q.top, q.bottom, t);
            Vertex v{};
            v.x = xs[ix];
            v.y = ys[iy];
            v.u = us[ix];
            v.v = vs[iy];
            // Measured from the shape's centre for the shader's rounded box distance and radial
            // cut. A quad larger than its shape gives values beyond hw and hh, which leaves room
            // for a soft edge.
            v.lx = xs[ix] - centre.x;
            v.ly = ys[iy] - centre.y;
            v.hw = 0.5f * q.shape.width;
            v.hh = 0.5f * q.shape.height;
            v.radius = q.radius;
            v.softness = q.softness;
            v.kind = kind;
            v.radial = q.radialAmount;
            v.reversed = q.radialReversed ? 1.0f : 0.0f;
            v.r = ToByte(c.r);
            v.g = ToByte(c.g);
            v.b = ToByte(c.b);
            v.a = ToByte(c.a);
            vertices.push_back(v);
        }
    }

    // Looks a sprite up by name and loads it the first time. A failed load is stored as texture 0,
    // so it is not tried again until Shutdown empties the cache.
    const SpriteTexture& FindSprite(const std::string& name) {
        auto it = sprites.find(name);
        if (it != sprites.end()) return it->second;
        SpriteTexture sprite;
        if (auto image = LoadSpriteImage(name)) {
            glGenTextures(1, &sprite.texture);
            glBindTexture(GL_TEXTURE_2D, sprite.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image->pixels.data());
            // The image has a single level, and GL's default filter expects mipmaps; without this
            // setting the texture would count as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            sprite.size = Vec2(static_cast<float>(image->width), static_cast<float>(image->height));
            glBindTexture(GL_TEXTURE_2D, batchTexture ? batchTexture : white);
        }
        return sprites.emplace(name, sprite).first->second;
    }

    // Finds the label's texture, rasterising it on a miss. The returned pointer holds for the rest
    // of the frame, since entries are erased in Evict and Shutdown.
    TextEntry* FindText(const Text& widget, const Rect& rect, float fbScale, TextRasteriser& raster) {
        // Drawn as fitted to its box: perhaps smaller, wrapped or cut.
        const FittedText& fitted = widget.Fitted();
        const TextStyle style = widget.FittedStyle(fbScale);
        TextKey key;
        key.text = fitted.text;
        key.size100 = static_cast<int>(std::lround(style.pixelSize * 100.0f));
        // Unwrapped text uses 0, so a label whose box changes width keeps its entry. Rounding down
        // keeps wrapped lines inside the box: 200.9 becomes 200.
        key.maxWidth = fitted.wrap ? static_cast<int>(std::floor(rect.width)) : 0;
        key.bold = style.bold;
        key.hint = style.fontHint;
        key.spacing100 = static_cast<int>(std::lround(style.lineSpacing * 100.0f));
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextEntry entry;
            TextBitmap bitmap;
            // Counts attempts, including those that turn out empty.
            stats->textsRasterised++;
            if (key.text.empty() ||
                !raster.Rasterise(key.text, style, static_cast<float>(key.maxWidth), bitmap) ||
                bitmap.width <= 0 || bitmap.height <= 0 ||
                bitmap.coverage.size() != static_cast<size_t>(bitmap.width) * bitmap.height) {
                entry.empty = true;
            } else {
                glGenTextures(1, &entry.texture);
                glBindTexture(GL_TEXTURE_2D, entry.texture);
                // Rows hold one byte a pixel. With GL's default alignment of 4, a bitmap 13 pixels
                // wide would be read as 16 bytes a row and come out slanted.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED,
                             GL_UNSIGNED_BYTE, bitmap.coverage.data());
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                entry.width = bitmap.width;
                entry.height = bitmap.height;
                entry.baseline = bitmap.baseline;
                entry.margin = bitmap.margin;
                entry.bytes = bitmap.coverage.size();
                textBytes += entry.bytes;
                // The batch's texture binding was just changed under it.
                glBindTexture(GL_TEXTURE_2D, batchTexture ? batchTexture : white);
            }
            it = texts.emplace(std::move(key), entry).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    void DrawText(const Text& widget, const Rect& rect, float fbScale, TextRasteriser& raster) {
        const Color color = widget.DrawColor();
        // Leaves before FindText, so a fully transparent label is not rasterised and its cached
        // entry is left to age.
        if (color.a <= 0.0f) return;
        TextEntry* entry = FindText(widget, rect, fbScale, raster);
        if (!entry || entry->empty) return;
        const Vec2 at = AlignText(widget.Alignment(), rect, static_cast<float>(entry->width),
                                  static_cast<float>(entry->height), static_cast<float>(entry->margin));
        UiQuad q;
        q.kind = QuadKind::Coverage;
        q.texture = entry->texture;
        q.rect = {at.x, at.y, static_cast<float>(entry->width), static_cast<float>(entry->height)};
        q.shape = q.rect;
        // Light text gets a soft dark drop shadow so it reads on any background.
        const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        // White scores 1.0 and yellow 0.89, so both get a shadow; pure red scores 0.3 and does
        // not.
        if (luma > 0.6f) {
            UiQuad shadow = q;
            // Six hundredths of the text size in whole pixels, and at least one: size 40 gives 2.4
            // and so 2, size 10 gives 1.
            const float drop = std::max(1.0f, std::round(widget.FittedStyle(fbScale).pixelSize * 0.06f));
            shadow.rect = {at.x, at.y + drop, q.rect.width, q.rect.height};
            shadow.shape = shadow.rect;
            // Tied to the text's alpha, so the shadow fades out with it.
            shadow.top = shadow.bottom = Color{0.0f, 0.0f, 0.0f, 0.45f * color.a};
            // Queued before the text so that it lies underneath. Both use the same texture, so the
            // pair needs no extra draw call.
            Emit(shadow);
        }
        q.top = q.bottom = color;
        Emit(q);
    }

    void Evict() {
        // Idle entries go first; then, if the cache is still too big, the least recently used.
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > maxIdleFrames) {
                Drop(it->second);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        while (textBytes > maxTextBytes && !texts.empty()) {
            auto oldest = std::min_element(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
                return a.second.lastUsed < b.second.lastUsed;
            });
            // The oldest entry being from this frame means the rest are too. The cache may then
            // stay over its limit, since dropping them would mean rasterising them again next
            // frame.
            if (oldest->second.lastUsed == frame) break; // everything left is on screen now
            Drop(oldest->second);
            texts.erase(oldest);
        }
    }

    // Releases the texture and its share of textBytes; the caller removes the entry from the map.
    void Drop(TextEntry& entry) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
        textBytes -= entry.bytes;
        entry = {};
    }
};

// Makes no GL calls, so a renderer can be created before the context exists.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->stats = &stats_;
}

// After a successful Init the GL context must still be current here, since Shutdown deletes GL
// objects.
GlRenderer::~GlRenderer() {
    Shutdown();
}

bool GlRenderer::Init() {
    Impl& s = *impl_;
    if (s.ready) return true;
    // GL returns null for the version when no context is current.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        LogError(kTag, "no current GL context");
        return false;
    }
    const bool es = std::strncmp(version, "OpenGL ES", 9) == 0;
    s.es = es;
    // GLSL ES gives floats no default precision in fragment shaders, so its header must state one;
    // desktop GLSL needs none.
    const std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    s.program = glCreateProgram();
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(s.program, sizeof(log), nullptr, log);
        LogError(kTag, "shader program did not link: ", log);
        glDeleteProgram(s.program);
        s.program = 0;
        return false;
    }
    // The renderer does not start without the mesh program, so the UI program made above is
    // released again on failure.
    s.meshProgram = Link(header, kMeshVertexBody, kMeshFragmentBody);
    if (!s.meshProgram) {
        glDeleteProgram(s.program);
        s.program = 0;
        return false;
    }
    s.meshViewProjection = glGetUniformLocation(s.meshProgram, "uViewProjection");
    s.meshSun = glGetUniformLocation(s.meshProgram, "uSun");
    s.meshLightViewProjection = glGetUniformLocation(s.meshProgram, "uLightViewProjection");
    s.meshShadowMap = glGetUniformLocation(s.meshProgram, "uShadowMap");
    s.meshShadowOn = glGetUniformLocation(s.meshProgram, "uShadowOn");
    s.meshShadowTexel = glGetUniformLocation(s.meshProgram, "uShadowTexel");
    s.meshSoftShadows = glGetUniformLocation(s.meshProgram, "uSoftShadows");
    s.meshCamera = glGetUniformLocation(s.meshProgram, "uCamera");
    s.meshHaze = glGetUniformLocation(s.meshProgram, "uHaze");
    // Optional, unlike the other two programs: if it fails, shadowsReady stays false and the scene
    // is drawn without shadows.
    s.shadowProgram = Link(header, kShadowVertexBody, kShadowFragmentBody);
    if (s.shadowProgram) {
        s.shadowLightViewProjection = glGetUniformLocation(s.shadowProgram, "uLightViewProjection");
        s.MakeShadowMap();
    }
    s.viewportUniform = glGetUniformLocation(s.program, "uViewport");
    glUseProgram(s.program);
    glUniform1i(glGetUniformLocation(s.program, "uTexture"), 0);

    glGenVertexArrays(1, &s.vao);
    // Stays bound through the setup below, so that it records the index buffer and the attributes.
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // Room for a full batch, allocated once. Flush rewrites it from the start, and Emit's limit
    // keeps the batch from exceeding it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * kMaxQuads * 4, nullptr,
                 GL_DYNAMIC_DRAW);
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        // Two triangles sharing the edge between corners 1 and 2. Quad 2 starts at vertex 8 and
        // gets 8, 9, 10, 10, 9, 11.
        for (int i : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
    glGenBuffers(1, &s.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);

    auto attrib = [](GLuint index, GLint size, GLenum type, GLboolean normalise, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalise, static_cast<GLsizei>(sizeof(Vertex)),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    };
    attrib(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, u));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, lx));
    attrib(3, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, hw));
    attrib(4, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, kind));
    attrib(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, r));

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.vertices.reserve(static_cast<size_t>(kMaxQuads) * 4);
    s.ready = true;
    LogInfo(kTag, "renderer ready on ", version);
    return true;
}

// Frees the GL objects and returns to the state before Init, so Init can be called again. The same
// context must be current. A second call finds ready false and does nothing.
void GlRenderer::Shutdown() {
    Impl& s = *impl_;
    if (!s.ready) return;
    for (auto& [key, entry] : s.texts)
        s.Drop(entry);
    s.texts.clear();
    for (auto& [name, sprite] : s.sprites)
        if (sprite.texture) glDeleteTextures(1, &sprite.texture);
    s.sprites.clear();
    for (auto& [id, gpu] : s.meshes)
        Impl::DropMesh(gpu);
    s.meshes.clear();
    glDeleteProgram(s.meshProgram);
    if (s.shadowProgram) glDeleteProgram(s.shadowProgram);
    s.DropShadowMap();
    if (s.instanceVbo) glDeleteBuffers(1, &s.instanceVbo);
    s.DropMultisampled();
    glDeleteTextures(1, &s.white);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteProgram(s.program);
    // The drawing choices outlive the GL objects, for an Init after this Shutdown.
    const int wantedSamples = s.wantedSamples;
    const int shadowSize = s.shadowSize;
    const bool softShadows = s.softShadows;
    s = Impl{};
    // The fresh Impl has a null stats pointer, which Flush and FindText would follow.
    s.stats = &stats_;
    s.wantedSamples = wantedSamples;
    s.shadowSize = shadowSize;
    s.softShadows = softShadows;
}

void GlRenderer::SetMultisampling(int samples) {
    Impl& s = *impl_;
    samples = std::clamp(samples, 0, 16);
    // An unchanged count returns early, keeping the existing buffer and any remembered failure.
    if (samples == s.wantedSamples) return;
    s.wantedSamples = samples;
    // Made again at the next frame, at the new count.
    s.DropMultisampled();
    s.msaaFailed = false;
    s.msaaChecked = false;
}

// Zero or less turns shadows off; other sizes are held to 256..4096, so 100 becomes 256.
void GlRenderer::SetShadowMapSize(int texels) {
    Impl& s = *impl_;
    texels = texels <= 0 ? 0 : std::clamp(texels, 256, 4096);
    if (texels == s.shadowSize) return;
    s.shadowSize = texels;
    // Before Init the size is just stored, and Init builds the map from it.
    if (s.ready) s.MakeShadowMap();
}

// Nothing is rebuilt: DrawScene passes the choice to the shader as a uniform each frame.
void GlRenderer::SetSoftShadows(bool soft) {
    impl_->softShadows = soft;
}

void GlRenderer::SetDrawing(const DrawingChoice& choice) {
    SetMultisampling(choice.multisampling);
    SetShadowMapSize(choice.shadowMapSize);
    SetSoftShadows(choice.softShadows);
}

// The size asked for, even when the GPU could not provide a map of it.
int GlRenderer::shadowMapSize() const {
    return impl_->shadowSize;
}

// The count asked for; the one in use for a frame is in stats_.samples.
int GlRenderer::multisampling() const {
    return impl_->wantedSamples;
}

void GlRenderer::SetTextCacheLimits(int maxIdleFrames, size_t maxBytes) {
    // Zero keeps just the texts drawn in the current frame. A negative limit would drop even
    // those, as their idle time is 0.
    impl_->maxIdleFrames = std::max(0, maxIdleFrames);
    impl_->maxTextBytes = maxBytes;
}

namespace {
// Shared by all renderers: the last one to end a frame sets it, and it is 0 until then.
double g_lastDrawMilliseconds = 0.0;
} // namespace

double GlRenderer::LastDrawMilliseconds() {
    return g_lastDrawMilliseconds;
}

void GlRenderer::BeginFrame(int framebufferWidth, int framebufferHeight, Color clearColour) {
    Impl& s = *impl_;
    s.frameStart = std::chrono::steady_clock::now();
    // Carried over the reset because EndFrame is what counts the texts; a reader in mid-frame sees
    // the previous total instead of 0.
    const int cachedTexts = stats_.cachedTexts;
    stats_ = {};
    stats_.cachedTexts = cachedTexts;
    s.fbWidth = std::max(1, framebufferWidth);
    s.fbHeight = std::max(1, framebufferHeight);
    glViewport(0, 0, s.fbWidth, s.fbHeight);
    // Clearing obeys the scissor, so a leftover clip would leave part of the frame uncleared.
    glDisable(GL_SCISSOR_TEST);
    s.clearColour = clearColour;
    glClearColor(clearColour.r, clearColour.g, clearColour.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(SceneManager& scenes) {
    Impl& s = *impl_;
    if (!s.ready) return;
    const Camera* camera = FindViewCamera(scenes);
    // With no camera the frame keeps its clear colour, and DrawUi can still draw on it.
    if (!camera) return;
    const auto start = std::chrono::steady_clock::now();
    // The framebuffer's own aspect, so a resized window is never stretched whatever viewport the camera
    // was last told.
    const float aspect = static_cast<float>(s.fbWidth) / static_cast<float>(s.fbHeight);
    const Mat4 viewProjection = glm::perspectiveLH_NO(camera->fieldOfView() * kDegToRad, aspect,
                                                      camera->nearClip(), camera->farClip()) *
                                camera->ViewMatrix();
    // Points from the ground towards the sun, as the shader's dot product with the normal expects.
    // Unit length makes that product a cosine.
    const Vec3 sun = glm::normalize(Vec3(-0.42f, 0.72f, -0.55f));
    const Vec3 eye = camera->gameObject().Position();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Both faces: the camera's mirrored frame flips the winding, and thin parts (the crease lines, the
    // terraces) are seen from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);

    // The sun's view: a square over the ground centred below the camera's target area, deep enough for
    // the stands.
    const Vec3 centre(0.0f);
    // The sun's eye sits 200 units from the origin along its direction. With the planes at 1 and
    // 420, the map holds depths from 199 units nearer the sun than the origin to 220 units beyond
    // it.
    const Mat4 lightView = glm::lookAtRH(centre + sun * 200.0f, centre, Vec3(0.0f, 1.0f, 0.0f));
    const Mat4 lightProjection = glm::orthoRH_NO(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent,
                                                 kShadowHalfExtent, 1.0f, 420.0f);
    const Mat4 lightViewProjection = lightProjection * lightView;

    // Everything to draw this frame, each mesh's copies together.
    s.plan.Gather(scenes, Frustum::FromMatrix(viewProjection), Frustum::FromMatrix(lightViewProjection));
    // One upload serves the shadow and view passes, whose runs both index into it.
    s.UploadInstances();

    const auto shadowStart = std::chrono::steady_clock::now();
    if (s.shadowsReady) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, more on slanted faces, so that lit surfaces
        // do not shade themselves in stripes. It works together with the small bias and the normal
        // offset in the mesh shaders.
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(s.shadowProgram);
        glUniformMatrix4fv(s.shadowLightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
        // The stadium's casters are one merged mesh, drawn with the moving ones each frame: keeping a map
        // of them apart costs more (a copy of the map, or a second lookup for every pixel) than the one
        // call it saves.
        if (const Mesh* casters = s.plan.staticCasters()) {
            // Draws a single copy using instance 0, so the plan's first instance must carry the
            // transform meant for this merged mesh.
            stats_.triangles += s.DrawRun({casters, 0, 1});
            stats_.drawCalls++;
            stats_.sceneDrawCalls++;
        }
        for (const InstanceRun& run : s.plan.shadowRuns()) {
            stats_.triangles += s.DrawRun(run);
            stats_.drawCalls++;
            stats_.sceneDrawCalls++;
            stats_.shadowCasters += static_cast<int>(run.count);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // This and the other timings measure the CPU time spent issuing calls; the GPU may do the work
    // later.
    stats_.shadowMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shadowStart).count();

    const bool multisampled = s.BindMultisampled();
    // The shadow framebuffer may still be bound at this point, so the window's is bound
    // explicitly.
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.fbWidth, s.fbHeight);
    if (multisampled) {
        // BeginFrame cleared the window's buffer, but this one still holds the previous frame.
        glClearColor(s.clearColour.r, s.clearColour.g, s.clearColour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(s.meshProgram);
    glUniformMatrix4fv(s.meshViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(s.meshLightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
    glUniform3f(s.meshSun, sun.x, sun.y, sun.z);
    glUniform3f(s.meshCamera, eye.x, eye.y, eye.z);
    // The colour distant things fade towards. By the vertex shader's formula the share is about
    // 11% at 100 units and approaches 55% at most.
    glUniform3f(s.meshHaze, 0.80f, 0.87f, 0.93f);
    glUniform1f(s.meshShadowOn, s.shadowsReady ? 1.0f : 0.0f);
    // One texel's width in map coordinates, about 0.00049 at 2048. The lower bound avoids dividing
    // by zero when shadows are off.
    glUniform1f(s.meshShadowTexel, 1.0f / static_cast<float>(std::max(1, s.shadowSize)));
    glUniform1f(s.meshSoftShadows, s.softShadows ? 1.0f : 0.0f);
    // The shadow map goes on unit 1, leaving unit 0 to the UI's textures.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glUniform1i(s.meshShadowMap, 1);

    for (const InstanceRun& run : s.plan.viewRuns()) {
        stats_.triangles += s.DrawRun(run);
        stats_.drawCalls++;
        stats_.sceneDrawCalls++;
        stats_.meshesDrawn += static_cast<int>(run.count);
    }
    stats_.culled = s.plan.culled();
    stats_.staticRenderers = s.plan.staticRenderers();
    // Unbound so that the map is not still attached for sampling when the next frame renders into
    // it.
    glBindTexture(GL_TEXTURE_2D, 0);
    // The UI's texture calls act on the active unit, and its sampler reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    if (multisampled) {
        // Resolved into the window's buffer; the UI is drawn over it there.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination rectangles must match for a multisampled resolve. Only colour is
        // copied, since the UI does not test depth.
        glBlitFramebuffer(0, 0, s.fbWidth, s.fbHeight, 0, 0, s.fbWidth, s.fbHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!s.msaaChecked) {
            // A GPU that cannot resolve into the window says so once; the view is then drawn directly.
            s.msaaChecked = true;
            if (glGetError() != GL_NO_ERROR) {
                LogWarning(kTag,
                           "the multisampled view could not be resolved; drawing without multisampling");
                s.DropMultisampled();
                s.msaaFailed = true;
            }
        }
    }
    stats_.samples = multisampled ? s.samples : 0;
    stats_.sceneMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::DrawUi(const Ui& ui, TextRasteriser& text) {
    Impl& s = *impl_;
    if (!s.ready) return;
    const auto start = std::chrono::steady_clock::now();
    const Vec2 screen = ui.ScreenSize();
    // Framebuffer pixels per UI unit: a 1280 wide screen on a 1920 wide framebuffer gives 1.5. A
    // screen without size falls back to 1.
    const float fbScaleX = screen.x > 0.0f ? static_cast<float>(s.fbWidth) / screen.x : 1.0f;
    const float fbScaleY = screen.y > 0.0f ? static_cast<float>(s.fbHeight) / screen.y : 1.0f;
    // Text has one scale for both directions, and the smaller one keeps it inside a box that is
    // stretched unevenly.
    const float fbScale = std::min(fbScaleX, fbScaleY);
    auto toFramebuffer = [&](const Rect& r) {
        return Rect{r.x * fbScaleX, r.y * fbScaleY, r.width * fbScaleX, r.height * fbScaleY};
    };

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(s.program);
    glUniform2f(s.viewportUniform, static_cast<float>(s.fbWidth), static_cast<float>(s.fbHeight));
    glBindVertexArray(s.vao);
    // The vertex array does not record this binding, and Flush writes its vertices to whatever
    // buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glActiveTexture(GL_TEXTURE0);
    s.batchTexture = 0;
    s.batchClipSet = false;

    const float unit = ui.Scale() * fbScale;
    // Widgets are painted in the order they are visited, so with no depth test the later ones end
    // up on top.
    ui.ForEachVisibleClipped([&](const Widget& widget, const Rect& screenRect, const Rect& clip) {
        const Rect rect = toFramebuffer(screenRect);
        if (const Image* image = widget.As<Image>()) {
            s.quads.clear();
            const std::string& name = image->Sprite();
            // Procedural names skip the sprite cache. Others are looked up, and one without an
            // image is painted procedurally as well.
            const SpriteTexture* sprite = IsProceduralSprite(name) ? nullptr : &s.FindSprite(name);
            if (sprite && sprite->texture)
                PaintTexture(*image, rect, sprite->texture, sprite->size, s.quads);
            else
                PaintImage(*image, rect, unit, s.quads);
            // Leaving before SetClip spares a flush for an image that draws nothing.
            if (s.quads.empty()) return;
            s.SetClip(toFramebuffer(clip));
            for (const UiQuad& q : s.quads)
                s.Emit(q);
        } else if (const Text* label = widget.As<Text>()) {
            s.SetClip(toFramebuffer(clip));
            s.DrawText(*label, rect, fbScale, text);
        }
    });
    // The last batch must go out while the scissor and program it was queued for are still set.
    s.Flush();
    glDisable(GL_SCISSOR_TEST);
    stats_.uiMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::EndFrame() {
    Impl& s = *impl_;
    // Comes before Evict, because queued quads refer to textures that Evict may delete.
    s.Flush();
    s.Evict();
    s.EvictMeshes();
    // Advanced after both evictions, so whatever was drawn in this frame counts as idle for 0
    // frames there.
    ++s.frame;
    stats_.cachedTexts = static_cast<int>(s.texts.size());
    stats_.cachedTextBytes = s.textBytes;
    // Runs from BeginFrame to here, so it includes anything the caller does between the drawing
    // calls.
    stats_.drawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.frameStart).count();
    g_lastDrawMilliseconds = stats_.drawMilliseconds;
}

} // namespace platform
