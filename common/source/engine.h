// Orv::Engine: the flat command facade of the Brightloom engine.
//
// Every object is addressed by an unsigned integer id. A function that takes an id looks it up
// first; a miss is reported through the error report and the function returns 0, 0.0, an empty
// string or nothing. Facade functions never throw unless the error mode is 2 (stop). Strings
// handed out are new[] copies that the caller delete[]s.
//
// Families:
//   [engine]   initialisation, frame cycle, timing
//   [errors]   error mode, callbacks, last error
//   [folders]  media and write folders, company and app names
//   [files]    file ids, typed reads and writes, listing
//   [display]  virtual resolution, display aspect, device size, scissor, clear and border colours
//   [input]    pointer, raw keys and raw mouse
//   [window]   the main window's size, position, title and resizing
//   [images]   loading, sub-images, filters and wrap, defaults, pre-caching
//   [sprites]  creation, placement, appearance, animation, drawing one now
//   [2d view]  the view offset and zoom, world and screen conversions
//   [tweens]   timed property changes of sprites and custom values, instances, chains
//   [particles] emitters of small quads: rate, cone, speed, spin, forces, colour and scale keys
#pragma once

#include <cstdint>

namespace Orv
{

class Renderer;
class cString;

class Engine
{
public:
    //-------------------------------------------------------------------------
    // [engine]
    //-------------------------------------------------------------------------
    static void InitGraphics(void* window, int renderMode, int reserved); // start on a window; mode 3 = no rendering
    static void InitGraphicsOn(Renderer* renderer); // start on a given back end (tests and tools); takes ownership
    static void InitExternal(void* hostContext, int renderMode, uint32_t width, uint32_t height,
                             void (*hostPresent)(void*), void* hostData); // start on a host-owned GL context
    static void Sync();                                                   // Update(0), Render(), Swap()
    static void Update(float step);                                       // advance the world; 0 uses the frame time
    static void Render();                                                 // shadow maps, 2D back, 3D, 2D front
    static void Render2DBack();                                           // 2D entries deeper than the global 3D depth
    static void Render3D();                                               // the 3D scene
    static void Render2DFront();                  // 2D entries at or in front of the global 3D depth, overlays
    static void RenderShadowMap();                // shadow maps of the 3D scene
    static void Swap();                           // input roll-over, present, frame-rate hold, measurement
    static void SetSyncRate(float fps, int mode); // target rate (<= 0.5 = no limit); mode 1 spins only
    static void SetVSync(int on);                 // ask for vertical sync
    static float GetFrameTime();                  // last frame's duration, at most 0.2 s
    static float GetScreenFPS();                  // smoothed frames per second
    static float Timer();                         // seconds since the timer start
    static float GetRunTime();                    // same as Timer
    static int GetSeconds();                      // whole seconds since the timer start
    static int GetMilliseconds();                 // milliseconds since the timer start
    static void ResetTimer();                     // restart the clock at 0, frame timing unaffected
    static float GetUpdateTime();                 // profiling: update work of the last frame
    static float GetPhysicsTime();                // profiling: physics step
    static float GetDrawing2DTime();              // profiling: 2D drawing
    static float GetDrawing3DTime();              // profiling: 3D drawing
    static float GetPresentTime();                // profiling: present
    static void SetGlobal3DDepth(int depth);      // depth dividing the back and front 2D passes
    static int GetGlobal3DDepth();                // the dividing depth (default 5000)
    static void StepPhysics(float step);          // step the 2D physics world now; Update then skips it
    static uint32_t Random();                     // engine generator, 0 to 65535
    static void SetRandomSeed(uint32_t seed);     // reseed the engine generator

    //-------------------------------------------------------------------------
    // [errors]
    //-------------------------------------------------------------------------
    static void SetErrorMode(int mode);                            // 0 ignore, 1 report, 2 stop
    static int GetErrorMode();                                     // the current error mode
    static void SetErrorCallback(void (*callback)(const char*));   // called with each reported error
    static void SetWarningCallback(void (*callback)(const char*)); // called with each reported warning
    static int GetErrorOccurred();                                 // 1 once after any error, then 0
    static void GetLastError(cString& out);                        // the last error or warning
    static char* GetLastError();                                   // same, as a new[] copy
    static void ReportExternalError(const char* message);          // error report for host code
    static void Message(const char* text);                         // message box captioned "Message"

    //-------------------------------------------------------------------------
    // [folders]
    //-------------------------------------------------------------------------
    static void SetCompanyName(const char* name);  // folder level of the write folder; before InitGraphics
    static void SetAppName(const char* name);      // extra write-folder level, current folder "media"
    static void SetRawWritePath(const char* path); // write folder as given; empty restores the app name's
    static char* GetReadPath();                    // the media folder
    static char* GetWritePath();                   // the write folder
    static char* GetDocumentsPath();               // the user's documents folder
    static int SetFolder(const char* path);        // current sub-folder of both roots; 0 if refused
    static char* GetFolder();                      // the current sub-folder
    static int MakeFolder(const char* name);       // new folder in the write folder's current folder
    static void DeleteFolder(const char* name);    // removes an empty folder from the write folder
    static void DeleteFile(const char* name);      // removes a file from the write folder
    static int GetFileExists(const char* name);    // 1 if the name resolves for reading
    static int GetFileCount();                     // listed files of the current folder
    static int GetFileCount(int mode);             // 0 media, 1 write folder, other all
    static int GetFolderCount();                   // listed folders of the current folder
    static int GetFolderCount(int mode);           // 0 media, 1 write folder, other all
    static char* GetFirstFile();                   // first listed file, "" if none
    static char* GetFirstFile(int mode);           // first listed file of a kind
    static char* GetNextFile();                    // next listed file, "" at the end
    static char* GetFirstFolder();                 // first listed folder, "" if none
    static char* GetFirstFolder(int mode);         // first listed folder of a kind
    static char* GetNextFolder();                  // next listed folder, "" at the end

    //-------------------------------------------------------------------------
    // [files]
    //-------------------------------------------------------------------------
    static uint32_t OpenToRead(const char* name);                       // new file id, 0 on failure
    static void OpenToRead(uint32_t id, const char* name);              // open under a chosen id
    static uint32_t OpenToWrite(const char* name, int append);          // new file id, 0 on failure
    static void OpenToWrite(uint32_t id, const char* name, int append); // open under a chosen id
    static void CloseFile(uint32_t id);                                 // close and free the id
    static int FileEOF(uint32_t id);                                    // 1 at end of file or without a stream
    static int FileIsOpen(uint32_t id);                                 // 1 while open
    static int GetFilePos(uint32_t id);                                 // byte position
    static void SetFilePos(uint32_t id, int pos);                       // seek from the start
    static int GetFileSize(uint32_t id);                                // size in bytes, position kept
    static int ReadByte(uint32_t id);                                   // 0 to 255
    static int ReadInteger(uint32_t id);                                // 4 bytes little-endian
    static float ReadFloat(uint32_t id);                                // 4-byte IEEE single
    static char* ReadLine(uint32_t id);                                 // up to CR LF
    static char* ReadString(uint32_t id);                               // 4-byte count then bytes
    static char* ReadString2(uint32_t id);                              // zero-terminated
    static void WriteByte(uint32_t id, int value);                      // one byte
    static void WriteInteger(uint32_t id, int value);                   // 4 bytes little-endian
    static void WriteFloat(uint32_t id, float value);                   // 4-byte IEEE single
    static void WriteLine(uint32_t id, const char* text);               // bytes then CR LF
    static void WriteString(uint32_t id, const char* text);             // 4-byte count then bytes
    static void WriteString2(uint32_t id, const char* text);            // bytes then a zero byte

    //-------------------------------------------------------------------------
    // [display]
    //-------------------------------------------------------------------------
    static void SetVirtualResolution(int width, int height);        // the game's coordinate space; below 1 becomes 1
    static void SetDisplayAspect(float aspect);                     // 0 virtual's, below 0 the device's (followed)
    static float GetDisplayAspect();                                // width / height the virtual area is shown at
    static void UpdateDeviceSize(uint32_t width, uint32_t height);  // the drawable changed; 0 reads the window
    static void SetScissor(float x1, float y1, float x2, float y2); // clip later draws (virtual); all 0 removes
    static void SetClearColor(int red, int green, int blue);  // content colour, 0-255; the border follows if equal
    static void SetBorderColor(int red, int green, int blue); // colour of the letterbox or pillarbox bands
    static float GetScreenBoundsLeft();                       // virtual x of the device's left edge
    static float GetScreenBoundsRight();                      // virtual x of the device's right edge
    static float GetScreenBoundsTop();                        // virtual y of the device's top edge
    static float GetScreenBoundsBottom();                     // virtual y of the device's bottom edge
    static int GetVirtualWidth();                             // the virtual resolution's width
    static int GetVirtualHeight();                            // the virtual resolution's height
    static int GetDeviceWidth();                              // drawable width in pixels
    static int GetDeviceHeight();                             // drawable height in pixels

    //-------------------------------------------------------------------------
    // [input]
    //-------------------------------------------------------------------------
    static int GetPointerPressed();             // 1 in the frame the pointer went down
    static int GetPointerReleased();            // 1 in the frame the pointer went up
    static int GetPointerState();               // 1 while the pointer is down
    static float GetPointerX();                 // pointer position, virtual coordinates
    static float GetPointerY();                 // pointer position, virtual coordinates
    static int GetRawKeyState(uint32_t key);    // 1 while the key is down; 0 above 511
    static int GetRawKeyPressed(uint32_t key);  // 1 in the frame the key went down
    static int GetRawKeyReleased(uint32_t key); // 1 in the frame the key went up
    static int GetRawLastKey();                 // last key code that went down
    static float GetRawMouseX();                // mouse position, virtual coordinates; 0 without a mouse
    static float GetRawMouseY();                // mouse position, virtual coordinates; 0 without a mouse
    static float GetRawMouseWheel();            // accumulated wheel, 3 per notch
    static float GetRawMouseWheelDelta();       // wheel movement since the last frame
    static int GetRawMouseLeftPressed();        // left button went down this frame
    static int GetRawMouseLeftReleased();       // left button went up this frame
    static int GetRawMouseLeftState();          // left button is down
    static int GetRawMouseRightPressed();       // right button went down this frame
    static int GetRawMouseRightReleased();      // right button went up this frame
    static int GetRawMouseRightState();         // right button is down
    static int GetRawMouseMiddlePressed();      // middle button went down this frame
    static int GetRawMouseMiddleReleased();     // middle button went up this frame
    static int GetRawMouseMiddleState();        // middle button is down
    static int GetRawMouseFourthPressed();      // fourth button went down this frame
    static int GetRawMouseFourthReleased();     // fourth button went up this frame
    static int GetRawMouseFourthState();        // fourth button is down
    static int GetRawMouseFifthPressed();       // fifth button went down this frame
    static int GetRawMouseFifthReleased();      // fifth button went up this frame
    static int GetRawMouseFifthState();         // fifth button is down

    //-------------------------------------------------------------------------
    // [window]
    //-------------------------------------------------------------------------
    static void SetWindowSize(int width, int height, int fullscreen); // client size, fitted; 0 = default
    static void SetWindowPosition(int x, int y);                      // outer top-left corner; not while fullscreen
    static void SetWindowTitle(const char* text);                     // the caption, UTF-8
    static void SetWindowAllowResize(int allow);                      // 0 stops the user resizing the window
    static int IsCapturingImage(); // 1 while a camera capture screen shows; never here

    //-------------------------------------------------------------------------
    // [images]
    //-------------------------------------------------------------------------
    static uint32_t LoadImage(const char* file);                   // new id; a bad file gives the missing picture
    static uint32_t LoadImage(const char* file, int blackIsAlpha); // same; 1 makes pure black transparent
    static void LoadImage(uint32_t id, const char* file);          // load under a chosen id
    static void LoadImage(uint32_t id, const char* file, int blackIsAlpha); // same, black as alpha
    static uint32_t LoadImageResized(const char* file, float scaleX, float scaleY, int blackIsAlpha); // resampled
    static void LoadImageResized(uint32_t id, const char* file, float scaleX, float scaleY,
                                 int blackIsAlpha);                             // resampled, under a chosen id
    static uint32_t LoadSubImage(uint32_t parentId, const char* name);          // a named rectangle of the parent
    static void LoadSubImage(uint32_t id, uint32_t parentId, const char* name); // same under a chosen id
    static void PreCacheImage(const char* file, float scaleX, float scaleY);    // resized copy, in the background
    static void DeleteImage(uint32_t id);                      // with its sub-images; unknown ids ignored
    static int GetImageExists(uint32_t id);                    // 1 if the id holds an image
    static float GetImageWidth(uint32_t id);                   // picture width in pixels
    static float GetImageHeight(uint32_t id);                  // picture height in pixels
    static void SetImageMagFilter(uint32_t id, uint32_t mode); // 0 nearest, 1 linear
    static void SetImageMinFilter(uint32_t id, uint32_t mode); // 0 nearest, 1 linear; magnification follows
    static void SetImageWrapU(uint32_t id, uint32_t mode);     // 0 clamp, 1 repeat
    static void SetImageWrapV(uint32_t id, uint32_t mode);     // 0 clamp, 1 repeat
    static void SetDefaultMagFilter(uint32_t mode);            // later images; 2 or more counts as 1
    static void SetDefaultMinFilter(uint32_t mode);            // later images; 2 or more counts as 1
    static void SetDefaultWrapU(uint32_t mode);                // later images; 2 or more counts as 1
    static void SetDefaultWrapV(uint32_t mode);                // later images; 2 or more counts as 1
    static void SetGenerateMipmaps(int generate);              // later images get mipmaps when > 0

    //-------------------------------------------------------------------------
    // [sprites]
    //-------------------------------------------------------------------------
    static uint32_t CreateSprite(uint32_t imageId);               // new id; image 0 gives a 10 x 10 white sprite
    static void CreateSprite(uint32_t id, uint32_t imageId);      // create under a chosen id
    static uint32_t LoadSprite(const char* file);                 // new id; the sprite owns an image loaded from file
    static void LoadSprite(uint32_t id, const char* file);        // same under a chosen id
    static uint32_t CloneSprite(uint32_t sourceId);               // copy with a new id, without a physics body
    static void CloneSprite(uint32_t newId, uint32_t sourceId);   // copy under a chosen id
    static uint32_t CreateDummySprite();                          // no image, no shader, never drawn
    static void DeleteSprite(uint32_t id);                        // unknown ids ignored
    static void DeleteAllSprites();                               // every sprite; ids start again at 100001
    static int GetSpriteExists(uint32_t id);                      // 1 if the id holds a sprite
    static void SetSpritePosition(uint32_t id, float x, float y); // top-left corner
    static void SetSpritePositionByOffset(uint32_t id, float x, float y); // offset point
    static void SetSpriteX(uint32_t id, float x);                         // top-left x
    static void SetSpriteY(uint32_t id, float y);                         // top-left y
    static float GetSpriteX(uint32_t id);                                 // top-left x
    static float GetSpriteY(uint32_t id);                                 // top-left y
    static float GetSpriteXByOffset(uint32_t id);                         // offset point x
    static float GetSpriteYByOffset(uint32_t id);                         // offset point y
    static void SetSpriteOffset(uint32_t id, float x, float y);        // pivot from the top-left; the sprite stays put
    static float GetSpriteOffsetX(uint32_t id);                        // pivot x from the left edge
    static float GetSpriteOffsetY(uint32_t id);                        // pivot y from the top edge
    static void SetSpriteAngle(uint32_t id, float degrees);            // clockwise about the offset point
    static void SetSpriteAngleRad(uint32_t id, float radians);         // same in radians
    static float GetSpriteAngle(uint32_t id);                          // degrees, 0 to 360
    static float GetSpriteAngleRad(uint32_t id);                       // radians, 0 to 2 pi
    static void SetSpriteSize(uint32_t id, float width, float height); // -1 derives a side from the image
    static float GetSpriteWidth(uint32_t id);                          // current width
    static float GetSpriteHeight(uint32_t id);                         // current height
    static void SetSpriteScale(uint32_t id, float x, float y);         // of the unscaled size; keeps the top-left
    static void SetSpriteScaleByOffset(uint32_t id, float x, float y); // same, keeps the offset point
    static float GetSpriteScaleX(uint32_t id);                         // width / unscaled width
    static float GetSpriteScaleY(uint32_t id);                         // height / unscaled height
    static void SetSpriteDepth(uint32_t id, int depth);                // larger is further back; default 10
    static int GetSpriteDepth(uint32_t id);                            // the draw depth
    static float GetSpriteXFromWorld(uint32_t id, float x, float y);   // sprite-local x of a world point
    static float GetSpriteYFromWorld(uint32_t id, float x, float y);   // sprite-local y of a world point
    static int GetSpritePixelFromX(uint32_t id, float x);              // image pixel of a local x distance
    static int GetSpritePixelFromY(uint32_t id, float y);              // image pixel of a local y distance
    static float GetSpriteXFromPixel(uint32_t id, int pixel);          // local x distance of an image pixel
    static float GetSpriteYFromPixel(uint32_t id, int pixel);          // local y distance of an image pixel
    static void SetSpriteColor(uint32_t id, int red, int green, int blue, int alpha); // 0-255 tint
    static void SetSpriteColorRed(uint32_t id, int red);                              // 0-255
    static void SetSpriteColorGreen(uint32_t id, int green);                          // 0-255
    static void SetSpriteColorBlue(uint32_t id, int blue);                            // 0-255
    static void SetSpriteColorAlpha(uint32_t id, int alpha);                          // 0-255; below 255 blends
    static int GetSpriteColorRed(uint32_t id);                                        // 0-255
    static int GetSpriteColorGreen(uint32_t id);                                      // 0-255
    static int GetSpriteColorBlue(uint32_t id);                                       // 0-255
    static int GetSpriteColorAlpha(uint32_t id);                                      // 0-255
    static void SetSpriteImage(uint32_t id, uint32_t imageId);                        // 0 for none; frames are dropped
    static void SetSpriteImage(uint32_t id, uint32_t imageId, int rebuildShape);      // same, shape rebuilt when 1
    static uint32_t GetSpriteImageID(uint32_t id);                                    // the image drawn, 0 for none
    static void SetSpriteAdditionalImage(uint32_t id, uint32_t imageId, int stage);   // texture stage 1 to 7
    static void SetSpriteTransparency(uint32_t id, int mode); // 0 opaque, 1 alpha, 2 additive, 3 custom
    static int GetSpriteTransparency(uint32_t id);            // the transparency mode
    static void SetSpriteBlendModes(uint32_t id, int source, int destination); // factors of mode 3
    static void SetSpriteFlip(uint32_t id, int horizontal, int vertical);      // mirror the picture
    static int GetSpriteFlippedH(uint32_t id);                                 // 1 when mirrored left to right
    static int GetSpriteFlippedV(uint32_t id);                                 // 1 when mirrored top to bottom
    static void SetSpriteUV(uint32_t id, float u1, float v1, float u2, float v2, float u3, float v3, float u4,
                            float v4);                            // corner UVs: TL, BL, TR, BR
    static void SetSpriteUVOffset(uint32_t id, float u, float v); // added to the texture coordinates
    static void SetSpriteUVScale(uint32_t id, float u, float v);  // divides the UV span
    static void SetSpriteUVBorder(uint32_t id, float border);     // inset in texels; negative is 0
    static void SetSpriteSnap(uint32_t id, int snap);             // corners on whole device pixels
    static void SetSpriteScissor(uint32_t id, float x1, float y1, float x2, float y2); // own clip; all 0 removes
    static void SetSpriteShader(uint32_t id, uint32_t shaderId);                       // 0 restores the default
    static void SetSpriteVisible(uint32_t id, int visible);                            // drawn when > 0
    static int GetSpriteVisible(uint32_t id);                                          // 1 when drawn
    static void SetSpriteActive(uint32_t id, int active);                              // updated each frame when > 0
    static int GetSpriteActive(uint32_t id);                                           // 1 when updated
    static int GetSpriteInScreen(uint32_t id);             // 1 when its bounding circle is on screen
    static void FixSpriteToScreen(uint32_t id, int fixed); // 1 ignores the 2D view, 0 follows it
    static void SetSpriteAnimation(uint32_t id, int frameWidth, int frameHeight, int frameCount); // cut frames
    static void SetSpriteFrame(uint32_t id, int frame);       // show frame 1 to count
    static void SetSpriteSpeed(uint32_t id, float fps);       // frames per second
    static void PlaySprite(uint32_t id);                      // all frames at 10 fps, looping
    static void PlaySprite(uint32_t id, float fps);           // all frames, looping
    static void PlaySprite(uint32_t id, float fps, int loop); // all frames
    static void PlaySprite(uint32_t id, float fps, int loop, int fromFrame, int toFrame); // a range, 1-based
    static void StopSprite(uint32_t id);                                                  // stays on the current frame
    static void ResumeSprite(uint32_t id);         // plays on from the current frame
    static int GetSpriteCurrentFrame(uint32_t id); // 1-based, 0 without frames
    static int GetSpriteFrameCount(uint32_t id);   // frames cut
    static int GetSpritePlaying(uint32_t id);      // 1 while playing
    static void DrawSprite(uint32_t id);           // draw it alone now, outside the passes
    static void SetSortCreated();                  // obsolete; shows a notice once
    static void SetSortDepth();                    // obsolete; shows a notice once
    static void SetSortTextures();                 // obsolete; shows a notice once
    static void SetSortTransparentDepth();         // obsolete; shows a notice once

    //-------------------------------------------------------------------------
    // [2d view]
    //-------------------------------------------------------------------------
    static void SetViewOffset(float x, float y); // world point at the screen's top-left (zoom mode 0)
    static void SetViewZoom(float zoom);         // at least 0.001
    static void SetViewZoomMode(int mode);       // 0 about the world origin, 1 about the screen centre
    static float GetViewOffsetX();               // the view offset
    static float GetViewOffsetY();               // the view offset
    static float GetViewZoom();                  // the view zoom
    static float WorldToScreenX(float x);        // world to virtual screen
    static float WorldToScreenY(float y);        // world to virtual screen
    static float ScreenToWorldX(float x);        // virtual screen to world
    static float ScreenToWorldY(float y);        // virtual screen to world
    //-------------------------------------------------------------------------
    // [tweens]
    //-------------------------------------------------------------------------
    static uint32_t CreateTweenSprite(float duration);          // new id, 0 on failure; duration > 0
    static void CreateTweenSprite(uint32_t id, float duration); // same under a chosen id
    static uint32_t CreateTweenText(float duration);            // new text tween id
    static void CreateTweenText(uint32_t id, float duration);   // same under a chosen id
    static uint32_t CreateTweenChar(float duration);            // new character tween id
    static void CreateTweenChar(uint32_t id, float duration);   // same under a chosen id
    static uint32_t CreateTweenCustom(float duration);          // new custom tween id: four floats, four integers
    static void CreateTweenCustom(uint32_t id, float duration); // same under a chosen id
    static uint32_t CreateTweenObject(float duration);          // new 3D object tween id (no 3D scene to play on)
    static void CreateTweenObject(uint32_t id, float duration); // same under a chosen id
    static uint32_t CreateTweenCamera(float duration);          // new 3D camera tween id (no 3D scene to play on)
    static void CreateTweenCamera(uint32_t id, float duration); // same under a chosen id
    static void SetTweenSpriteX(uint32_t id, float begin, float end, int mode);         // top-left x
    static void SetTweenSpriteY(uint32_t id, float begin, float end, int mode);         // top-left y
    static void SetTweenSpriteXByOffset(uint32_t id, float begin, float end, int mode); // offset point x
    static void SetTweenSpriteYByOffset(uint32_t id, float begin, float end, int mode); // offset point y
    static void SetTweenSpriteAngle(uint32_t id, float begin, float end, int mode);     // degrees
    static void SetTweenSpriteSizeX(uint32_t id, float begin, float end, int mode);     // width
    static void SetTweenSpriteSizeY(uint32_t id, float begin, float end, int mode);     // height
    static void SetTweenSpriteRed(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenSpriteGreen(uint32_t id, int begin, int end, int mode);         // 0-255
    static void SetTweenSpriteBlue(uint32_t id, int begin, int end, int mode);          // 0-255
    static void SetTweenSpriteAlpha(uint32_t id, int begin, int end, int mode);         // 0-255
    static void SetTweenTextX(uint32_t id, float begin, float end, int mode);           // text x
    static void SetTweenTextY(uint32_t id, float begin, float end, int mode);           // text y
    static void SetTweenTextAngle(uint32_t id, float begin, float end, int mode);       // degrees
    static void SetTweenTextSize(uint32_t id, float begin, float end, int mode);        // character height
    static void SetTweenTextSpacing(uint32_t id, float begin, float end, int mode); // extra space between characters
    static void SetTweenTextLineSpacing(uint32_t id, float begin, float end, int mode); // extra space between lines
    static void SetTweenTextRed(uint32_t id, int begin, int end, int mode);             // 0-255
    static void SetTweenTextGreen(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenTextBlue(uint32_t id, int begin, int end, int mode);            // 0-255
    static void SetTweenTextAlpha(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenCharX(uint32_t id, float begin, float end, int mode);           // character x
    static void SetTweenCharY(uint32_t id, float begin, float end, int mode);           // character y
    static void SetTweenCharAngle(uint32_t id, float begin, float end, int mode);       // degrees
    static void SetTweenCharRed(uint32_t id, int begin, int end, int mode);             // 0-255
    static void SetTweenCharGreen(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenCharBlue(uint32_t id, int begin, int end, int mode);            // 0-255
    static void SetTweenCharAlpha(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenObjectX(uint32_t id, float begin, float end, int mode);         // 3D object x
    static void SetTweenObjectY(uint32_t id, float begin, float end, int mode);         // 3D object y
    static void SetTweenObjectZ(uint32_t id, float begin, float end, int mode);         // 3D object z
    static void SetTweenObjectAngleX(uint32_t id, float begin, float end, int mode);    // degrees about x
    static void SetTweenObjectAngleY(uint32_t id, float begin, float end, int mode);    // degrees about y
    static void SetTweenObjectAngleZ(uint32_t id, float begin, float end, int mode);    // degrees about z
    static void SetTweenObjectScaleX(uint32_t id, float begin, float end, int mode);    // scale along x
    static void SetTweenObjectScaleY(uint32_t id, float begin, float end, int mode);    // scale along y
    static void SetTweenObjectScaleZ(uint32_t id, float begin, float end, int mode);    // scale along z
    static void SetTweenObjectRed(uint32_t id, int begin, int end, int mode);           // 0-255
    static void SetTweenObjectGreen(uint32_t id, int begin, int end, int mode);         // 0-255
    static void SetTweenObjectBlue(uint32_t id, int begin, int end, int mode);          // 0-255
    static void SetTweenObjectAlpha(uint32_t id, int begin, int end, int mode);         // 0-255
    static void SetTweenCameraX(uint32_t id, float begin, float end, int mode);         // camera x
    static void SetTweenCameraY(uint32_t id, float begin, float end, int mode);         // camera y
    static void SetTweenCameraZ(uint32_t id, float begin, float end, int mode);         // camera z
    static void SetTweenCameraAngleX(uint32_t id, float begin, float end, int mode);    // degrees about x
    static void SetTweenCameraAngleY(uint32_t id, float begin, float end, int mode);    // degrees about y
    static void SetTweenCameraAngleZ(uint32_t id, float begin, float end, int mode);    // degrees about z
    static void SetTweenCameraFOV(uint32_t id, float begin, float end, int mode);       // field of view, degrees
    static void SetTweenCustomFloat1(uint32_t id, float begin, float end, int mode);    // first float
    static void SetTweenCustomFloat2(uint32_t id, float begin, float end, int mode);    // second float
    static void SetTweenCustomFloat3(uint32_t id, float begin, float end, int mode);    // third float
    static void SetTweenCustomFloat4(uint32_t id, float begin, float end, int mode);    // fourth float
    static void SetTweenCustomInteger1(uint32_t id, int begin, int end, int mode);      // first integer
    static void SetTweenCustomInteger2(uint32_t id, int begin, int end, int mode);      // second integer
    static void SetTweenCustomInteger3(uint32_t id, int begin, int end, int mode);      // third integer
    static void SetTweenCustomInteger4(uint32_t id, int begin, int end, int mode);      // fourth integer
    static void PlayTweenSprite(uint32_t tweenId, uint32_t spriteId, float delay);      // a new instance on the sprite
    static void PauseTweenSprite(uint32_t tweenId, uint32_t spriteId);                  // first matching instance
    static void ResumeTweenSprite(uint32_t tweenId, uint32_t spriteId);                 // first matching instance
    static void StopTweenSprite(uint32_t tweenId, uint32_t spriteId);                   // every matching instance
    static void UpdateTweenSprite(uint32_t tweenId, uint32_t spriteId, float step);     // advance one instance now
    static int GetTweenSpritePlaying(uint32_t tweenId, uint32_t spriteId);              // 1 while running on the sprite
    static void PlayTweenCustom(uint32_t tweenId, float delay);                         // a new instance
    static void PauseTweenCustom(uint32_t tweenId);                                     // first instance
    static void ResumeTweenCustom(uint32_t tweenId);                                    // first instance
    static void StopTweenCustom(uint32_t tweenId);                                      // every instance
    static void UpdateTweenCustom(uint32_t tweenId, float step);                        // advance one instance now
    static int GetTweenCustomPlaying(uint32_t tweenId);                                 // 1 while running
    static float GetTweenCustomFloat1(uint32_t id);                                     // value of the last step
    static float GetTweenCustomFloat2(uint32_t id);                                     // value of the last step
    static float GetTweenCustomFloat3(uint32_t id);                                     // value of the last step
    static float GetTweenCustomFloat4(uint32_t id);                                     // value of the last step
    static int GetTweenCustomInteger1(uint32_t id);                                     // value of the last step
    static int GetTweenCustomInteger2(uint32_t id);                                     // value of the last step
    static int GetTweenCustomInteger3(uint32_t id);                                     // value of the last step
    static int GetTweenCustomInteger4(uint32_t id);                                     // value of the last step
    static void UpdateAllTweens(float step);                   // advance every instance, then every chain
    static void SetTweenDuration(uint32_t id, float duration); // chains holding it re-time their entries
    static void DeleteTween(uint32_t id);                      // with its instances and chain entries
    static int TweenLinear();                                  // mode 0
    static int TweenSmoothStep();                              // mode 1
    static int TweenSmoothQuartic();                           // mode 2
    static int TweenEaseInQuad();                              // mode 3
    static int TweenEaseInExpo();                              // mode 4
    static int TweenEaseOutQuad();                             // mode 5
    static int TweenEaseOutExpo();                             // mode 6
    static int TweenBounce();                                  // mode 7
    static int TweenOvershoot();                               // mode 8
    static uint32_t CreateTweenChain();                        // new chain id, 0 on failure
    static void CreateTweenChain(uint32_t id);                 // same under a chosen id
    static void AddTweenChainSprite(uint32_t chainId, uint32_t tweenId, uint32_t spriteId, float delay); // append
    static void AddTweenChainCustom(uint32_t chainId, uint32_t tweenId, float delay); // append a custom tween
    static void PlayTweenChain(uint32_t id);                // from the start, or on from a pause
    static void PauseTweenChain(uint32_t id);               // while playing
    static void StopTweenChain(uint32_t id);                // back to 0; targets keep their values
    static void ClearTweenChain(uint32_t id);               // drops every entry
    static void SetTweenChainTime(uint32_t id, float time); // jump on the chain's time line
    static void UpdateTweenChain(uint32_t id, float step);  // advance one chain now; may be negative
    static int GetTweenChainPlaying(uint32_t id);           // 1 while playing
    static float GetTweenChainEndTime(uint32_t id);         // total of delays and durations
    static void DeleteTweenChain(uint32_t id);              // unknown ids ignored
    //-------------------------------------------------------------------------
    // [particles]
    //-------------------------------------------------------------------------
    static uint32_t CreateParticles(float x, float y);               // new emitter id at (x, y), 0 on failure
    static void CreateParticles(uint32_t id, float x, float y);      // same under a chosen id
    static void DeleteParticles(uint32_t id);                        // unknown ids ignored
    static void SetParticlesPosition(uint32_t id, float x, float y); // flying particles stay where they are
    static void SetParticlesDepth(uint32_t id, int depth);           // draw depth among sprites, default 10
    static void SetParticlesFrequency(uint32_t id, float perSecond); // 0 to 500, default 10
    static void SetParticlesStartZone(uint32_t id, float x1, float y1, float x2, float y2); // spawn rectangle offsets
    static void SetParticlesDirection(uint32_t id, float x, float y);              // base velocity, units per second
    static void SetParticlesVelocityRange(uint32_t id, float first, float second); // random speed factor range
    static void SetParticlesAngle(uint32_t id, float degrees);                     // cone width, 0 to 360
    static void SetParticlesAngleRad(uint32_t id, float radians);                  // cone width in radians
    static void SetParticlesRotationRange(uint32_t id, float min, float max);      // spin, degrees per second
    static void SetParticlesRotationRangeRad(uint32_t id, float min, float max);   // spin, radians per second
    static void SetParticlesFaceDirection(uint32_t id, int on);                    // quads turn to their flight
    static void SetParticlesSize(uint32_t id, float size);           // quad edge at scale 1, virtual units
    static void SetParticlesLife(uint32_t id, float seconds);        // 0.001 to 120, default 3
    static void SetParticlesMax(uint32_t id, int max);               // total to emit; negative unlimited
    static void SetParticlesImage(uint32_t id, uint32_t imageId);    // 0 for untextured quads
    static void SetParticlesVisible(uint32_t id, int visible);       // drawn when > 0
    static void SetParticlesActive(uint32_t id, int active);         // emits and moves when > 0
    static void SetParticlesTransparency(uint32_t id, int mode);     // 0 opaque, 1 alpha, 2 additive
    static void SetParticlesColorInterpolation(uint32_t id, int on); // blend between colour keys
    static void FixParticlesToScreen(uint32_t id, int fixed);        // 1 ignores the 2D view
    static void AddParticlesForce(uint32_t id, float start, float end, float x, float y); // between two ages
    static void AddParticlesColorKeyFrame(uint32_t id, float time, int red, int green, int blue, int alpha); // 0-255
    static void AddParticlesScaleKeyFrame(uint32_t id, float time, float scale); // scale at an age
    static void ClearParticlesColors(uint32_t id);                               // no colour keys
    static void ClearParticlesForces(uint32_t id);                               // no forces
    static void ClearParticlesScales(uint32_t id);                               // no scale keys
    static void OffsetParticles(uint32_t id, float dx, float dy);                // moves every living particle
    static void ResetParticleCount(uint32_t id);                                 // emits again after its maximum
    static int GetParticlesMaxReached(uint32_t id);                              // 1 once all were emitted and died
    static void UpdateParticles(uint32_t id, float step);                        // advance one emitter now
    static void DrawParticles(uint32_t id);                                      // draw one emitter now
    static float GetParticlesX(uint32_t id);                                     // emitter position
    static float GetParticlesY(uint32_t id);                                     // emitter position
    static float GetParticlesDirectionX(uint32_t id);                            // base velocity
    static float GetParticlesDirectionY(uint32_t id);                            // base velocity
    static float GetParticlesAngle(uint32_t id);                                 // cone width, degrees
    static float GetParticlesAngleRad(uint32_t id);                              // cone width, radians
    static int GetParticlesDepth(uint32_t id);                                   // draw depth
    static float GetParticlesFrequency(uint32_t id);                             // particles per second
    static float GetParticlesLife(uint32_t id);                                  // seconds
    static float GetParticlesSize(uint32_t id);                                  // quad edge at scale 1
    static int GetParticlesVisible(uint32_t id);                                 // 1 when drawn
    static int GetParticlesActive(uint32_t id);                                  // 1 when emitting and moving
    static float GetParticlesMinVelocity(uint32_t id);                           // low end of the speed factor
    static float GetParticlesMaxVelocity(uint32_t id);                           // high end of the speed factor
};

} // namespace Orv
