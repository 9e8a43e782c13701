#pragma once
// Checks that a stretch of drawing left OpenGL without a recorded error.

#include "platform/gl.h"

// The first error OpenGL has recorded since the last call, clearing the rest; GL_NO_ERROR
// when there is none (and when no context is current).
inline GLenum TakeGLError()
{
    const GLenum first = glGetError();
    // Each call clears one error flag; an implementation keeps only a few.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return first;
}
