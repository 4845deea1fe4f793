// Start-up for the text tests: the sprite fixture's recording NullRenderer on a 1920 x 1080
// virtual screen (stretch 1), and font sheets made on the fly whose cells have a known size.
#pragma once

#include "common/source/images/image.h"
#include "common/source/sprites/sprite.h"
#include "common/source/text/text.h"
#include "sprite_fixture.h"

#include <string>

class TextFixture : public SpriteFixture
{
protected:
    // A 16 x rows font sheet of one colour with square cells of `cell` pixels.
    uint32_t MakeFontSheet(const std::string& name, uint32_t cell, uint32_t rows = 6)
    {
        return MakeImage(name, 16 * cell, rows * cell, {255, 255, 255, 255});
    }

    // A text on a font sheet of 10-pixel cells: at size 10 every character is 10 units wide.
    uint32_t MakeText(const char* string, float size = 10)
    {
        if (!m_iSheet) m_iSheet = MakeFontSheet("cells.png", 10);
        uint32_t id = Orv::Engine::CreateText("");
        Orv::Engine::SetTextFontImage(id, m_iSheet);
        Orv::Engine::SetTextSize(id, size);
        Orv::Engine::SetTextString(id, string);
        return id;
    }

    static Orv::cText* Text(uint32_t id) { return Orv::FindText(id); }
    static Orv::cSprite* Char(uint32_t id, uint32_t index) { return Orv::FindText(id)->GetCharSprite(index); }
    // A character's top-left corner.
    static float Left(uint32_t id, uint32_t index)
    {
        Orv::cSprite* sprite = Char(id, index);
        return sprite->GetX() - sprite->GetOffsetX();
    }
    static float Top(uint32_t id, uint32_t index)
    {
        Orv::cSprite* sprite = Char(id, index);
        return sprite->GetY() - sprite->GetOffsetY();
    }

    uint32_t m_iSheet = 0;
};
