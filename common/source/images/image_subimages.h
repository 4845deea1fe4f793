// The side files that cut a picture into named sub-images: "<stem> subimages.txt" (one
// "name:x:y:width:height" a line) and "<stem>.atlas" (the text texture-atlas format, one page).
// Parsing gives the rectangles as written; the image scales and clips them (cImage).
#pragma once

#include "common/source/base/orv_string.h"

#include <vector>

namespace Orv
{

struct SubImageEntry
{
    cString name;
    float x = 0, y = 0, width = 0, height = 0;
};

// Longest fields a sub-image line may hold; a line with a longer field is skipped whole, since
// a cut number or name would be a different number or name.
constexpr uint32_t kMaxSubImageNumberChars = 29;
constexpr uint32_t kMaxSubImageNameChars = 1023;

class LineSource
{
public:
    virtual ~LineSource() = default;
    // The next line without its line ending; false when the file has no more lines.
    virtual bool NextLine(cString& line) = 0;
};

// One line of a sub-images file: exactly four ':' separators and a width and height that are
// finite and above 0. False for a line to skip.
bool ParseSubImageLine(const char* line, SubImageEntry& out);
// Every well-formed line, in file order.
void ReadSubImageLines(LineSource& source, std::vector<SubImageEntry>& out);
// The regions of an atlas, in file order. Stops at a second page or at anything that is not a
// region (a size that is not finite and above 0 included) and reports it with fileName; the
// regions before the stop are kept.
void ReadAtlasLines(LineSource& source, const char* fileName, std::vector<SubImageEntry>& out);

// The stem of a picture name: everything before its last '.'.
void ImageNameStem(const char* name, cString& out);
// Reads the picture's " subimages.txt", else its ".atlas". False when it has neither.
bool ReadSideFile(const char* imageName, std::vector<SubImageEntry>& out);

} // namespace Orv
