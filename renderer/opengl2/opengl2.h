// OpenGL2Renderer: the OpenGL 2 back end. Not built yet; the selection finds no such back end.
#pragma once
