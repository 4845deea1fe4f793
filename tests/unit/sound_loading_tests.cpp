// Loading sounds: the WAV chunk walk and its messages, formats the device refuses, sizes that lie,
// the free-id walk, SaveSound, OGG sounds, and every corpus file.
#include "audio_fixture.h"
#include "common/source/audio/sound.h"

#include <algorithm>
#include <map>

using namespace Orv;

namespace
{

constexpr int16_t kQuarter = 8192;

class SoundLoading : public AudioTest
{
protected:
    // Loads under id 1 and answers the error it reported, "" when it loaded.
    std::string LoadError(const std::string& bytes)
    {
        // Deleting id 1 first lets every call reuse the same id without an "ID 1 already taken"
        // error from the previous case.
        WriteMedia("t.wav", bytes);
        Engine::DeleteSound(1);
        // The flag is read and discarded here, so the read after LoadSound reports only this load.
        Engine::GetErrorOccurred();
        Engine::LoadSound(1, "t.wav");
        // Every failing load sets the flag, so "" here means the file loaded, and a message means
        // it was refused.
        return Engine::GetErrorOccurred() ? LastError() : "";
    }

    // The first output frame of the sound under id 1 played alone.
    float FirstSample()
    {
        // Mix returns interleaved stereo, so element 0 is the left channel of the first output
        // frame.
        uint32_t instance = Engine::PlaySound(1);
        float value = Mix(1)[0];
        // Stopping the instance keeps it out of the mix of the next case, which loads again under
        // id 1.
        Engine::StopSoundInstance(instance);
        return value;
    }
};

} // namespace

TEST_F(SoundLoading, ChunkWalk)
{
    Start();
    // Mono 16-bit PCM at the device rate, so the first output frame should carry the sample
    // unchanged.
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, kRate, 16));
    // One hundred frames of kQuarter, which is 8192 / 32768, a quarter of full scale; FirstSample
    // expects 0.25 for every file that loads.
    const std::string data = Chunk("data", ConstantPcm16(100, {kQuarter}));
    // Every refusal of LoadSound begins with this text, followed by " - " and the reason.
    const std::string prefix = "Could not add sound file t.wav";
    // Each case is a file image and the exact error it must give, "" meaning it must load and play
    // its first frame at 0.25.
    const struct
    {
        const char* name;
        std::string file;
        std::string error;
    } cases[] = {
        {"plain", Riff(fmt + data), ""},
        // Odd-sized tag lists, with the pad byte every RIFF writer adds, before "fmt " and "data".
        {"odd LIST before fmt", Riff(Chunk("LIST", "INFOISFT\x03\0\0\0ab\0") + fmt + data), ""},
        {"odd LIST before data", Riff(fmt + Chunk("LIST", std::string(13, 'x')) + data), ""},
        {"data before fmt is stepped over", Riff(Chunk("data", "zz") + fmt + data), ""},
        {"fmt of 18 bytes", Riff(Chunk("fmt ", FmtBody(1, 1, kRate, 16) + "\0\0") + data), ""},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), prefix + " - Not a RIFF file"},
        {"short", "RI", prefix + " - Not a RIFF file"},
        {"not WAVE", Riff(fmt + data).replace(8, 4, "AVI "), prefix + " - Not a WAVE file"},
        {"no fmt", Riff(data), prefix + " - Unrecognised sub chunk data format, expected 'fmt '"},
        {"fmt of 14 bytes", Riff(Chunk("fmt ", FmtBody(1, 1, kRate, 16).substr(0, 14)) + data),
         prefix + " - sub chunk size too small"},
        {"no data", Riff(fmt + Chunk("LIST", "abcd")), prefix + " - Could not find 'data' header"},
        {"empty data", Riff(fmt + Chunk("data", "")), prefix + " - No sample data"},
    };
    // The successful cases also prove that the loader found the right "data" chunk: a wrong one
    // would not start at 0.25.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(c.file), c.error);
        if (c.error.empty())
        {
            // "data before fmt is stepped over" reaches this check only if the two-byte early
            // "data" chunk was skipped and not played.
            EXPECT_NEAR(FirstSample(), 0.25f, 1e-5f);
        }
    }
    // A single byte is too short to hold the "RIFF" tag, so it gets the same message as a wrong
    // tag.
    EXPECT_EQ(LoadError("x"), "Could not add sound file t.wav - Not a RIFF file");
    // Id 2 is used so that the missing file is not confused with the sound left under id 1.
    Engine::LoadSound(2, "missing.wav");
    EXPECT_EQ(LastError(), "Could not add sound file missing.wav - Could not load file");
}

TEST_F(SoundLoading, FormatsTheDeviceCannotPlayAreRefused)
{
    Start();
    // 64 zero bytes divide into whole frames for every channel count and sample width in the table
    // that loads.
    const std::string data = Chunk("data", std::string(64, '\0'));
    // Tags 1 and 3 pair with the widths the table accepts: 8, 16, 24 and 32 bits of PCM, and 32
    // bits of float. Zero channels, zero rate, 7 channels, 12 or 64 bits, and any other tag are
    // refused.
    const struct
    {
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t bits;
        bool loads;
    } cases[] = {
        {1, 1, 44100, 8, true},   {1, 2, 22050, 16, true},  {1, 1, 48000, 24, true},  {1, 2, 8000, 32, true},
        {3, 1, 44100, 32, true},  {1, 0, 44100, 16, false}, {1, 1, 0, 16, false},     {1, 7, 44100, 16, false},
        {1, 1, 44100, 12, false}, {3, 1, 44100, 64, false}, {1, 1, 44100, 64, false}, {7, 1, 8000, 8, false},
        {2, 1, 44100, 4, false},
    };
    for (const auto& c : cases)
    {
        // The trace names the case, because the table has no name field.
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.channels << " " << c.rate << " " << c.bits);
        std::string error = LoadError(Riff(Chunk("fmt ", FmtBody(c.tag, c.channels, c.rate, c.bits)) + data));
        if (c.loads)
        {
            EXPECT_EQ(error, "");
            continue;
        }
        // rfind with position 0 is true only for a match at the start, so this checks the prefix
        // and leaves the text after "Unsupported sample format" free.
        EXPECT_EQ(error.rfind("Could not add sound file t.wav - Unsupported sample format", 0), 0u) << error;
    }
}

// Every claimed size is larger than the 600 whole-frame bytes present, and the sound must keep
// exactly those 600 bytes.
TEST_F(SoundLoading, DataSizesThatOverstateTheFileReadWhatIsThere)
{
    Start();
    // Mono 16-bit: 2 bytes per frame, so 300 frames make 600 bytes.
    const std::string fmt = Chunk("fmt ", FmtBody(1, 1, kRate, 16));
    // A size of all ones is what a writer that streamed the file leaves behind: no warning for it.
    const struct
    {
        // Held as int64_t so that 0xFFFFFFFF fits without a sign, and then narrowed to the 32-bit
        // field on the way in.
        int64_t claimed;
        const char* warning;
    } cases[] = {
        {100000, "Sound file t.wav is cut short, its 'data' chunk claims 100000 bytes but 600 could be read"},
        {601, nullptr},
        {0xFFFFFFFF, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.claimed);
        // The chunk tag is written bare so that the size field after it can be any value.
        std::string file = Riff(fmt + "data");
        // Put32 appends the claimed size as the "data" chunk's length field.
        Put32(file, static_cast<uint32_t>(c.claimed));
        // 300 frames make 600 bytes, and one extra byte makes 601.
        file += ConstantPcm16(300, {kQuarter}) + "\x01"; // and half a frame
        // Earlier output is drained so that the lines taken after the load belong to it alone.
        TakeReportedLines();
        EXPECT_EQ(LoadError(file), "");
        std::vector<std::string> lines = TakeReportedLines();
        if (c.warning)
            EXPECT_EQ(lines, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(lines.empty()) << lines[0];
        // Whatever was claimed, the stored data stops at the last whole frame.
        EXPECT_EQ(GetSoundState().sounds[1]->data.size(), 600u);
        uint32_t instance = Engine::PlaySound(1);
        // The mix stops once the instance ends, and all 300 frames must be heard.
        EXPECT_EQ(AudibleFrames(MixAndSync(2000, [&] { return !Engine::GetSoundInstancePlaying(instance); })), 300u);
    }
}

// A file handed to the wrong loader, or in a format no loader reads, is refused with the loader's
// own message; a warning just before it says what the file holds and what would load it, so the
// error stays the last message.
TEST_F(SoundLoading, RefusedFilesSayWhatTheyHold)
{
    Start();
    // An Ogg page whose first packet is an Opus header (the checksum is not looked at).
    std::string opus = "OggS";
    // This is a hand-built page, just long enough for the sniffing to see "OggS" and then
    // "OpusHead".
    opus += std::string("\0\x02", 2) + std::string(20, '\0') + '\x01' + '\x13' + "OpusHead" + std::string(11, '\x01');
    // One second of mono Vorbis, used whole and, below, cut to 200 bytes.
    const std::string vorbis = SineOgg(1, 22050, 1.0f);
    // Used as a value in the warning columns, it means the loader must succeed rather than warn.
    const std::string wavLoads = "loads";
    const struct
    {
        const char* name;
        std::string bytes;
        // One column per loader in the order of the loaders table below: LoadSound, LoadSoundOGG,
        // LoadMusicOGG.
        std::string wav, oggSound, music; // the warning before the error; "" none; "loads"
    } cases[] = {
        {"tone.ogg", vorbis, "tone.ogg is OGG Vorbis, not WAV: load it with LoadSoundOGG", wavLoads, wavLoads},
        {"tone.wav", ConstantWav(100, {kQuarter}), wavLoads, "tone.wav is WAV, not OGG Vorbis: load it with LoadSound",
         "tone.wav is WAV, not OGG Vorbis: music streams from OGG Vorbis only, LoadSound loads it as a sound"},
        {"tone.flac", "fLaC\0\0\0\x22" + std::string(34, '\0'),
         "tone.flac is FLAC, which the engine does not decode: convert it to WAV, or to OGG Vorbis for LoadSoundOGG",
         "tone.flac is FLAC, which the engine does not decode: convert it to OGG Vorbis, or to WAV for LoadSound",
         "tone.flac is FLAC, which the engine does not decode: convert it to OGG Vorbis"},
        {"tone.mp3", "ID3\x04" + std::string(40, '\0'),
         "tone.mp3 is MP3, which the engine does not decode: convert it to WAV, or to OGG Vorbis for LoadSoundOGG",
         "tone.mp3 is MP3, which the engine does not decode: convert it to OGG Vorbis, or to WAV for LoadSound",
         "tone.mp3 is MP3, which the engine does not decode: convert it to OGG Vorbis"},
        {"frame.mp3", "\xFF\xFB\x90\x64" + std::string(40, '\0'),
         "frame.mp3 is MP3, which the engine does not decode: convert it to WAV, or to OGG Vorbis for LoadSoundOGG",
         "frame.mp3 is MP3, which the engine does not decode: convert it to OGG Vorbis, or to WAV for LoadSound",
         "frame.mp3 is MP3, which the engine does not decode: convert it to OGG Vorbis"},
        // AAC's frame sync looks like MP3's but for the layer bits: not named as MP3.
        {"tone.aac", "\xFF\xF1\x50\x80" + std::string(40, '\0'), "",
         "tone.aac is not an Ogg file, it does not start with \"OggS\"",
         "tone.aac is not an Ogg file, it does not start with \"OggS\""},
        {"voice.ogg", opus,
         "voice.ogg is Opus in an Ogg file, which the engine does not decode: convert it to WAV, or to OGG Vorbis "
         "for LoadSoundOGG",
         "voice.ogg is Opus in an Ogg file, which the engine does not decode: convert it to OGG Vorbis, or to WAV "
         "for LoadSound",
         "voice.ogg is Opus in an Ogg file, which the engine does not decode: convert it to OGG Vorbis"},
        {"cut.ogg", vorbis.substr(0, 200), "cut.ogg is OGG Vorbis, not WAV: load it with LoadSoundOGG",
         "cut.ogg starts as OGG Vorbis, but its headers are damaged or cut short",
         "cut.ogg starts as OGG Vorbis, but its headers are damaged or cut short"},
        {"empty.wav", "", "empty.wav is empty", "empty.wav is empty", "empty.wav is empty"},
        {"notes.txt", "hello, not audio", "", "notes.txt is not an Ogg file, it does not start with \"OggS\"",
         "notes.txt is not an Ogg file, it does not start with \"OggS\""},
    };
    // Each file is written once and then offered to all three loaders.
    for (const auto& c : cases)
    {
        WriteMedia(c.name, c.bytes);
        // The load lambdas use the overloads without an id, so each success takes a free id from
        // the walk, and no call can fail for a taken id.
        const struct
        {
            const char* loader;
            // A reference into the case's strings, so the comparison with wavLoads below is a
            // comparison of contents.
            const std::string& warning;
            std::function<uint32_t()> load;
            std::string error;
        } loaders[] = {
            {"LoadSound", c.wav, [&] { return Engine::LoadSound(c.name); },
             std::string("Could not add sound file ") + c.name + " - Not a RIFF file"},
            {"LoadSoundOGG", c.oggSound, [&] { return Engine::LoadSoundOGG(c.name); },
             std::string("Failed to read OGG file: ") + c.name},
            {"LoadMusicOGG", c.music, [&] { return Engine::LoadMusicOGG(c.name); },
             std::string("Failed to read OGG file: ") + c.name},
        };
        for (const auto& l : loaders)
        {
            SCOPED_TRACE(std::string(l.loader) + " " + c.name);
            // Drains earlier output, so lines holds only what this one load reported.
            TakeReportedLines();
            uint32_t id = l.load();
            std::vector<std::string> lines = TakeReportedLines();
            if (l.warning == wavLoads)
            {
                // On success nothing else is checked; LastError is printed only to explain an
                // unexpected failure.
                EXPECT_NE(id, 0u) << LastError();
                continue;
            }
            EXPECT_EQ(id, 0u);
            std::vector<std::string> expected{l.error};
            // The warning goes in front, so this also checks that the error comes last, as the
            // comment on the test requires.
            if (!l.warning.empty()) expected.insert(expected.begin(), l.warning);
            EXPECT_EQ(lines, expected);
            // LastError must be the error and not the warning, although the warning was reported
            // in the same load.
            EXPECT_EQ(LastError(), l.error);
        }
    }

    // Whole headers and nothing after them.
    WriteMedia("silent.ogg", Orv::Testing::EncodeOgg(1, 22050, 0, [](int, int) { return 0.0f; }));
    // EncodeOgg with no frames gives valid headers and no audio; the loader warns and then refuses
    // it, rather than making an empty sound.
    TakeReportedLines();
    EXPECT_EQ(Engine::LoadSoundOGG("silent.ogg"), 0u);
    EXPECT_EQ(TakeReportedLines(),
              (std::vector<std::string>{"silent.ogg decodes to no audio", "Failed to read OGG file: silent.ogg"}));
}

// The free-id walk starts after the last id it handed out; it does not start from the lowest free
// slot.
TEST_F(SoundLoading, IdsAndTheFreeIdWalk)
{
    Start();
    WriteMedia("q.wav", ConstantWav(10, {kQuarter}));
    EXPECT_EQ(Engine::LoadSound("q.wav"), 1u);
    EXPECT_EQ(Engine::LoadSound("q.wav"), 2u);
    Engine::DeleteSound(1);
    // Id 1 is free again, but the walk is at 2, so it hands out 3.
    EXPECT_EQ(Engine::LoadSound("q.wav"), 3u) << "the walk goes on from the last id handed out";

    Engine::LoadSound(0, "q.wav");
    // 0 and 300 both lie outside the table of 299 slots.
    EXPECT_EQ(LastError(), "Could not add sound file q.wav - ID must be between 1 and 299");
    Engine::LoadSound(300, "q.wav");
    EXPECT_EQ(LastError(), "Could not add sound file q.wav - ID must be between 1 and 299");
    // The message shows the backslash turned into a forward slash.
    Engine::LoadSound(3, "dir\\q.wav");
    EXPECT_EQ(LastError(), "Could not add sound file dir/q.wav - ID 3 already taken");
    // WAV and OGG sounds share one table, so the WAV under id 3 blocks the OGG loader too.
    Engine::LoadSoundOGG(3, "q.ogg");
    EXPECT_EQ(LastError(), "Could not add OGG sound file q.ogg - ID 3 already taken");

    // A failed load still moves the last id on.
    EXPECT_EQ(Engine::LoadSound("missing.wav"), 0u);
    // The walk continues from 4, so the next id is 5.
    EXPECT_EQ(Engine::LoadSound("q.wav"), 5u);

    // Ids 6 to 299 are filled by explicit id, which leaves only 1 and 4 free.
    for (uint32_t id = 6; id < 300; ++id) Engine::LoadSound(id, "q.wav");
    // Slots 6 to 299 are taken, so the walk wraps past 299 and finds slot 1, freed earlier.
    EXPECT_EQ(Engine::LoadSound("q.wav"), 1u) << "wraps from 299 to 1";
    // The next free slot after 1 is 4, left empty by the failed load.
    EXPECT_EQ(Engine::LoadSound("q.wav"), 4u);
    // With every slot full, the walk returns 0 and reports an error; it does not loop.
    EXPECT_EQ(Engine::LoadSound("q.wav"), 0u);
    EXPECT_EQ(LastError(), "Could not add sound file q.wav - No free ID found");
    EXPECT_EQ(Engine::LoadSoundOGG("q.ogg"), 0u);
    EXPECT_EQ(LastError(), "Could not add OGG sound file q.ogg - No free ID found");
}

// Here the walk has never handed out an id, so it has no last id to start from, and it must still
// stop on a full table.
TEST_F(SoundLoading, FullTableWithNoIdHandedOutGivesUp)
{
    Start();
    WriteMedia("q.wav", ConstantWav(10, {kQuarter}));
    for (uint32_t id = 1; id < 300; ++id) Engine::LoadSound(id, "q.wav");
    EXPECT_EQ(Engine::LoadSound("q.wav"), 0u);
    EXPECT_EQ(LastError(), "Could not add sound file q.wav - No free ID found");
}

TEST_F(SoundLoading, SaveSoundWritesACanonicalFile)
{
    Start();
    // Loaded from a file with extra chunks and a longer "fmt ": saved back plain.
    std::string samples = ConstantPcm16(50, {kQuarter, -kQuarter});
    // The file has a JUNK chunk of odd size, an 18-byte "fmt ", and an odd one-byte LIST, so the
    // loader must walk chunks and pad bytes.
    WriteMedia("in.wav", Riff(Chunk("JUNK", "abc") + Chunk("fmt ", FmtBody(1, 2, 22050, 16) + "\0\0") +
                              Chunk("LIST", "x") + Chunk("data", samples)));
    uint32_t id = Engine::LoadSound("in.wav");
    ASSERT_EQ(id, 1u);
    Engine::SaveSound(id, "out.wav");
    // The saved file must be exactly a 16-byte "fmt " and the "data" chunk: the extra chunks and
    // the two extension bytes are dropped, and the samples are kept byte for byte.
    EXPECT_EQ(ReadBytes(Write() / "out.wav"), Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", samples)));
    // The saved file must load again; it takes id 2 because id 1 is still held.
    EXPECT_EQ(Engine::LoadSound("out.wav"), 2u);

    Engine::SaveSound(0, "x.wav");
    EXPECT_EQ(LastError(), "Could not save sound file x.wav - ID must be between 1 and 299");
    Engine::SaveSound(9, "x.wav");
    EXPECT_EQ(LastError(), "Could not save sound file x.wav - ID 9 does not exist");
    // A directory under that name makes opening the file for writing fail.
    std::filesystem::create_directories(Write() / "folder.wav");
    Engine::SaveSound(id, "folder.wav");
    EXPECT_EQ(LastError(), "Could not save sound file folder.wav - Could not open file for writing");
}

TEST_F(SoundLoading, OggSoundsDecodeWhole)
{
    Start();
    // 0.25 s of stereo at 22050 Hz: resampled to 44100 Hz it lasts 11025 output frames.
    WriteMedia("tone.ogg", SineOgg(2, 22050, 0.25f));
    uint32_t id = Engine::LoadSoundOGG("tone.ogg");
    ASSERT_EQ(id, 1u);
    // The record shows what the Vorbis decoder produced: interleaved 16-bit PCM at the source
    // rate.
    const cSound& sound = *GetSoundState().sounds[id];
    EXPECT_EQ(sound.format.channels, 2);
    EXPECT_EQ(sound.format.sampleRate, 22050u);
    // 2 channels × 2 bytes gives 4 bytes per frame; 22050 × 4 gives 88200 bytes per second.
    EXPECT_EQ(sound.format.blockAlign, 4);
    EXPECT_EQ(sound.format.byteRate, 88200u);
    // 0.25 s at 22050 Hz is 5512.5 frames; whole frames only gives 5512 × 4 = 22048 bytes.
    EXPECT_EQ(sound.data.size(), 22050u / 4 * 4);
    uint32_t instance = Engine::PlaySound(id);
    std::vector<float> mix = MixAndSync(30000, [&] { return !Engine::GetSoundInstancePlaying(instance); });
    // Resampling may add or trim a few frames at the edges, hence the tolerance of 50.
    EXPECT_NEAR(float(HeardUntil(mix)), 11025.0f, 50.0f);
    // For a sine, RMS × √2 is its peak, so a window away from both ends should show the 0.5
    // amplitude.
    EXPECT_NEAR(Rms(mix, 2000, 9000) * std::sqrt(2.0f), 0.5f, 0.05f);

    Engine::LoadSoundOGG(2, "missing.ogg");
    // A file that cannot be opened gets "Failed to open", unlike the "Failed to read" given for
    // bad contents.
    EXPECT_EQ(LastError(), "Failed to open OGG file: missing.ogg");
    // WAV bytes under an .ogg name open but do not parse as Ogg.
    WriteMedia("fake.ogg", ConstantWav(100, {1}));
    Engine::LoadSoundOGG(2, "fake.ogg");
    EXPECT_EQ(LastError(), "Failed to read OGG file: fake.ogg");
}

TEST_F(SoundLoading, TruncatedOggIsRefusedOrPlaysWhatIsWhole)
{
    Start();
    std::string ogg = SineOgg(1, 22050, 1.0f);
    // Cut inside the headers: refused. Cut inside the audio: whatever whole pages hold.
    for (size_t keep : {size_t(20), size_t(200), ogg.size() / 2})
    {
        SCOPED_TRACE(keep);
        // Each pass rewrites the file, frees id 1, and clears the error flag, so no pass sees the
        // result of another.
        WriteMedia("cut.ogg", ogg.substr(0, keep));
        Engine::DeleteSound(1);
        Engine::GetErrorOccurred();
        Engine::LoadSoundOGG(1, "cut.ogg");
        // Cuts of 20 and 200 bytes fall inside the headers; half the file is above 1000 bytes and
        // falls inside the audio.
        if (keep < 1000)
        {
            EXPECT_TRUE(Engine::GetErrorOccurred());
            EXPECT_EQ(LastError(), "Failed to read OGG file: cut.ogg");
        }
        else if (GetSoundState().sounds[1])
        {
            // A full second of mono 16-bit at 22050 Hz is 44100 bytes, so any partial decode stays
            // below that.
            EXPECT_LT(GetSoundState().sounds[1]->data.size(), 44100u);
        }
    }
}

// Every corpus file: what plays is heard, what does not is refused with the loader's message.
TEST_F(SoundLoading, CorpusWavAndOgg)
{
    Start();
    const std::filesystem::path corpus = BRIGHTLOOM_CORPUS_DIR;
    // 1 plays and is heard, 2 plays but holds only silence (or four samples, one output frame at
    // 192 kHz, whose first is nearly 0), 0 refused.
    const std::map<std::string, int> expected = {
        {"wav/pluck-pcm16.wav", 1},
        {"wav/pluck-pcm8.wav", 1},
        {"wav/pcmwaveformat-8bit-44100Hz-mono.wav", 1},
        {"wav/nonstandard-01.wav", 2},
        {"wav/waveformatextensible-24bit-192kHz-mono.wav", 2},
        {"wav/waveformatex-ieeefloat-44100Hz-mono.wav", 1},
        {"wav/test-8000Hz-le-3ch-5S-24bit.wav", 0},
        {"wav/test-8000Hz-le-1ch-1byte-ulaw.wav", 0},
        {"wav/test-44100Hz-le-1ch-4bytes-early-eof.wav", 1},
        {"wav/crash-e879de4eb4d206c59e21f0e01def16457af80fdc.wav", 0},
        {"ogg/bell.ogg", 1},
        {"ogg/complete.ogg", 1},
        {"ogg/phone-outgoing-calling.ogg", 1},
        {"ogg/service-logout.ogg", 1},
        {"ogg/camera-shutter.ogg", 1},
    };
    // Counting the files visited and comparing the count with the map size catches an expectation
    // whose file is not on disk.
    size_t seen = 0;
    for (const char* folder : {"wav", "ogg"})
        for (const auto& entry : std::filesystem::directory_iterator(corpus / folder))
        {
            std::string name = std::string(folder) + "/" + entry.path().filename().generic_string();
            SCOPED_TRACE(name);
            auto it = expected.find(name);
            // The reverse case: a file on disk with no entry in the map stops the test.
            ASSERT_NE(it, expected.end()) << "a corpus file without an expectation";
            ++seen;
            bool ogg = std::string(folder) == "ogg";
            // The same "raw:" path string is expected again in the refusal message below.
            std::string path = "raw:" + entry.path().generic_string();
            // Clears the flag, so the next load starts fresh.
            Engine::GetErrorOccurred();
            uint32_t id = ogg ? Engine::LoadSoundOGG(path.c_str()) : Engine::LoadSound(path.c_str());
            if (!it->second)
            {
                EXPECT_EQ(id, 0u);
                // Only the prefix is fixed; the reason differs from file to file.
                EXPECT_EQ(LastError().rfind("Could not add sound file " + path + " - ", 0), 0u) << LastError();
                continue;
            }
            ASSERT_NE(id, 0u) << LastError();
            uint32_t instance = Engine::PlaySound(id);
            // Up to 20 seconds of output, cut short once the instance ends.
            std::vector<float> mix = MixAndSync(20 * kRate, [&] { return !Engine::GetSoundInstancePlaying(instance); });
            // The threshold of 1e-5 separates value 1, which must be heard, from value 2, which
            // must not.
            EXPECT_EQ(AudibleFrames(mix, 1e-5f) > 0, it->second == 1);
            // Every sound must have ended within the limit, not merely been cut off by it.
            EXPECT_EQ(Engine::GetSoundInstancePlaying(instance), 0);
            // Deleting the sound frees its slot before the next file loads.
            Engine::DeleteSound(id);
        }
    EXPECT_EQ(seen, expected.size());
}
