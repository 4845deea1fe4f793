// The text family's facade and engine-wide state.
//
// Sections:
//   [state]       the family state, its start-up (the print text) and reset, image deletion
//   [creation]    CreateText, DeleteText
//   [layout]      string, position, size, spacing, wrapping, alignment, angle, bounds
//   [appearance]  colour, depth, visibility, transparency, scissor, bold
//   [fonts]       font images, defaults, TrueType fonts
//   [print]       the print buffer and the print text's settings
// The per-character functions are in text_facade_chars.cpp.
#include "common/source/base/error_report.h"
#include "common/source/core/engine_families.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "common/source/sprites/sprite.h"
#include "text.h"
#include "text_state.h"
#include "text_truetype.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cassert>
#include <iterator>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

cText* FindText(uint32_t id) { return GetTextState().table.Find(id); }
// Null before StartText has run and after ResetText.
cText* GetPrintText() { return GetTextState().printText; }

// Listeners stay until ResetText empties the list.
void ListenToTextDeletion(TextDeletionListener listener) { GetTextState().deletionListeners.Add(listener); }

namespace
{

// The lookup most facade calls use: a missing id is reported through ReportMissing, and the caller
// then does nothing.
cText* FindTextOrReport(uint32_t id)
{
    cText* text = GetTextState().table.Find(id);
    if (!text) ReportMissing("Text", id);
    return text;
}

// The hook handed to the image code, through which a text lets go of an own font image that is
// being deleted.
void DropImageFromText(cText* text, cImage* image) { text->DropImage(image); }

// Texts draw from the defaults without being registered with them, so every deletion is checked
// against the defaults and against what each text last drew from: no character may keep a cell
// of a deleted font image, even before its next draw.
void ImageDeleted(cImage* image)
{
    // A deleted default falls back to its built-in image. This happens before the refreshes below,
    // so rebuilt texts already draw from the built-in image.
    if (image == GetTextState().defaultBase) GetTextState().defaultBase = GetTextState().builtinBase;
    if (image == GetTextState().defaultExtended) GetTextState().defaultExtended = GetTextState().builtinExtended;
    // The loop walks a copy of the list of every text, so it does not depend on that list while
    // the texts refresh.
    std::vector<cText*> texts = GetTextState().all;
    for (cText* text : texts)
        if (text->DrawsFrom(image)) text->Refresh();
}

void HookImages()
{
    // Runs at most once until ResetText clears hooksSet. Start-up, text creation and setting a
    // default all call it, so the hooks are in place before any text can draw from an image.
    if (GetTextState().hooksSet) return;
    SetTextImageHooks(&DropImageFromText, &ImageDeleted);
    GetTextState().hooksSet = true;
}

// The print text follows the virtual width unless the game chose a size.
void ApplyPrintSize()
{
    TextFamilyState& texts = GetTextState();
    cText* text = texts.printText;
    if (!text) return;
    // A size the game sets wins. Otherwise it is one thirtieth of the virtual width: 1024 gives
    // about 34.13.
    if (texts.printSizeSet)
        text->SetSize(texts.printSize);
    else
        text->SetSize(static_cast<float>(GetDisplay().virtualWidth) / 30.0f);
}

// Loads the default font image and makes the print text with 100 slots. The print text is
// unmanaged, so only DrawPrintText draws it, at depth 0 and fixed to the screen. Its size follows
// every change of the virtual area through the listener.
void StartText(Renderer&)
{
    HookImages();
    GetDefaultFontImage();
    cText* text = new cText(100, false);
    text->SetDepth(0);
    text->FixToScreen(true);
    GetTextState().printText = text;
    ApplyPrintSize();
    ListenToVirtualArea(&ApplyPrintSize);
}

void ResetText()
{
    TextFamilyState& texts = GetTextState();
    // The hooks are taken down and hooksSet is cleared, so the next start or creation installs
    // them again.
    SetTextImageHooks(nullptr, nullptr);
    texts.hooksSet = false;
    for (cText* text = texts.table.First(); text; text = texts.table.Next())
    {
        texts.table.Remove(text->GetID());
        delete text;
    }
    texts.table.Clear();
    delete texts.printText;
    texts.printText = nullptr;
    while (!texts.all.empty()) delete texts.all.back();
    // TrueType is reset before the built-in images are deleted.
    ResetTrueType();
    delete texts.builtinBase;
    delete texts.builtinExtended;
    texts.lastSerial = 0;
    texts.builtinBase = texts.builtinExtended = nullptr;
    // The defaults are nulled together with the built-in images, so nothing points at freed
    // images.
    texts.defaultBase = texts.defaultExtended = nullptr;
    texts.printBuffer.Clear();
    texts.printSizeSet = false;
    texts.printSize = 0;
    texts.useNewDefaultFonts = false;
    texts.truncationWarned = false;
    // The listeners are forgotten here, as the header states.
    texts.deletionListeners = {};
}

// The family starts and resets in the Text order. Each frame, the Texts step updates every text
// and the PrintText step draws the print text.
const FamilyRegistration kText({FamilyOrder::Text, &StartText, &ResetText});
const FrameStepRegistration kUpdateTexts(FrameStep::Texts, &UpdateTexts);
const FrameStepRegistration kPrintText(FrameStep::PrintText, [](float) { DrawPrintText(); });

uint32_t AddText(cText* text, uint32_t id, const char* string)
{
    text->SetID(id);
    GetTextState().table.Add(text, id);
    // A new text gets the default TrueType font before its string is set, when the new default
    // fonts are in use and one exists.
    if (GetTextState().useNewDefaultFonts)
        if (cFont* font = GetDefaultTrueTypeFont()) text->SetFont(font);
    // A null or empty string sets nothing, and the text stays empty.
    if (string && *string) text->SetString(string);
    return id;
}

float Unit(int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; }
int FromUnit(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

} // namespace

void UpdateTexts(float step)
{
    // Runs the per-frame update of every text in the all list.
    for (cText* text : GetTextState().all) text->Update(step);
}

void DrawPrintText()
{
    TextFamilyState& texts = GetTextState();
    cText* text = texts.printText;
    if (!text) return;
    // Each frame the print buffer becomes the print text's string and is drawn. ClearTemp then
    // empties the buffer, so each line printed shows for one frame.
    text->SetString(texts.printBuffer.GetStr());
    text->Draw();
    texts.printBuffer.ClearTemp();
}

//-----------------------------------------------------------------------------
// [creation]
//-----------------------------------------------------------------------------

uint32_t Engine::CreateText(const char* string)
{
    uint32_t id = GetTextState().table.FindFreeId();
    // FindFreeId returns 0 when no id is free; the text is not made.
    if (id == 0)
    {
        ReportErrorF("Failed to add text %s - no free ID found", string ? string : "");
        return 0;
    }
    // The hooks are installed before the first text exists.
    HookImages();
    return AddText(new cText(), id, string);
}

void Engine::CreateText(uint32_t id, const char* string)
{
    // An explicit id must be nonzero and unused; a taken id is reported and the existing text is
    // left as it is.
    if (id == 0)
    {
        ReportError("Failed to add text 0 - ID must be greater than 0");
        return;
    }
    if (GetTextState().table.Find(id))
    {
        ReportErrorF("Failed to add text %u - ID already exists", id);
        return;
    }
    HookImages();
    AddText(new cText(), id, string);
}

// Remove yields null for an unknown id, and deleting null does nothing, so an unknown id is
// ignored without a report.
void Engine::DeleteText(uint32_t id) { delete GetTextState().table.Remove(id); }

void Engine::DeleteAllText()
{
    TextFamilyState& texts = GetTextState();
    // Only the table's texts are deleted; the print text stays.
    for (cText* text = texts.table.First(); text; text = texts.table.Next())
    {
        texts.table.Remove(text->GetID());
        delete text;
    }
    texts.table.Clear();
}

int Engine::GetTextExists(uint32_t id) { return GetTextState().table.Find(id) ? 1 : 0; }

//-----------------------------------------------------------------------------
// [layout]
//-----------------------------------------------------------------------------

void Engine::SetTextString(uint32_t id, const char* string)
{
    if (cText* text = FindTextOrReport(id)) text->SetString(string ? string : "");
}

char* Engine::GetTextString(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    // The caller owns the returned copy. A missing text yields a new empty string rather than
    // null.
    return text ? text->GetString().CopyToNew() : cString().CopyToNew();
}

int Engine::GetTextLength(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? static_cast<int>(text->GetLength()) : 0;
}

void Engine::SetTextPosition(uint32_t id, float x, float y)
{
    if (cText* text = FindTextOrReport(id)) text->SetPosition(x, y);
}

void Engine::SetTextX(uint32_t id, float x)
{
    // The other coordinate is kept; both go through SetPosition, which moves the text without a
    // new layout.
    if (cText* text = FindTextOrReport(id)) text->SetPosition(x, text->GetY());
}

void Engine::SetTextY(uint32_t id, float y)
{
    if (cText* text = FindTextOrReport(id)) text->SetPosition(text->GetX(), y);
}

float Engine::GetTextX(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetX() : 0.0f;
}

float Engine::GetTextY(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetY() : 0.0f;
}

void Engine::SetTextSize(uint32_t id, float size)
{
    if (cText* text = FindTextOrReport(id)) text->SetSize(size);
}

float Engine::GetTextSize(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetSize() : 0.0f;
}

void Engine::SetTextSpacing(uint32_t id, float spacing)
{
    if (cText* text = FindTextOrReport(id)) text->SetSpacing(spacing);
}

float Engine::GetTextSpacing(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetSpacing() : 0.0f;
}

void Engine::SetTextLineSpacing(uint32_t id, float spacing)
{
    if (cText* text = FindTextOrReport(id)) text->SetLineSpacing(spacing);
}

float Engine::GetTextLineSpacing(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetLineSpacing() : 0.0f;
}

void Engine::SetTextMaxWidth(uint32_t id, float width)
{
    if (cText* text = FindTextOrReport(id)) text->SetMaxWidth(width);
}

void Engine::SetTextAlignment(uint32_t id, int mode)
{
    if (cText* text = FindTextOrReport(id)) text->SetAlignment(mode);
}

void Engine::SetTextAngle(uint32_t id, float degrees)
{
    // Degrees become radians with this value of pi, and GetTextAngle converts back with the same
    // value.
    if (cText* text = FindTextOrReport(id)) text->SetAngleRad(degrees * 3.1415927f / 180.0f);
}

void Engine::SetTextAngleRad(uint32_t id, float radians)
{
    if (cText* text = FindTextOrReport(id)) text->SetAngleRad(radians);
}

float Engine::GetTextAngle(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetAngle() * 180.0f / 3.1415927f : 0.0f;
}

float Engine::GetTextTotalWidth(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetTotalWidth() : 0.0f;
}

float Engine::GetTextTotalHeight(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetTotalHeight() : 0.0f;
}

int Engine::GetTextLines(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetLineCount() : 0;
}

int Engine::GetTextHitTest(uint32_t id, float x, float y)
{
    cText* text = FindTextOrReport(id);
    return text && text->HitTest(x, y) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [appearance]
//-----------------------------------------------------------------------------

void Engine::SetTextColor(uint32_t id, int red, int green, int blue, int alpha)
{
    // Each component is clamped to 0..255 before scaling.
    if (cText* text = FindTextOrReport(id)) text->SetColor(Unit(red), Unit(green), Unit(blue), Unit(alpha));
}

void Engine::SetTextColor(uint32_t id, int red, int green, int blue)
{
    // This overload keeps the text's current alpha.
    if (cText* text = FindTextOrReport(id)) text->SetColor(Unit(red), Unit(green), Unit(blue), text->GetAlpha());
}

void Engine::SetTextColorRed(uint32_t id, int red)
{
    if (cText* text = FindTextOrReport(id)) text->SetRed(Unit(red));
}

void Engine::SetTextColorGreen(uint32_t id, int green)
{
    if (cText* text = FindTextOrReport(id)) text->SetGreen(Unit(green));
}

void Engine::SetTextColorBlue(uint32_t id, int blue)
{
    if (cText* text = FindTextOrReport(id)) text->SetBlue(Unit(blue));
}

void Engine::SetTextColorAlpha(uint32_t id, int alpha)
{
    if (cText* text = FindTextOrReport(id)) text->SetAlpha(Unit(alpha));
}

int Engine::GetTextColorRed(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? FromUnit(text->GetRed()) : 0;
}

int Engine::GetTextColorGreen(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? FromUnit(text->GetGreen()) : 0;
}

int Engine::GetTextColorBlue(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? FromUnit(text->GetBlue()) : 0;
}

int Engine::GetTextColorAlpha(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? FromUnit(text->GetAlpha()) : 0;
}

void Engine::SetTextDepth(uint32_t id, int depth)
{
    if (cText* text = FindTextOrReport(id)) text->SetDepth(depth);
}

int Engine::GetTextDepth(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text ? text->GetDepth() : 0;
}

void Engine::SetTextVisible(uint32_t id, int visible)
{
    if (cText* text = FindTextOrReport(id)) text->SetVisible(visible != 0);
}

int Engine::GetTextVisible(uint32_t id)
{
    cText* text = FindTextOrReport(id);
    return text && text->IsVisible() ? 1 : 0;
}

void Engine::SetTextTransparency(uint32_t id, int mode)
{
    if (cText* text = FindTextOrReport(id)) text->SetTransparency(mode);
}

void Engine::SetTextScissor(uint32_t id, float x1, float y1, float x2, float y2)
{
    if (cText* text = FindTextOrReport(id)) text->SetScissor(x1, y1, x2, y2);
}

void Engine::FixTextToScreen(uint32_t id, int fixed)
{
    if (cText* text = FindTextOrReport(id)) text->FixToScreen(fixed != 0);
}

void Engine::SetTextBold(uint32_t id, int bold)
{
    if (cText* text = FindTextOrReport(id)) text->SetBold(bold != 0);
}

//-----------------------------------------------------------------------------
// [fonts]
//-----------------------------------------------------------------------------

void Engine::SetTextFontImage(uint32_t id, uint32_t imageId)
{
    // The font calls report a missing text with their own message instead of ReportMissing.
    cText* text = GetTextState().table.Find(id);
    if (!text)
    {
        ReportErrorF("Failed to set text font image - Text %u does not exist", id);
        return;
    }
    cImage* image = nullptr;
    // Image id 0 passes null, which removes the own image; any other id must exist.
    if (imageId != 0 && !(image = FindImage(imageId)))
    {
        ReportErrorF("Failed to set text font image - Image %d does not exist", static_cast<int>(imageId));
        return;
    }
    text->SetFontImage(image);
}

void Engine::SetTextExtendedFontImage(uint32_t id, uint32_t imageId)
{
    cText* text = GetTextState().table.Find(id);
    if (!text)
    {
        ReportErrorF("Failed to set text extended font image - Text %u does not exist", id);
        return;
    }
    cImage* image = nullptr;
    if (imageId != 0 && !(image = FindImage(imageId)))
    {
        ReportErrorF("Failed to set text extended font image - Image %d does not exist", static_cast<int>(imageId));
        return;
    }
    text->SetExtendedFontImage(image);
}

void Engine::SetTextDefaultFontImage(uint32_t imageId)
{
    TextFamilyState& texts = GetTextState();
    // Ensures the built-in image is loaded, so that id 0 can restore it. Texts notice a new
    // default through DefaultsChanged on their next draw.
    GetDefaultFontImage();
    if (imageId == 0)
    {
        texts.defaultBase = texts.builtinBase;
        return;
    }
    cImage* image = FindImage(imageId);
    if (!image)
    {
        ReportErrorF("Failed to set text default font image - Image %d does not exist", static_cast<int>(imageId));
        return;
    }
    // With the hooks in place, deleting this image later puts the built-in default back.
    HookImages();
    texts.defaultBase = image;
}

void Engine::SetTextDefaultExtendedFontImage(uint32_t imageId)
{
    TextFamilyState& texts = GetTextState();
    GetDefaultExtendedFontImage();
    if (imageId == 0)
    {
        texts.defaultExtended = texts.builtinExtended;
        return;
    }
    cImage* image = FindImage(imageId);
    if (!image)
    {
        ReportErrorF("Failed to set text default extended font image - Image %d does not exist",
                     static_cast<int>(imageId));
        return;
    }
    HookImages();
    texts.defaultExtended = image;
}

uint32_t Engine::LoadFont(const char* file)
{
    uint32_t id = GetTextState().fonts.FindFreeId();
    if (id == 0)
    {
        ReportErrorF("Failed to load font %s - no free ID found", file ? file : "");
        return 0;
    }
    LoadFont(id, file);
    // Returns 0 when the load failed, since a failed font never enters the table.
    return GetTextState().fonts.Find(id) ? id : 0;
}

void Engine::LoadFont(uint32_t id, const char* file)
{
    if (id == 0)
    {
        ReportErrorF("Failed to load font %s - ID must be greater than 0", file ? file : "");
        return;
    }
    if (GetTextState().fonts.Find(id))
    {
        ReportErrorF("Failed to load font %s - ID %u already exists", file ? file : "", id);
        return;
    }
    auto* font = new cFont;
    // A font that fails to load is deleted here without a report of its own.
    if (!font->Load(file))
    {
        delete font;
        return;
    }
    font->SetID(id);
    GetTextState().fonts.Add(font, id);
}

void Engine::DeleteFont(uint32_t id)
{
    cFont* font = GetTextState().fonts.Remove(id);
    if (!font) return;
    // Texts drawn with it go back to the bitmap fonts rather than keep glyphs that are freed.
    std::vector<cText*> users(font->GetUsers().begin(), font->GetUsers().end());
    for (cText* text : users) text->SetFont(nullptr);
    delete font;
}

int Engine::GetFontExists(uint32_t id) { return GetTextState().fonts.Find(id) ? 1 : 0; }

void Engine::SetTextFont(uint32_t id, uint32_t fontId)
{
    cText* text = GetTextState().table.Find(id);
    if (!text)
    {
        ReportErrorF("Failed to set text font - Text %u does not exist", id);
        return;
    }
    // Font id 0 means the default TrueType font. Without one, the call does nothing and reports
    // nothing.
    cFont* font = fontId == 0 ? GetDefaultTrueTypeFont() : GetTextState().fonts.Find(fontId);
    if (!font)
    {
        if (fontId != 0) ReportErrorF("Failed to set text font - Font %u does not exist", fontId);
        return;
    }
    text->SetFont(font);
}

void Engine::UseNewDefaultFonts(int use)
{
    // Only the print text changes now. Other texts get the default font only when created
    // afterwards, through AddText.
    GetTextState().useNewDefaultFonts = use != 0;
    cText* print = GetTextState().printText;
    if (!print) return;
    if (use)
    {
        if (cFont* font = GetDefaultTrueTypeFont()) print->SetFont(font);
    }
    else
    {
        print->SetFont(nullptr);
    }
}

//-----------------------------------------------------------------------------
// [print]
//-----------------------------------------------------------------------------

// Without a print text (no renderer) nothing would ever empty the buffer, so nothing is kept.
void Engine::Print(const char* text)
{
    // Appends the value and then a line break.
    PrintC(text);
    PrintC("\n");
}

void Engine::Print(int value)
{
    PrintC(value);
    PrintC("\n");
}

void Engine::Print(float value)
{
    PrintC(value);
    PrintC("\n");
}

void Engine::PrintC(const char* text)
{
    // Appends only while a print text exists.
    if (GetTextState().printText) GetTextState().printBuffer.Append(text ? text : "");
}

void Engine::PrintC(int value)
{
    if (GetTextState().printText) GetTextState().printBuffer.AppendInt(value);
}

void Engine::PrintC(float value)
{
    if (!GetTextState().printText) return;
    cString number;
    // "%f" gives six decimals: 1.5 is printed as 1.500000.
    number.Format("%f", static_cast<double>(value));
    GetTextState().printBuffer.Append(number);
}

void Engine::SetPrintSize(float size)
{
    // Once set, virtual-area changes no longer resize the print text.
    GetTextState().printSizeSet = true;
    GetTextState().printSize = size;
    ApplyPrintSize();
}

void Engine::SetPrintSpacing(float spacing)
{
    if (cText* text = GetTextState().printText) text->SetSpacing(spacing);
}

void Engine::SetPrintColor(int red, int green, int blue, int alpha)
{
    if (cText* text = GetTextState().printText) text->SetColor(Unit(red), Unit(green), Unit(blue), Unit(alpha));
}

// This overload uses full opacity, 255.
void Engine::SetPrintColor(int red, int green, int blue) { SetPrintColor(red, green, blue, 255); }

} // namespace Orv
