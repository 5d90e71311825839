// The few OpenGL functions the program calls itself, loaded through SDL.
#pragma once

#include <SDL2/SDL_opengl.h>

namespace gl {
using ViewportFn = void (*)(GLint, GLint, GLsizei, GLsizei);
using ClearColorFn = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFn = void (*)(GLbitfield);
using GetStringFn = const GLubyte* (*)(GLenum);
using GenTexturesFn = void (*)(GLsizei, GLuint*);
using BindTextureFn = void (*)(GLenum, GLuint);
using TexImage2DFn = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
using TexParameteriFn = void (*)(GLenum, GLenum, GLint);
using PixelStoreiFn = void (*)(GLenum, GLint);

extern ViewportFn Viewport;
extern ClearColorFn ClearColor;
extern ClearFn Clear;
extern GetStringFn GetString;
extern GenTexturesFn GenTextures;
extern BindTextureFn BindTexture;
extern TexImage2DFn TexImage2D;
extern TexParameteriFn TexParameteri;
extern PixelStoreiFn PixelStorei;

using ProcLookup = void* (*)(const char*);

// Loads the functions and asks the current context for its version: SDL's
// lookup hands out addresses even for names that do not exist, so success is
// a context that reports OpenGL 3.0 or later. Returns false otherwise.
bool load(ProcLookup lookup);

// Upload for the grid images; 0 when GL gives no texture name.
uint32_t uploadTexture(const unsigned char* pixels, int width, int height, int channels);
}  // namespace gl
