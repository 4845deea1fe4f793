// Engine-wide state of the text family.
#pragma once

#include "common/source/base/idmap.h"
#include "common/source/base/listener_list.h"
#include "common/source/base/orv_string.h"
#include "text.h"
#include "text_truetype.h"

#include <cstdint>

namespace Orv
{

struct TextFamilyState
{
    cIdMap<cText> table{1024};
    cIdMap<cFont> fonts{16};
    uint32_t lastSerial = 0;
    std::vector<cText*> all; // every text, the print text included, for the engine-wide walks

    cImage* builtinBase = nullptr; // "ascii.png" and "asciiExt.png", owned
    cImage* builtinExtended = nullptr;
    cImage* defaultBase = nullptr; // the defaults in force
    cImage* defaultExtended = nullptr;

    cText* printText = nullptr;
    cString printBuffer;
    bool printSizeSet = false;
    float printSize = 0;
    bool useNewDefaultFonts = false;

    void* freeType = nullptr; // FT_Library
    bool freeTypeFailed = false;
    cFont* defaultFont = nullptr;
    bool defaultFontMissing = false;
    bool hooksSet = false;
    bool truncationWarned = false;

    ListenerList<TextDeletionListener, 4> deletionListeners;
};

// The text family's state, made on first use. Inline: it is reached on every call of the
// family's functions.
inline TextFamilyState& GetTextState()
{
    static TextFamilyState state;
    return state;
}

} // namespace Orv
