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
//   [text]     texts, bitmap font images, TrueType fonts, per-character access, the print text
//   [tweens]   timed changes of sprites, texts, characters and custom values; instances, chains
//   [particles] emitters of small quads: rate, cone, speed, spin, forces, colour and scale keys
//   [physics]  the 2D world, sprite bodies and shapes, joints, point forces, collision queries
//   [audio]    sound effects (WAV, OGG) and their instances, streamed OGG music
//   [absent]   the 3D scene and camera capture, which this engine does not have; each call does nothing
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
    static void InitGraphicsOn(Renderer* renderer); // start on a back end (the engine's own tests); takes ownership
    static void InitExternal(void* hostContext, int renderMode, uint32_t width, uint32_t height,
                             void (*hostPresent)(void*), void* hostData); // start on a host-owned GL context
    static void Sync();                                                   // Update(0), Render(), Swap()
    static void Update(float step);                                       // advance the world; 0 uses the frame time
    static void Render();                                                 // shadow maps, 2D back, 3D, 2D front
    static void Render2DBack();                                           // 2D entries deeper than the global 3D depth
    static void Render2DFront();                  // 2D entries at or in front of the global 3D depth, overlays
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
    // [text]
    //-------------------------------------------------------------------------
    static uint32_t CreateText(const char* string);             // new id; drawn with the default font images
    static void CreateText(uint32_t id, const char* string);    // create under a chosen id
    static void DeleteText(uint32_t id);                        // unknown ids ignored
    static void DeleteAllText();                                // every text the game made
    static int GetTextExists(uint32_t id);                      // 1 if the id holds a text
    static void SetTextString(uint32_t id, const char* string); // UTF-8; rebuilds every character
    static char* GetTextString(uint32_t id);                    // new[] copy
    static int GetTextLength(uint32_t id);                      // characters
    static void SetTextPosition(uint32_t id, float x, float y); // moves without a new layout
    static void SetTextX(uint32_t id, float x);                 // moves one axis
    static void SetTextY(uint32_t id, float y);                 // moves one axis
    static float GetTextX(uint32_t id);                         // position as last set
    static float GetTextY(uint32_t id);                         // position as last set
    static void SetTextSize(uint32_t id, float size);           // character height; below 0 is 0
    static float GetTextSize(uint32_t id);                      // height in use
    static void SetTextSpacing(uint32_t id, float spacing);     // extra space after each character
    static float GetTextSpacing(uint32_t id);                   // extra space after each character
    static void SetTextLineSpacing(uint32_t id, float spacing); // extra space between lines
    static float GetTextLineSpacing(uint32_t id);               // extra space between lines
    static void SetTextMaxWidth(uint32_t id, float width);      // wrap width; below 0: characters a line
    static void SetTextAlignment(uint32_t id, int mode);        // 0 left, 1 centre, 2 right
    static void SetTextAngle(uint32_t id, float degrees);       // about the text's position
    static void SetTextAngleRad(uint32_t id, float radians);    // about the text's position
    static float GetTextAngle(uint32_t id);                     // degrees
    static float GetTextTotalWidth(uint32_t id);                // widest line of the last layout
    static float GetTextTotalHeight(uint32_t id);               // all lines of the last layout
    static int GetTextLines(uint32_t id);                       // lines of the last layout
    static int GetTextHitTest(uint32_t id, float x, float y);   // 1 if the point is in the text's box
    static void SetTextColor(uint32_t id, int red, int green, int blue, int alpha); // 0 to 255, every character
    static void SetTextColor(uint32_t id, int red, int green, int blue);            // keeps the alpha
    static void SetTextColorRed(uint32_t id, int red);                              // 0 to 255
    static void SetTextColorGreen(uint32_t id, int green);                          // 0 to 255
    static void SetTextColorBlue(uint32_t id, int blue);                            // 0 to 255
    static void SetTextColorAlpha(uint32_t id, int alpha);                          // 0 to 255
    static int GetTextColorRed(uint32_t id);                                        // 0 to 255
    static int GetTextColorGreen(uint32_t id);                                      // 0 to 255
    static int GetTextColorBlue(uint32_t id);                                       // 0 to 255
    static int GetTextColorAlpha(uint32_t id);                                      // 0 to 255
    static void SetTextDepth(uint32_t id, int depth);                               // sorts against sprites
    static int GetTextDepth(uint32_t id);                                           // draw depth
    static void SetTextVisible(uint32_t id, int visible);                           // 0 hides it
    static int GetTextVisible(uint32_t id);                                         // 1 when shown
    static void SetTextTransparency(uint32_t id, int mode); // 0 opaque, 1 alpha blended, 2 additive
    static void SetTextScissor(uint32_t id, float x1, float y1, float x2, float y2); // clip; all 0 removes it
    static void FixTextToScreen(uint32_t id, int fixed);                 // 1 ignores the view offset and zoom
    static void SetTextBold(uint32_t id, int bold);                      // TrueType fonts only
    static void SetTextFontImage(uint32_t id, uint32_t imageId);         // own base font image; 0 removes it
    static void SetTextExtendedFontImage(uint32_t id, uint32_t imageId); // own extended font image; 0 removes it
    static void SetTextDefaultFontImage(uint32_t imageId);               // every text without its own; 0 built-in
    static void SetTextDefaultExtendedFontImage(uint32_t imageId);       // same for codes 128 to 255
    static uint32_t LoadFont(const char* file);                          // new id for a TrueType font file
    static void LoadFont(uint32_t id, const char* file);                 // same under a chosen id
    static void DeleteFont(uint32_t id);                                 // its texts return to the font images
    static int GetFontExists(uint32_t id);                               // 1 if the id holds a font
    static void SetTextFont(uint32_t id, uint32_t fontId);               // TrueType; 0 the default TrueType font
    static void UseNewDefaultFonts(int use);                             // later texts and the print text use TrueType
    static void SetTextCharPosition(uint32_t id, uint32_t index, float x, float y); // relative to the text
    static void SetTextCharX(uint32_t id, uint32_t index, float x);                 // relative to the text
    static void SetTextCharY(uint32_t id, uint32_t index, float y);                 // relative to the text
    static float GetTextCharX(uint32_t id, uint32_t index);                         // relative to the text
    static float GetTextCharY(uint32_t id, uint32_t index);                         // relative to the text
    static void SetTextCharAngle(uint32_t id, uint32_t index, float degrees);       // one character
    static void SetTextCharAngleRad(uint32_t id, uint32_t index, float radians);    // one character
    static float GetTextCharAngle(uint32_t id, uint32_t index);                     // degrees
    static void SetTextCharColor(uint32_t id, uint32_t index, int red, int green, int blue, int alpha); // 0 to 255
    static void SetTextCharColorRed(uint32_t id, uint32_t index, int red);                              // 0 to 255
    static void SetTextCharColorGreen(uint32_t id, uint32_t index, int green);                          // 0 to 255
    static void SetTextCharColorBlue(uint32_t id, uint32_t index, int blue);                            // 0 to 255
    static void SetTextCharColorAlpha(uint32_t id, uint32_t index, int alpha);                          // 0 to 255
    static int GetTextCharColorRed(uint32_t id, uint32_t index);                                        // 0 to 255
    static int GetTextCharColorGreen(uint32_t id, uint32_t index);                                      // 0 to 255
    static int GetTextCharColorBlue(uint32_t id, uint32_t index);                                       // 0 to 255
    static int GetTextCharColorAlpha(uint32_t id, uint32_t index);                                      // 0 to 255
    static void SetTextCharBold(uint32_t id, uint32_t index, int bold); // one character, TrueType fonts only
    static void Print(const char* text);                                // a line in the print text this frame
    static void Print(int value);                                       // a line in the print text this frame
    static void Print(float value);                                     // a line in the print text this frame
    static void PrintC(const char* text);                               // same without ending the line
    static void PrintC(int value);                                      // same without ending the line
    static void PrintC(float value);                                    // same without ending the line
    static void SetPrintSize(float size);                               // stops following the virtual width
    static void SetPrintSpacing(float spacing);                         // extra space after each character
    static void SetPrintColor(int red, int green, int blue);            // 0 to 255
    static void SetPrintColor(int red, int green, int blue, int alpha); // 0 to 255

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
    static void PlayTweenText(uint32_t tweenId, uint32_t textId, float delay);          // a new instance on the text
    static void PauseTweenText(uint32_t tweenId, uint32_t textId);                      // first matching instance
    static void ResumeTweenText(uint32_t tweenId, uint32_t textId);                     // first matching instance
    static void StopTweenText(uint32_t tweenId, uint32_t textId);                       // every matching instance
    static void UpdateTweenText(uint32_t tweenId, uint32_t textId, float step);         // advance one instance now
    static int GetTweenTextPlaying(uint32_t tweenId, uint32_t textId);                  // 1 while running on the text
    static void PlayTweenChar(uint32_t id, uint32_t text, uint32_t index, float delay); // on one character
    static void PauseTweenChar(uint32_t id, uint32_t text, uint32_t index);             // first matching instance
    static void ResumeTweenChar(uint32_t id, uint32_t text, uint32_t index);            // first matching instance
    static void StopTweenChar(uint32_t id, uint32_t text, uint32_t index);              // every matching instance
    static void UpdateTweenChar(uint32_t id, uint32_t text, uint32_t index, float dt);  // advance one now
    static int GetTweenCharPlaying(uint32_t id, uint32_t text, uint32_t index);         // 1 while running on it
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
    static void AddTweenChainSprite(uint32_t chainId, uint32_t tweenId, uint32_t spriteId, float delay);    // append
    static void AddTweenChainText(uint32_t chainId, uint32_t tweenId, uint32_t textId, float delay);        // append
    static void AddTweenChainChar(uint32_t chain, uint32_t id, uint32_t text, uint32_t index, float delay); // append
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
    static int GetParticlesExists(uint32_t id);                      // 1 if the id holds an emitter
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

    //-------------------------------------------------------------------------
    // [physics]
    //-------------------------------------------------------------------------
    static void SetPhysicsScale(float scale);           // physics units per virtual unit, at least 0.0001
    static float GetPhysicsScale();                     // physics units per virtual unit
    static void SetPhysicsGravity(float x, float y);    // virtual units per second squared; wakes bodies
    static float GetPhysicsGravityX();                  // virtual units per second squared
    static float GetPhysicsGravityY();                  // virtual units per second squared
    static void SetPhysicsDebugOn();                    // draw the world's shapes each frame
    static void SetPhysicsDebugOff();                   // stop drawing them
    static void SetPhysicsCCD(int on);                  // continuous collision when > 0
    static void SetPhysicsSleeping(int on);             // resting bodies sleep when > 0
    static void SetPhysicsMaxPolygonPoints(int points); // image outline points, 2 to 12
    static void SetPhysicsThreads(int threads);         // island-solver threads; < 0 = processors
    static int GetPhysicsThreads();                     // the count asked for
    static void SetPhysicsWallBottom(int on);           // 0 removes the wall below the screen
    static void SetPhysicsWallLeft(int on);             // 0 removes the wall left of the screen
    static void SetPhysicsWallRight(int on);            // 0 removes the wall right of the screen
    static void SetPhysicsWallTop(int on);              // 0 removes the wall above the screen
    static uint32_t CreatePhysicsForce(float x, float y, float power, float limit, float range,
                                       int fade);                       // a point force on dynamic bodies in range
    static void SetPhysicsForcePosition(uint32_t id, float x, float y); // move a point force
    static void SetPhysicsForcePower(uint32_t id, float power);         // negative pulls
    static void SetPhysicsForceRange(uint32_t id, float range);         // virtual units
    static void DeletePhysicsForce(uint32_t id);                        // unknown ids ignored
    static int GetFirstContact();                                       // start the world's touching contacts
    static int GetNextContact();                                        // 0 at the end
    static uint32_t GetContactSpriteID1();                              // first sprite of the current contact
    static uint32_t GetContactSpriteID2();                              // second sprite of the current contact
    static float GetContactWorldX();                                    // contact point
    static float GetContactWorldY();                                    // contact point
    static void SetSpritePhysicsOn(uint32_t id, int mode);              // 1 static, 2 dynamic, 3 kinematic
    static void SetSpritePhysicsOff(uint32_t id);                       // the body sleeps out of the world
    static void SetSpritePhysicsDelete(uint32_t id);                    // destroy the body; shapes stay
    static int GetSpritePhysicsIsOn(uint32_t id);                       // 1 with an active body
    static void SetSpritePhysicsCanRotate(uint32_t id, int rotate);     // 0 fixes the rotation
    static void SetSpritePhysicsFriction(uint32_t id, float friction);  // every shape
    static void SetSpritePhysicsFriction(uint32_t id, float friction, int shape);       // one shape, 1-based
    static void SetSpritePhysicsRestitution(uint32_t id, float restitution);            // every shape
    static void SetSpritePhysicsRestitution(uint32_t id, float restitution, int shape); // one shape
    static void SetSpritePhysicsDensity(uint32_t id, float density);                    // every shape; mass follows
    static void SetSpritePhysicsDensity(uint32_t id, float density, int shape);         // one shape
    static void SetSpritePhysicsIsSensor(uint32_t id, int sensor);                      // detects, never pushes
    static void SetSpritePhysicsIsSensor(uint32_t id, int sensor, int shape);           // one shape
    static void SetSpritePhysicsDamping(uint32_t id, float damping);                    // linear damping
    static void SetSpritePhysicsAngularDamping(uint32_t id, float damping);             // angular damping
    static void SetSpritePhysicsIsBullet(uint32_t id, int bullet);                      // continuous against movers
    static void SetSpriteGroup(uint32_t id, int group);                        // same positive group always collides
    static void SetSpriteGroup(uint32_t id, int group, int shape);             // one shape
    static void SetSpriteCategoryBits(uint32_t id, uint32_t bits);             // what the sprite is, 16 bits
    static void SetSpriteCategoryBits(uint32_t id, uint32_t bits, int shape);  // one shape
    static void SetSpriteCategoryBit(uint32_t id, int bit, int on);            // one bit, 1 to 16
    static void SetSpriteCategoryBit(uint32_t id, int bit, int on, int shape); // one bit of one shape
    static void SetSpriteCollideBits(uint32_t id, uint32_t bits);              // what it collides with
    static void SetSpriteCollideBits(uint32_t id, uint32_t bits, int shape);   // one shape
    static void SetSpriteCollideBit(uint32_t id, int bit, int on);             // one bit, 1 to 16
    static void SetSpriteCollideBit(uint32_t id, int bit, int on, int shape);  // one bit of one shape
    static void SetSpritePhysicsVelocity(uint32_t id, float vx, float vy);     // virtual units per second
    static void SetSpritePhysicsAngularVelocity(uint32_t id, float velocity);  // radians per second
    static void SetSpritePhysicsForce(uint32_t id, float x, float y, float vx, float vy);   // force at a point
    static void SetSpritePhysicsImpulse(uint32_t id, float x, float y, float vx, float vy); // impulse at a point
    static void SetSpritePhysicsTorque(uint32_t id, float torque);                          // dynamic bodies
    static void SetSpritePhysicsAngularImpulse(uint32_t id, float impulse);                 // dynamic bodies
    static void SetSpritePhysicsMass(uint32_t id, float mass);                              // centre kept
    static void SetSpritePhysicsCOM(uint32_t id, float x, float y); // centre of mass from the offset point
    static float GetSpritePhysicsMass(uint32_t id);                 // the body's mass
    static float GetSpritePhysicsCOMX(uint32_t id);                 // centre of mass from the offset point
    static float GetSpritePhysicsCOMY(uint32_t id);                 // centre of mass from the offset point
    static float GetSpritePhysicsVelocityX(uint32_t id);            // virtual units per second
    static float GetSpritePhysicsVelocityY(uint32_t id);            // virtual units per second
    static float GetSpritePhysicsAngularVelocity(uint32_t id);      // radians per second
    static void SetSpriteShape(uint32_t id, int type);              // 0 none, 1 circle, 2 box, 3 polygon
    static void SetSpriteShape(uint32_t id, int type, int shape);   // one shape, 1-based
    static int GetSpriteShape(uint32_t id);                         // the main shape's type
    static int GetSpriteShapeNumber(uint32_t id);                   // shapes the sprite has
    static void ClearSpriteShapes(uint32_t id);                     // no shapes at all
    static void SetSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2,
                                  float angle); // box about the offset point, degrees; extra shapes go
    static void SetSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2, float angle,
                                  int shape);                                                        // one shape
    static void AddSpriteShapeBox(uint32_t id, float x1, float y1, float x2, float y2, float angle); // extra shape
    static void SetSpriteShapeCircle(uint32_t id, float x, float y, float radius);            // about the offset point
    static void SetSpriteShapeCircle(uint32_t id, float x, float y, float radius, int shape); // one shape
    static void AddSpriteShapeCircle(uint32_t id, float x, float y, float radius);            // extra shape
    static void SetSpriteShapePolygon(uint32_t id, int points, int index, float x, float y);  // point by point
    static void SetSpriteShapePolygon(uint32_t id, int points, int index, float x, float y, int shape); // one shape
    static void AddSpriteShapePolygon(uint32_t id, int points, int index, float x, float y);            // extra shape
    static int GetSpriteFirstContact(uint32_t id);         // start the sprite's touching contacts
    static int GetSpriteNextContact(uint32_t id);          // 0 at the end
    static uint32_t GetSpriteContactSpriteID(uint32_t id); // the other sprite of the current contact
    static float GetSpriteContactWorldX(uint32_t id);      // contact point
    static float GetSpriteContactWorldY(uint32_t id);      // contact point
    static uint32_t CreateDistanceJoint(uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                                        int collide); // anchors kept at their distance
    static void CreateDistanceJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2,
                                    float y2, int collide); // under a chosen id
    static uint32_t CreateRevoluteJoint(uint32_t sprite1, uint32_t sprite2, float x, float y,
                                        int collide); // hinge at a point
    static void CreateRevoluteJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y,
                                    int collide); // under a chosen id
    static uint32_t CreatePrismaticJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                                         int collide); // slide along an axis
    static void CreatePrismaticJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx,
                                     float vy, int collide); // under a chosen id
    static uint32_t CreateLineJoint(uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                                    int collide); // slide along an axis, free to turn
    static void CreateLineJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y, float vx, float vy,
                                int collide); // under a chosen id
    static uint32_t CreateWeldJoint(uint32_t sprite1, uint32_t sprite2, float x, float y,
                                    int collide); // glue at a point
    static void CreateWeldJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x, float y,
                                int collide); // under a chosen id
    static uint32_t CreateRopeJoint(uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                                    float length, int collide); // anchors at most a length apart
    static void CreateRopeJoint(uint32_t id, uint32_t sprite1, uint32_t sprite2, float x1, float y1, float x2, float y2,
                                float length, int collide);                              // under a chosen id
    static uint32_t CreateMouseJoint(uint32_t sprite, float x, float y, float maxForce); // pull towards a target
    static void CreateMouseJoint(uint32_t id, uint32_t sprite, float x, float y, float maxForce); // chosen id
    static uint32_t CreateGearJoint(uint32_t joint1, uint32_t joint2, float ratio);               // couple two joints
    static void CreateGearJoint(uint32_t id, uint32_t joint1, uint32_t joint2, float ratio);      // chosen id
    static void CreatePulleyJoint2(uint32_t sprite1, uint32_t sprite2, float ratio, int collide); // pulley, part 1
    static uint32_t FinishPulleyJoint(float groundX1, float groundY1, float groundX2, float groundY2, float x1,
                                      float y1, float x2, float y2); // pulley, part 2
    static void FinishPulleyJoint(uint32_t id, float groundX1, float groundY1, float groundX2, float groundY2, float x1,
                                  float y1, float x2, float y2);              // under a chosen id
    static void DeleteJoint(uint32_t id);                                     // and any gear on it
    static int GetJointExists(uint32_t id);                                   // 1 if the id holds a joint
    static void SetJointLimitOn(uint32_t id, float lower, float upper);       // degrees or virtual units
    static void SetJointLimitOff(uint32_t id);                                // no limit
    static void SetJointMotorOn(uint32_t id, float speed, float maxForce);    // drive the joint
    static void SetJointMotorOff(uint32_t id);                                // stop driving
    static void SetJointMouseTarget(uint32_t id, float x, float y);           // where a mouse joint pulls
    static void SetJointMouseMaxForce(uint32_t id, float maxForce);           // how hard it pulls
    static void SetJointDamping(uint32_t id, float damping, float frequency); // spring of a soft joint
    static float GetJointReactionForceX(uint32_t id);                         // force on the second body
    static float GetJointReactionForceY(uint32_t id);                         // force on the second body
    static float GetJointReactionTorque(uint32_t id);                         // torque on the second body
    static int GetSpriteCollision(uint32_t idA, uint32_t idB);                // 1 when the main shapes overlap
    static float GetSpriteDistance(uint32_t idA, uint32_t idB);               // closest distance of the main shapes
    static float GetSpriteDistancePoint1X();                                  // nearest point on the first sprite
    static float GetSpriteDistancePoint1Y();                                  // nearest point on the first sprite
    static float GetSpriteDistancePoint2X();                                  // nearest point on the second sprite
    static float GetSpriteDistancePoint2Y();                                  // nearest point on the second sprite
    static uint32_t GetSpriteHit(float x, float y);                           // frontmost sprite at a world point
    static uint32_t GetSpriteHitCategory(uint32_t mask, float x, float y);    // same among categories
    static uint32_t GetSpriteHitGroup(int group, float x, float y);           // same within a group
    static int GetSpriteHitTest(uint32_t id, float x, float y);               // 1 when the point is in the sprite
    static int GetSpriteInBox(uint32_t id, float x1, float y1, float x2, float y2); // 1 when it overlaps the box
    static int GetSpriteInCircle(uint32_t id, float x, float y, float radius);      // 1 when it overlaps the circle
    static int GetPhysicsCollision(uint32_t idA, uint32_t idB); // 1 when the bodies touch in the world
    static float GetPhysicsCollisionX();                        // that contact from the first sprite
    static float GetPhysicsCollisionY();                        // that contact from the first sprite
    static float GetPhysicsCollisionWorldX();                   // that contact in the world
    static float GetPhysicsCollisionWorldY();                   // that contact in the world

    //-------------------------------------------------------------------------
    // [audio]
    //-------------------------------------------------------------------------
    static uint32_t LoadSound(const char* file);                             // WAV under a free id 1-299; 0 on failure
    static void LoadSound(uint32_t id, const char* file);                    // WAV under a chosen id
    static uint32_t LoadSoundOGG(const char* file);                          // OGG decoded whole; 0 on failure
    static void LoadSoundOGG(uint32_t id, const char* file);                 // same under a chosen id
    static void SaveSound(uint32_t id, const char* file);                    // as a canonical PCM WAV file
    static uint32_t PlaySound(uint32_t id, int volume = 100, int loop = 0);  // new instance id; loop 1 = for ever
    static int GetSoundsPlaying(uint32_t id);                                // instances of the sound playing
    static void StopSound(uint32_t id);                                      // its instances; 0 = every sound
    static void DeleteSound(uint32_t id);                                    // stop and unload; 0 = every sound
    static void SetSoundSystemVolume(int volume);                            // master sound volume 0-100
    static void SetSoundInstanceRate(uint32_t instanceId, float rate);       // playback speed, 1/1024 to 1024
    static void SetSoundInstanceVolume(uint32_t instanceId, int volume);     // 0-100
    static void SetSoundInstanceBalance(uint32_t instanceId, float balance); // -1 left to 1 right
    static void StopSoundInstance(uint32_t instanceId);                      // stop one instance now
    static int GetSoundInstancePlaying(uint32_t instanceId);                 // 1 while it plays
    static int GetSoundInstanceVolume(uint32_t instanceId);                  // its volume
    static float GetSoundInstanceRate(uint32_t instanceId);                  // its rate
    static int GetSoundInstanceLoopCount(uint32_t instanceId);               // passes completed
    static float GetSoundMinRate();                                          // 1/1024
    static float GetSoundMaxRate();                                          // 1024
    static uint32_t LoadMusicOGG(const char* file);                 // streamed track under a free id; 0 on failure
    static void LoadMusicOGG(uint32_t id, const char* file);        // same under a chosen id
    static void PlayMusicOGG(uint32_t id, int loop = 0);            // from the current position; loop 1 = for ever
    static void StopMusicOGG(uint32_t id);                          // stop and rewind
    static void PauseMusicOGG(uint32_t id);                         // hold, keeping the position
    static void ResumeMusicOGG(uint32_t id);                        // go on after a pause
    static void SetMusicVolumeOGG(uint32_t id, int volume);         // 0-100, times the master
    static void SetMusicSystemVolumeOGG(int volume);                // master music volume 0-100
    static void SeekMusicOGG(uint32_t id, float seconds, int mode); // mode 1 relative, else absolute
    static void SetMusicLoopCountOGG(uint32_t id, int loop);        // passes to play; resets the count
    static void SetMusicLoopTimesOGG(uint32_t id, float start, float end); // later passes start..end; -1 = ends
    static int GetMusicPlayingOGG(uint32_t id);                            // 1 while playing
    static float GetMusicDurationOGG(uint32_t id);                         // seconds
    static float GetMusicPositionOGG(uint32_t id);                         // seconds into the track
    static int GetMusicLoopCountOGG(uint32_t id);                          // passes completed
    static int GetMusicExistsOGG(uint32_t id);                             // 1 if the id holds a track
    static void DeleteMusicOGG(uint32_t id);                               // stop and unload; unknown ids ignored

    //-------------------------------------------------------------------------
    // [absent]
    //-------------------------------------------------------------------------
    // This engine has no 3D scene and no camera capture. Render calls the two 3D passes in their
    // place in the frame, and the message loop asks whether a capture screen holds it up.
    static void RenderShadowMap();   // shadow maps of the 3D scene: nothing to draw here
    static void Render3D();          // the 3D scene: nothing to draw here
    static float GetDrawing3DTime(); // profiling: 3D drawing; always 0 here
    static int IsCapturingImage();   // 1 while a camera capture screen shows; always 0 here
};

} // namespace Orv
