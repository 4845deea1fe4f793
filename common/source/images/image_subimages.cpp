// Reading " subimages.txt" and ".atlas" side files.
#include "image_subimages.h"

#include "common/source/base/error_report.h"
#include "common/source/files/file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Orv
{

namespace
{

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void Trim(const char* start, const char* end, cString& out)
{
    while (start < end && IsTrimmed(*start)) start++;
    while (end > start && IsTrimmed(end[-1])) end--;
    out.SetStrN(start, static_cast<uint32_t>(end - start));
}

float ParseNumber(const char* start, const char* end)
{
    cString text;
    text.SetStrN(start, static_cast<uint32_t>(end - start));
    return strtof(text.GetStr(), nullptr);
}

class FileLines : public LineSource
{
public:
    explicit FileLines(cFile& file) : m_File(file) {}
    bool NextLine(cString& line) override
    {
        if (m_File.IsEOF()) return false;
        if (m_File.ReadLine(line) < 0) return false;
        // A read that found nothing but the end of the file is not a line.
        return !(line.IsEmpty() && m_File.IsEOF());
    }

private:
    cFile& m_File;
};

// "  key: a, b" with the expected key: a is the text after the ':' up to the ',', b the rest.
bool ParsePair(const cString& line, const char* key, float& a, float& b)
{
    const char* text = line.GetStr();
    while (*text == ' ' || *text == '\t') text++;
    size_t keyLength = strlen(key);
    if (strncmp(text, key, keyLength) != 0 || text[keyLength] != ':') return false;
    const char* colon = text + keyLength;
    const char* comma = strchr(colon, ',');
    if (!comma) return false;
    a = ParseNumber(colon + 1, comma);
    cString second;
    Trim(comma + 1, text + strlen(text), second);
    b = strtof(second.GetStr(), nullptr);
    return true;
}

// A rectangle without area, or with a size that is no number, cuts nothing out of the picture, and
// its size would later become a pixel count (a sprite's frames) that cannot be formed.
bool HasArea(const SubImageEntry& entry)
{
    return std::isfinite(entry.width) && std::isfinite(entry.height) && entry.width > 0 && entry.height > 0;
}

} // namespace

bool ParseSubImageLine(const char* line, SubImageEntry& out)
{
    const char* fields[5];
    const char* ends[5];
    int count = 0;
    const char* start = line;
    for (const char* p = line;; p++)
    {
        if (*p != ':' && *p != '\0') continue;
        if (count == 5) return false; // more than four separators
        fields[count] = start;
        ends[count] = p;
        count++;
        if (*p == '\0') break;
        start = p + 1;
    }
    if (count != 5) return false;
    // The last field may end in a carriage return when the file came from another system.
    if (ends[4] > fields[4] && ends[4][-1] == '\r') ends[4]--;
    if (ends[0] - fields[0] > static_cast<long>(kMaxSubImageNameChars)) return false;
    for (int i = 1; i < 5; i++)
        if (ends[i] - fields[i] > static_cast<long>(kMaxSubImageNumberChars)) return false;
    out.name.SetStrN(fields[0], static_cast<uint32_t>(ends[0] - fields[0]));
    out.x = ParseNumber(fields[1], ends[1]);
    out.y = ParseNumber(fields[2], ends[2]);
    out.width = ParseNumber(fields[3], ends[3]);
    out.height = ParseNumber(fields[4], ends[4]);
    return HasArea(out);
}

void ReadSubImageLines(LineSource& source, std::vector<SubImageEntry>& out)
{
    cString line;
    SubImageEntry entry;
    while (source.NextLine(line))
        if (ParseSubImageLine(line.GetStr(), entry)) out.push_back(entry);
}

void ReadAtlasLines(LineSource& source, const char* fileName, std::vector<SubImageEntry>& out)
{
    cString line;
    bool found = false;
    for (int i = 0; i < 5 && source.NextLine(line); i++)
    {
    }
    while (!found && source.NextLine(line)) found = line.StartsWith("repeat: ");
    if (!found)
    {
        ReportErrorF("Unrecognised .atlas file format: %s", fileName);
        return;
    }

    while (source.NextLine(line))
    {
        SubImageEntry entry;
        Trim(line.GetStr(), line.GetStr() + line.GetLength(), entry.name);
        if (entry.name.IsEmpty())
        {
            // A blank line before more text starts the next page; one at the very end is nothing.
            if (!source.NextLine(line)) return;
            ReportErrorF("Orv does not support multiple textures inside a single .atlas file: %s", fileName);
            return;
        }
        // Rotation, then position and size. Anything else here is a layout this reader does not
        // know (newer atlas formats, extra region lines), and guessing would give wrong regions.
        cString xy, size;
        if (!source.NextLine(line) || !source.NextLine(xy) || !source.NextLine(size) ||
            !ParsePair(xy, "xy", entry.x, entry.y) || !ParsePair(size, "size", entry.width, entry.height) ||
            !HasArea(entry))
        {
            ReportErrorF("Unrecognised .atlas file format: %s", fileName);
            return;
        }
        out.push_back(entry);
        for (int i = 0; i < 3 && source.NextLine(line); i++)
        {
        }
    }
}

void ImageNameStem(const char* name, cString& out)
{
    out.SetStr(name);
    int dot = out.RevFind('.');
    if (dot >= 0) out.Trunc(static_cast<uint32_t>(dot));
}

bool ReadSideFile(const char* imageName, std::vector<SubImageEntry>& out)
{
    cString stem, path;
    ImageNameStem(imageName, stem);
    path.SetStr(stem);
    path.Append(" subimages.txt");
    cFile file;
    if (cFile::Exists(path.GetStr()) && file.OpenToRead(path.GetStr()))
    {
        FileLines lines(file);
        ReadSubImageLines(lines, out);
        return true;
    }
    path.SetStr(stem);
    path.Append(".atlas");
    if (cFile::Exists(path.GetStr()) && file.OpenToRead(path.GetStr()))
    {
        FileLines lines(file);
        ReadAtlasLines(lines, path.GetStr(), out);
        return true;
    }
    return false;
}

} // namespace Orv
