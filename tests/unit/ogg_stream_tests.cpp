// The OGG stream under music and sounds: setup headers the vorbis library cannot build a decoder
// from are refused before anything is decoded. The damaged headers are real ones with a few bits
// changed, so everything around the fault is what an encoder writes.
#include "audio_fixture.h"
#include "common/source/audio/music.h"
#include "common/source/audio/vorbis_setup.h"

using namespace Orv;

namespace
{

// A mono 8 kHz sound of the corpus. Bit positions below count from the start of its setup header
// packet; its code books 3 and 4 feed the floor, book 5 is the residue's class book, books 6 to
// 18 its cascade.
const char* const kCorpusSound = "phone-outgoing-calling.ogg";
constexpr size_t kBook3Lengths = 1692; // a bit of one of book 3's codeword lengths
constexpr size_t kBook4Dimensions = 1808;
constexpr size_t kBook5Entries = 2153; // then the ordered and sparse flags and the lengths
constexpr size_t kBook5Lengths = 2179; // five bits a length, less one
constexpr size_t kBook6Dimensions = 2707;
constexpr size_t kClassBook = 19553;    // the residue's class book number
constexpr size_t kFirstCascade = 19601; // its first cascade book number

std::string CorpusOgg(const std::filesystem::path& name)
{
    return AudioTest::ReadBytes(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "ogg" / name);
}
std::string CorpusSound() { return CorpusOgg(kCorpusSound); }

struct Edit
{
    size_t bit;
    uint32_t count, value;
};

// Each edit changes the header of the corpus sound; the first value is checked, so a position
// that drifted from the field it names fails here rather than testing something else.
std::string Edited(std::initializer_list<Edit> edits, uint32_t expectFirst = ~0u)
{
    std::string file = CorpusSound();
    const Edit& first = *edits.begin();
    if (expectFirst != ~0u)
    {
        EXPECT_EQ(Testing::GetSetupHeaderBits(file, first.bit, first.count), expectFirst);
    }
    for (const Edit& e : edits) EXPECT_TRUE(Testing::SetSetupHeaderBits(file, e.bit, e.count, e.value));
    return file;
}

// Book 5 as a sparse book with one entry of the given length, in the bits its lengths took, so
// nothing after it moves: 495 entry flags and one five-bit length fill the 100 lengths' 500 bits.
std::string SingleEntryClassBook(uint32_t length)
{
    std::string file = CorpusSound();
    EXPECT_EQ(Testing::GetSetupHeaderBits(file, kBook5Entries, 24), 100u);
    Testing::SetSetupHeaderBits(file, kBook5Entries, 24, 495);
    Testing::SetSetupHeaderBits(file, kBook5Entries + 24, 2, 2); // not ordered, sparse
    Testing::SetSetupHeaderBits(file, kBook5Lengths, 6, 1 | (length - 1) << 1);
    for (size_t bit = kBook5Lengths + 6; bit < kBook5Lengths + 500; bit += 32)
        Testing::SetSetupHeaderBits(file, bit, uint32_t(std::min<size_t>(32, kBook5Lengths + 500 - bit)), 0);
    return file;
}

class OggStream : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        Headless::SetProcessorCount(1);
        Start();
    }
};

} // namespace

// Before this check, each of these files ended the process with a division by zero inside the
// library as soon as anything was decoded: the book whose lengths are wrong fails to build, and
// the library decodes on with it and every later book left empty, the residue's class book among
// them. Sounds decode at load, music as it plays; both now refuse the file with the reason.
TEST_F(OggStream, CodeBooksTheLibraryCannotBuildAreRefused)
{
    const struct
    {
        const char* name;
        std::string file;
        int book;
    } cases[] = {
        {"a length cut short, so the code is over-full", Edited({{kBook3Lengths, 1, 0}}, 1), 3},
        {"the class book's first length from 4 to 8 bits, leaving codes unused", Edited({{kBook5Lengths + 2, 1, 1}}, 0),
         5},
        {"the class book with a single entry of 4 bits", SingleEntryClassBook(4), 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteMedia("bad.ogg", c.file);
        const std::string message = "Failed to read OGG file: bad.ogg - code book " + std::to_string(c.book) +
                                    " has codeword lengths that do not make a prefix code";
        EXPECT_EQ(Engine::LoadSoundOGG("bad.ogg"), 0u);
        EXPECT_EQ(LastError(), message);
        const uint32_t music = Engine::LoadMusicOGG("bad.ogg");
        EXPECT_EQ(music, 0u);
        EXPECT_EQ(LastError(), message);
        EXPECT_EQ(GetMusicState().list, nullptr);
        // Playing it is what ended the process; with nothing loaded there is nothing to play.
        Engine::PlayMusicOGG(music);
        MixAndSync(kRate / 2);
    }

    // What the library does build still loads: no codes at all in a book, or one code of one bit.
    WriteMedia("one-bit.ogg", SingleEntryClassBook(1));
    const uint32_t sound = Engine::LoadSoundOGG("one-bit.ogg");
    EXPECT_NE(sound, 0u) << LastError();
    Engine::DeleteSound(sound);
}

// The same sound hidden in the second link of a chained file: every link's header is checked, not
// only the first one's.
TEST_F(OggStream, ADamagedHeaderInALaterLinkIsRefused)
{
    const std::string first = SineOgg(1, 8000, 1.0f);
    const std::string damaged = Edited({{kBook3Lengths, 1, 0}});
    WriteMedia("chain.ogg", first + CorpusSound());
    const uint32_t id = Engine::LoadMusicOGG("chain.ogg");
    ASSERT_NE(id, 0u) << LastError();
    EXPECT_NEAR(Engine::GetMusicDurationOGG(id), 1.0f + 1.188f, 0.01f);
    Engine::DeleteMusicOGG(id);

    WriteMedia("chain.ogg", first + damaged);
    const uint32_t music = Engine::LoadMusicOGG("chain.ogg");
    EXPECT_EQ(music, 0u);
    EXPECT_EQ(LastError(), "Failed to read OGG file: chain.ogg - code book 3 has codeword lengths that do not make a "
                           "prefix code");
    EXPECT_EQ(Engine::LoadSoundOGG("chain.ogg"), 0u);
    Engine::PlayMusicOGG(music);
    MixAndSync(3 * kRate);
}

// The reader itself, on whole headers of every shape the encoder and the corpus give, and on
// headers damaged in each part it checks (some of which the library refuses on its own as well).
TEST(VorbisSetup, WholeHeadersPassAndEachDamageIsNamed)
{
    std::vector<std::pair<std::string, std::string>> whole;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "ogg"))
        whole.emplace_back(entry.path().filename().string(), CorpusOgg(entry.path().filename()));
    for (int channels : {1, 2})
        for (float quality : {-0.1f, 0.3f, 1.0f})
            whole.emplace_back("encoded " + std::to_string(channels) + " channels at " + std::to_string(quality),
                               Testing::EncodeOgg(
                                   channels, 44100, 4410,
                                   [](int f, int c) { return 0.3f * std::sin(0.05f * float(f * (c + 1))); }, quality));
    for (const auto& [name, file] : whole)
    {
        SCOPED_TRACE(name);
        const std::string packet = Testing::SetupHeaderPacket(file);
        ASSERT_FALSE(packet.empty());
        cString reason;
        EXPECT_TRUE(CheckVorbisSetup(reinterpret_cast<const uint8_t*>(packet.data()), packet.size(),
                                     uint32_t(static_cast<uint8_t>(file[file.find("\x01vorbis") + 11])), reason))
            << reason.GetStr();
    }

    auto cascadeTo = [](uint32_t book)
    {
        std::string file = CorpusSound();
        for (size_t i = 0; i < 13; ++i) Testing::SetSetupHeaderBits(file, kFirstCascade + 8 * i, 8, book);
        return file;
    };
    const struct
    {
        const char* name;
        std::string packet;
        const char* reason;
    } damaged[] = {
        {"over-full lengths", Testing::SetupHeaderPacket(Edited({{kBook3Lengths, 1, 0}})),
         "code book 3 has codeword lengths that do not make a prefix code"},
        {"cut in half", Testing::SetupHeaderPacket(CorpusSound()).substr(0, 1200), "setup header cut short"},
        {"a lattice book without dimension", Testing::SetupHeaderPacket(Edited({{kBook6Dimensions, 16, 0}}, 4)),
         "code book 6 has values but no dimension"},
        {"a class book without dimension",
         Testing::SetupHeaderPacket(Edited({{kBook4Dimensions, 16, 0}, {kClassBook, 8, 4}}, 1)),
         "code book 4 is used as a residue class book without a dimension"},
        {"cascade books without values", Testing::SetupHeaderPacket(cascadeTo(5)),
         "code book 5 is used as a residue book without values"},
        {"a cascade book that does not exist", Testing::SetupHeaderPacket(cascadeTo(200)),
         "reference to a missing code book"},
    };
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.name);
        cString reason;
        EXPECT_FALSE(CheckVorbisSetup(reinterpret_cast<const uint8_t*>(d.packet.data()), d.packet.size(), 1, reason));
        EXPECT_STREQ(reason.GetStr(), d.reason);
    }
}
