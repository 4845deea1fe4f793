// The setup header read field by field, least significant bit first, as the decoder reads it:
// code books (codeword lengths and value tables, which have to be walked to find where each book
// ends), time transforms, floors, residues, mappings and modes, then the framing bit. Anything
// the decoder would not accept either is refused as a damaged header.
#include "vorbis_setup.h"

#include <vector>

namespace Orv
{

namespace
{

class BitReader
{
public:
    BitReader(const uint8_t* data, size_t bytes) : m_pData(data), m_iBits(uint64_t{bytes} * 8) {}

    // Up to 32 bits; past the end the reader fails and reads zeros from then on.
    uint32_t Read(uint32_t count)
    {
        if (count > m_iBits - m_iPos)
        {
            m_bFailed = true;
            m_iPos = m_iBits;
            return 0;
        }
        uint32_t value = 0;
        for (uint32_t i = 0; i < count; ++i, ++m_iPos)
            value |= static_cast<uint32_t>((m_pData[m_iPos >> 3] >> (m_iPos & 7)) & 1) << i;
        return value;
    }

    // Passes over a value table without reading it; the count can be far beyond the packet.
    void Skip(uint64_t count)
    {
        if (count > m_iBits - m_iPos)
        {
            m_bFailed = true;
            m_iPos = m_iBits;
            return;
        }
        m_iPos += count;
    }

    bool Failed() const { return m_bFailed; }

private:
    const uint8_t* m_pData;
    uint64_t m_iBits;
    uint64_t m_iPos = 0;
    bool m_bFailed = false;
};

// Bits needed to hold the value: 0 for 0, 1 for 1, 2 for 2 and 3, ...
uint32_t ILog(uint32_t value)
{
    uint32_t bits = 0;
    for (; value; value >>= 1) ++bits;
    return bits;
}

// The largest r with r^dimensions <= entries: the number of values per dimension of a lattice
// book. dimensions > 0, entries < 2^24.
uint64_t LatticeValues(uint32_t entries, uint32_t dimensions)
{
    auto fits = [&](uint64_t r)
    {
        uint64_t power = 1;
        for (uint32_t i = 0; i < dimensions; ++i)
        {
            power *= r;
            if (power > entries) return false;
        }
        return true;
    };
    uint64_t low = 0, high = uint64_t{entries} + 1; // fits(low), !fits(high)
    if (entries == 0 || dimensions == 1) return entries;
    while (high - low > 1)
    {
        const uint64_t middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

struct Book
{
    uint32_t dimensions = 0;
    bool hasValues = false;
};

// The failures say where in a few words; the first one found is kept.
class SetupReader
{
public:
    SetupReader(const uint8_t* packet, size_t bytes, uint32_t channels, cString& reason)
        : m_Bits(packet, bytes), m_iChannels(channels), m_Reason(reason)
    {
    }

    bool Read()
    {
        for (char c : {'\x05', 'v', 'o', 'r', 'b', 'i', 's'})
            if (m_Bits.Read(8) != static_cast<uint8_t>(c)) return Fail("not a setup header");
        return ReadBooks() && ReadTimes() && ReadFloors() && ReadResidues() && ReadMappings() && ReadModes() &&
               Framing();
    }

private:
    // A field read past the end of the packet is the fault, whatever it made the reader think.
    bool Fail(const char* what)
    {
        if (m_Reason.IsEmpty()) m_Reason = m_Bits.Failed() ? "setup header cut short" : what;
        return false;
    }
    bool Whole() { return !m_Bits.Failed() || Fail(""); }

    bool ReadBooks()
    {
        const uint32_t count = m_Bits.Read(8) + 1;
        m_Books.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            if (!ReadBook(i)) return false;
        return true;
    }

    bool ReadBook(uint32_t index)
    {
        if (m_Bits.Read(24) != 0x564342) return Fail("code book without its sync pattern");
        Book& book = m_Books[index];
        book.dimensions = m_Bits.Read(16);
        const uint32_t entries = m_Bits.Read(24);

        // Each used entry takes 2^(32 - length) of the 2^32 codes of 32 bits; the lengths make a
        // whole prefix code when the entries take them all.
        uint64_t taken = 0;
        uint32_t used = 0, firstLength = 0;
        auto use = [&](uint32_t length, uint32_t times)
        {
            if (times == 0) return;
            if (used == 0) firstLength = length;
            used += times;
            taken += uint64_t{times} << (32 - length);
        };
        if (m_Bits.Read(1)) // ordered: runs of entries of rising length
        {
            uint32_t length = m_Bits.Read(5) + 1;
            for (uint32_t entry = 0; entry < entries && !m_Bits.Failed(); ++length)
            {
                const uint32_t run = m_Bits.Read(ILog(entries - entry));
                if (run > entries - entry || (run > 0 && length > 32)) return Fail("code book with too many lengths");
                use(length, run);
                entry += run;
            }
        }
        else
        {
            const bool sparse = m_Bits.Read(1) != 0;
            for (uint32_t entry = 0; entry < entries && !m_Bits.Failed(); ++entry)
                if (!sparse || m_Bits.Read(1)) use(m_Bits.Read(5) + 1, 1);
        }
        if (!Whole()) return false;
        // What the decoder builds: no codes at all, one code of one bit, or a whole prefix code.
        // Anything else fails to build, and the books from it onwards are then left empty.
        const bool whole = used == 0 || (used == 1 ? firstLength == 1 : taken == uint64_t{1} << 32);
        if (!whole)
        {
            cString what;
            what.Format("code book %u has codeword lengths that do not make a prefix code", index);
            return Fail(what.GetStr());
        }

        const uint32_t lookup = m_Bits.Read(4);
        if (lookup == 0) return Whole();
        if (lookup > 2) return Fail("code book with an unknown value table");
        m_Bits.Read(32); // minimum
        m_Bits.Read(32); // delta
        const uint32_t valueBits = m_Bits.Read(4) + 1;
        m_Bits.Read(1); // sequence
        if (book.dimensions == 0)
        {
            cString what;
            what.Format("code book %u has values but no dimension", index);
            return Fail(what.GetStr());
        }
        const uint64_t values =
            lookup == 1 ? LatticeValues(entries, book.dimensions) : uint64_t{entries} * book.dimensions;
        m_Bits.Skip(values * valueBits);
        book.hasValues = true;
        return Whole();
    }

    bool BookIndex(uint32_t index) { return index < m_Books.size() ? true : Fail("reference to a missing code book"); }

    // A book whose entries are read as vectors: it needs a dimension, and values to read.
    bool VectorBook(uint32_t index, const char* use)
    {
        if (!BookIndex(index)) return false;
        const Book& book = m_Books[index];
        if (book.dimensions > 0 && (book.hasValues || use == nullptr)) return true;
        cString what;
        what.Format("code book %u is used as %s without %s", index, use ? use : "a residue class book",
                    book.dimensions == 0 ? "a dimension" : "values");
        return Fail(what.GetStr());
    }

    bool ReadTimes()
    {
        const uint32_t count = m_Bits.Read(6) + 1;
        for (uint32_t i = 0; i < count; ++i)
            if (m_Bits.Read(16) != 0) return Fail("unknown time transform");
        return Whole();
    }

    bool ReadFloors()
    {
        m_iFloors = m_Bits.Read(6) + 1;
        for (uint32_t i = 0; i < m_iFloors; ++i)
        {
            const uint32_t type = m_Bits.Read(16);
            if (type == 0)
            {
                m_Bits.Read(8);  // order
                m_Bits.Read(16); // rate
                m_Bits.Read(16); // bark map size
                m_Bits.Read(6);  // amplitude bits
                m_Bits.Read(8);  // amplitude offset
                const uint32_t books = m_Bits.Read(4) + 1;
                for (uint32_t b = 0; b < books; ++b)
                    if (!VectorBook(m_Bits.Read(8), "a floor book")) return false;
            }
            else if (type == 1)
            {
                const uint32_t partitions = m_Bits.Read(5);
                uint32_t partitionClass[31] = {};
                uint32_t classes = 0;
                for (uint32_t p = 0; p < partitions; ++p)
                {
                    partitionClass[p] = m_Bits.Read(4);
                    if (partitionClass[p] + 1 > classes) classes = partitionClass[p] + 1;
                }
                uint32_t classDimensions[16] = {};
                for (uint32_t c = 0; c < classes; ++c)
                {
                    classDimensions[c] = m_Bits.Read(3) + 1;
                    const uint32_t subclasses = m_Bits.Read(2);
                    if (subclasses && !BookIndex(m_Bits.Read(8))) return false;
                    for (uint32_t s = 0; s < (1u << subclasses); ++s)
                    {
                        const uint32_t book = m_Bits.Read(8);
                        if (book != 0 && !BookIndex(book - 1)) return false;
                    }
                }
                m_Bits.Read(2); // multiplier
                const uint32_t rangeBits = m_Bits.Read(4);
                for (uint32_t p = 0; p < partitions; ++p)
                    m_Bits.Skip(uint64_t{classDimensions[partitionClass[p]]} * rangeBits);
            }
            else
            {
                return Fail("unknown floor type");
            }
            if (!Whole()) return false;
        }
        return true;
    }

    bool ReadResidues()
    {
        m_iResidues = m_Bits.Read(6) + 1;
        for (uint32_t i = 0; i < m_iResidues; ++i)
        {
            if (m_Bits.Read(16) > 2) return Fail("unknown residue type");
            m_Bits.Read(24); // begin
            m_Bits.Read(24); // end
            m_Bits.Read(24); // partition size - 1
            const uint32_t classifications = m_Bits.Read(6) + 1;
            // The class book's entries are read as vectors of partition classes.
            if (!VectorBook(m_Bits.Read(8), nullptr)) return false;
            uint32_t cascade[64] = {};
            for (uint32_t c = 0; c < classifications; ++c)
            {
                const uint32_t low = m_Bits.Read(3);
                const uint32_t high = m_Bits.Read(1) ? m_Bits.Read(5) : 0;
                cascade[c] = high * 8 + low;
            }
            for (uint32_t c = 0; c < classifications; ++c)
                for (uint32_t stage = 0; stage < 8; ++stage)
                    if ((cascade[c] >> stage) & 1)
                        if (!VectorBook(m_Bits.Read(8), "a residue book")) return false;
            if (!Whole()) return false;
        }
        return true;
    }

    bool ReadMappings()
    {
        m_iMappings = m_Bits.Read(6) + 1;
        for (uint32_t i = 0; i < m_iMappings; ++i)
        {
            if (m_Bits.Read(16) != 0) return Fail("unknown mapping type");
            const uint32_t submaps = m_Bits.Read(1) ? m_Bits.Read(4) + 1 : 1;
            if (m_Bits.Read(1))
            {
                const uint32_t steps = m_Bits.Read(8) + 1;
                const uint32_t bits = ILog(m_iChannels - 1);
                for (uint32_t s = 0; s < steps; ++s)
                {
                    const uint32_t magnitude = m_Bits.Read(bits);
                    const uint32_t angle = m_Bits.Read(bits);
                    if (magnitude == angle || magnitude >= m_iChannels || angle >= m_iChannels)
                        return Fail("mapping couples channels that do not exist");
                }
            }
            if (m_Bits.Read(2) != 0) return Fail("mapping with reserved bits set");
            if (submaps > 1)
                for (uint32_t c = 0; c < m_iChannels; ++c)
                    if (m_Bits.Read(4) >= submaps) return Fail("channel mapped to a missing submap");
            for (uint32_t s = 0; s < submaps; ++s)
            {
                m_Bits.Read(8); // unused time configuration
                if (m_Bits.Read(8) >= m_iFloors) return Fail("mapping to a missing floor");
                if (m_Bits.Read(8) >= m_iResidues) return Fail("mapping to a missing residue");
            }
            if (!Whole()) return false;
        }
        return true;
    }

    bool ReadModes()
    {
        const uint32_t count = m_Bits.Read(6) + 1;
        for (uint32_t i = 0; i < count; ++i)
        {
            m_Bits.Read(1); // block flag
            if (m_Bits.Read(16) != 0 || m_Bits.Read(16) != 0) return Fail("unknown window or transform");
            if (m_Bits.Read(8) >= m_iMappings) return Fail("mode with a missing mapping");
        }
        return Whole();
    }

    bool Framing() { return m_Bits.Read(1) == 1 || Fail("setup header without its framing bit"); }

    BitReader m_Bits;
    uint32_t m_iChannels;
    cString& m_Reason;
    std::vector<Book> m_Books;
    uint32_t m_iFloors = 0, m_iResidues = 0, m_iMappings = 0;
};

} // namespace

bool CheckVorbisSetup(const uint8_t* packet, size_t bytes, uint32_t channels, cString& reason)
{
    reason.Clear();
    if (channels == 0) return (reason = "stream without channels"), false;
    return SetupReader(packet, bytes, channels, reason).Read();
}

} // namespace Orv
