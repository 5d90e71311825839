/*
 * Fills a small table of OpenGL function pointers through a lookup supplied by the caller, and
 * uploads images as textures with them. load() must succeed, with a context current, before the
 * pointers or uploadTexture are used.
 */
#include "platform/gl_loader.h"

#include <cstdio>

namespace gl {
ViewportFn Viewport = nullptr;
ClearColorFn ClearColor = nullptr;
ClearFn Clear = nullptr;
GetStringFn GetString = nullptr;
GenTexturesFn GenTextures = nullptr;
BindTextureFn BindTexture = nullptr;
TexImage2DFn TexImage2D = nullptr;
TexParameteriFn TexParameteri = nullptr;
PixelStoreiFn PixelStorei = nullptr;

template <typename Fn>
static bool loadOne(ProcLookup lookup, Fn& fn, const char* name)
{
    fn = reinterpret_cast<Fn>(lookup(name));
    return fn != nullptr;
}

// Reads the leading number: "4.6.0" gives 4, while null or text that starts with a word gives 0
// and so fails the check in load().
static int majorVersion(const char* version)
{
    int major = 0;
    if (version == nullptr || std::sscanf(version, "%d", &major) != 1)
        return 0;
    return major;
}

bool load(ProcLookup lookup)
{
    if (lookup == nullptr)
        return false;
    // The chain stops at the first null address, leaving the later pointers unset.
    bool all = loadOne(lookup, Viewport, "glViewport") && loadOne(lookup, ClearColor, "glClearColor")
        && loadOne(lookup, Clear, "glClear") && loadOne(lookup, GetString, "glGetString")
        && loadOne(lookup, GenTextures, "glGenTextures") && loadOne(lookup, BindTexture, "glBindTexture")
        && loadOne(lookup, TexImage2D, "glTexImage2D")
        && loadOne(lookup, TexParameteri, "glTexParameteri") && loadOne(lookup, PixelStorei, "glPixelStorei");
    if (!all)
        return false;
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    return majorVersion(version) >= 3;
}

// Four channels are uploaded as RGBA, any other count as RGB. The texture name passes to the
// caller, and texture binding 0 is left current.
uint32_t uploadTexture(const unsigned char* pixels, int width, int height, int channels)
{
    GLuint texture = 0;
    GenTextures(1, &texture);
    if (texture == 0)
        return 0;
    BindTexture(GL_TEXTURE_2D, texture);
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    // An RGB row 3 pixels wide has 9 bytes; GL's default alignment of 4 would step 12.
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);  // RGB rows need not be a multiple of 4 bytes
    TexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The grids are drawn at their own size: no mipmaps, whose building is
    // most of the start-up time under a software renderer.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    BindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
}  // namespace gl
