// Hand-made hostile files against the loaders a file can reach: each row
// gets a clear result or a logged error, and stays within a bound of time and
// of memory. The memory is the process's own peak, read from the kernel after
// resetting it, so each row is measured alone.
#include "core/CKEMFile.h"
#include "core/CKEMLog.h"
#include "core/CKEMXMLLoader.h"
#include "devices/imageloader/CKEMImageLoader.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMFrame.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerAudiere.h"
#include "engine/CKEMXSceneLoader.h"
#include "engine/FIniFile.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/Brevant.h"
#include "game/FFormHolderBase.h"
#include "game/FProfile.h"
#include "game/FLevelSettings.h"
#include "game/FProfileFolder.h"
#include "game/FStatistics.h"
#include "platform/audiere/Audiere.h"
#include "tests/support/ScratchFolder.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using audiotest::PutLE;

// Every row stays far below what the faults cost (6 to 22 seconds, 0.5 to 3 GB). The seconds are
// the processor time the process used, which other programs on a busy machine do not stretch.
constexpr double kMaxSeconds = 2.0;
// The bound on how far the resident peak may rise above the resident size at a row's start, in kB:
// 128 * 1024 kB is 128 MB.
constexpr long kMaxPeakGrowthKb = 128 * 1024;

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKb(const char* key)
{
    // Linux's per-process status file; its lines read like "VmHWM:    51200 kB", one key per line.
    // If the file cannot be opened or no line starts with the key, the loop never returns and the
    // result is -1.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon is part of the match, so a key only matches a line whose name is exactly that key.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Sets the peak resident memory back to the present one.
bool ResetPeak()
{
    // Writing "5" to clear_refs is the kernel's way to reset VmHWM to the present VmRSS for this
    // process.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Flushing first makes a refused write show up in the stream state checked below, instead of
    // being lost when the stream closes; a false result stops the row.
    clear.flush();
    return bool(clear);
}

std::string Outcome(bool loaded) { return loaded ? "loaded" : "refused"; }

// A file of that size made of zeros, without writing them (as a sparse file).
void MakeHugeFile(const char* name, off_t size)
{
    // The file is created empty and then lengthened, so no data is written; on a file system with
    // sparse files the zeros take no space.
    ScratchFolder::Write(name, "");
    // ASSERT_EQ in a void function returns early, so the caller's load then runs on an empty file
    // rather than a huge one.
    ASSERT_EQ(truncate(name, size), 0);
}

std::string HugeThen(const char* name, const std::function<std::string(const char*)>& load)
{
    // The shift is done on off_t because 3 << 30 in int would overflow; the file is 3221225472
    // bytes (3 GiB).
    MakeHugeFile(name, off_t(3) << 30);
    return load(name);
}

std::string FifoThen(const std::function<std::string(const char*)>& load)
{
    // The FIFO gets a fixed name in the working directory and nothing ever opens it for writing; a
    // plain blocking open for reading of such a FIFO waits until a writer opens it.
    EXPECT_EQ(mkfifo("pipe", 0600), 0);
    return load("pipe");
}

std::string LoadIni(const char* path)
{
    FIniFile ini;
    // Load's result counts as loaded when it is nonzero.
    return Outcome(ini.Load(path) != 0);
}

std::string LoadPlaneShape(const char* path)
{
    FPlaneFileHolder shape(path, "hostile");
    // A holder that read nothing usable has no cells, and that counts as refused.
    return Outcome(!shape.GetCells().empty());
}

std::string LoadVoxelShape(const char* path)
{
    FBSVFileHolder shape;
    shape.LoadFile(path);
    return Outcome(!shape.GetCells().empty());
}

std::string LoadImage(const char* path)
{
    CKEMImage* image = CKEMLoadImage(path);
    // A null image is a refusal; a decoded one is measured and destroyed at once, so only its
    // sides reach the outcome.
    if (!image)
        return "refused";
    uint32_t width = 0, height = 0;
    image->GetSize(width, height);
    CKEMDestroyImage(image);
    return "loaded " + std::to_string(width) + " x " + std::to_string(height);
}

std::string LoadXml(const char* path)
{
    CKEMXMLLoader xml;
    return Outcome(xml.Load(path) != 0);
}

std::string LoadModelX(const char* path)
{
    CKEMXSceneLoader loader;
    CKEMFrame* frame = loader.Load(path);
    // The frame is freed at once; only whether one came back matters, and deleting null does
    // nothing.
    delete frame;
    return Outcome(frame != nullptr);
}

std::string LoadFont(const char* path)
{
    CKEMFont font;
    // Load reports failure with a negative value, so zero and above count as loaded.
    return Outcome(font.Load(path) >= 0);
}

// A profile whose file cannot be read keeps its construction values.
std::string LoadProfile(const char* path)
{
    FProfile profile;
    profile.SetPath(path);
    profile.Load();
    // A name whose first character is not '\0' after Load counts as loaded.
    return profile.GetName()[0] ? "loaded" : "refused";
}

std::string OpenSound(const char* path)
{
    audiere::SampleSourcePtr source(audiere::AdrOpenSampleSource(path));
    return Outcome(bool(source));
}

// The manager as the game makes it, over SDL's dummy audio.
std::string LoadEffect(const char* path)
{
    CKEMSoundManagerAudiere manager;
    manager.Init(nullptr, nullptr);
    // LoadSound returns 0 when the sound was taken.
    return manager.LoadSound(path, "effect", 0) == 0 ? "loaded" : "refused";
}

// ---- the files ----

std::string Chunk(const char* type, const std::string& body)
{
    std::string out;
    // The four length bytes are the body size, most significant first: a 13-byte IHDR body gives
    // 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(body.size() >> shift));
    out += type;
    out += body;
    out += std::string(4, '\0'); // the decoder does not check the CRC
    return out;
}

std::string BigEndian(uint32_t value)
{
    // Most significant byte first: 0x7C000027 becomes the bytes 7C 00 00 27.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// An RGBA PNG whose pixel data is a zlib stream of stored blocks: the rows
// of zeros it declares, or fill bytes up to padTo when it declares more.
std::string Png(uint32_t width, uint32_t height, size_t padTo = 0)
{
    // IHDR body: width and height, then bit depth 8, colour type 6 (RGBA), and zero compression,
    // filter and interlace methods.
    std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // Each row is one filter byte plus 4 bytes a pixel: 16 x 16 gives 16 * (64 + 1) = 1040 bytes.
    // A nonzero padTo replaces that length whatever the sides declare.
    const size_t raw = padTo ? padTo : size_t(height) * (size_t(width) * 4 + 1);
    std::string zlib = "\x78\x01";
    // The Adler-32 sums. Every data byte is zero, so a stays 1 and only b grows, by a for each
    // byte.
    uint32_t a = 1, b = 0;
    for (size_t done = 0; done < raw;) {
        // A stored block holds at most 65535 bytes. For 4096 x 16 the 262160 raw bytes make four
        // full blocks and a last one of 20.
        const size_t n = std::min<size_t>(raw - done, 65535);
        done += n;
        // The block header byte is 1 on the last block, which marks it final, and 0 on the others.
        zlib.push_back(done == raw ? 1 : 0);
        PutLE(zlib, uint32_t(n), 2);
        // LEN and its ones' complement NLEN, both little-endian: for 1040 bytes, 0x0410 and
        // 0xFBEF.
        PutLE(zlib, uint32_t(~n & 0xFFFF), 2);
        zlib.append(n, '\0');
        for (size_t i = 0; i < n; ++i)
            b = (b + a) % 65521;
    }
    // The Adler-32 check closes the zlib stream, most significant byte first.
    zlib += BigEndian(b << 16 | a);
    // The PNG signature, then the header, the data and an empty end chunk.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) + Chunk("IEND", "");
}

// The head of a WAV up to its data: the format chunk as given (tag, bits, and the extensible form).
std::string WavHead(uint16_t tag, int bits, int channels, uint32_t dataBytes, bool extensible = false)
{
    // Bytes per frame across all channels: 16-bit stereo gives 4, so the byte rate below is
    // 176400.
    const int block = channels * bits / 8;
    std::string format;
    // The extensible form puts 0xFFFE in the tag field and carries the real tag in its subformat
    // below.
    PutLE(format, extensible ? 0xFFFE : tag, 2);
    PutLE(format, uint32_t(channels), 2);
    PutLE(format, 44100, 4);
    PutLE(format, uint32_t(44100 * block), 4);
    PutLE(format, uint32_t(block), 2);
    PutLE(format, uint32_t(bits), 2);
    if (extensible) {
        // Extension size 22, valid bits, channel mask 3, and the subformat whose first two bytes
        // are the tag, completed by the 14 fixed bytes after it.
        PutLE(format, 22, 2);
        PutLE(format, uint32_t(bits), 2);
        PutLE(format, 3, 4);
        PutLE(format, tag, 2);
        format += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string out = "RIFF";
    // RIFF size covers "WAVE" (4), the format chunk's header (8) and body, the data header (8) and
    // the data: a plain 16-byte format with 600 data bytes gives 636.
    PutLE(out, uint32_t(4 + 8 + format.size() + 8 + dataBytes), 4);
    out += "WAVEfmt ";
    PutLE(out, uint32_t(format.size()), 4);
    out += format;
    out += "data";
    PutLE(out, dataBytes, 4);
    return out;
}

// A WAV of silence.
std::string Wav(uint16_t tag, int bits, int channels, uint32_t dataBytes, bool extensible = false)
{
    return WavHead(tag, bits, channels, dataBytes, extensible) + std::string(dataBytes, '\0');
}

// A 16-bit stereo WAV of dataBytes of silence, written without writing them.
void MakeLongWav(const char* name, uint32_t dataBytes)
{
    const std::string head = WavHead(1, 16, 2, dataBytes);
    ScratchFolder::Write(name, head);
    // resize_file pads with zeros: 20u << 20 is 20971520 bytes, at 176400 bytes a second about 119
    // seconds of sound.
    std::filesystem::resize_file(name, head.size() + dataBytes);
}

std::string StatisticsRecord(int32_t value)
{
    std::string out;
    // 31 values of 4 bytes make the 124-byte record. A zero in the 13th place reads as a float of
    // 0.0.
    for (int i = 0; i < 31; ++i)
        PutLE(out, uint32_t(i == 12 ? 0 : value), 4); // the 13th value is the time, a float
    return out;
}

std::string AccumulateTwice(int32_t value)
{
    ScratchFolder::Write("profile.bin", StatisticsRecord(value) + StatisticsRecord(value));
    FILE* file = fopen("profile.bin", "rb");
    FStatistics total, part;
    // && stops at the first failed read, so part is read only after total was.
    const bool read = total.Read(file) && part.Read(file);
    fclose(file);
    if (!read)
        return "unreadable";
    // Two accumulations triple each value: the table expects the totals to stop at INT32_MAX or
    // INT32_MIN rather than wrap.
    total.Accumulate(part);
    total.Accumulate(part);
    return "score " + std::to_string(total.GetScore()) + ", cubes " + std::to_string(total.GetCubes(0));
}

std::string LevelOfBoards(int boards, int side)
{
    const std::string s = std::to_string(side);
    // One board file serves every model; at side 50 it declares 50 * 50 * 50 = 125000 cells.
    ScratchFolder::Write("board.brd", "[params]\nwidth=" + s + "\nheight=" + s + "\ndepth=" + s + "\ncolors=6\n");
    std::string level = "[level]\nmodel_count=" + std::to_string(boards) + "\n";
    for (int i = 0; i < boards; ++i)
        level += "[model" + std::to_string(i) + "]\nmodel_file=board.brd\n";
    ScratchFolder::Write("many.lvl", level);
    FLevelSettings settings;
    // Load is given the name without ".lvl". The table expects 100 such boards to be refused, with
    // one board kept, and 2 to load.
    const bool loaded = settings.Load("many");
    return Outcome(loaded) + " with " + std::to_string(settings.GetModelCount()) + " boards";
}

std::string WalkSiblings(int count)
{
    std::string text = "<quest>";
    for (int i = 0; i < count; ++i)
        text += "<world id=\"" + std::to_string(i) + "\"/>";
    ScratchFolder::Write("siblings.xml", text + "</quest>");
    CKEMXMLLoader xml;
    pug::xml_node quest, world;
    if (!xml.Load("siblings.xml") || !xml.GetChildNode(xml.GetRootNode(), "quest", quest))
        return "unreadable";
    int walked = 0;
    // GetNextChildNode moves world on to the next sibling named "world" and leaves it empty after
    // the last, which ends the walk.
    for (xml.GetChildNode(quest, "world", world); !world.empty(); xml.GetNextChildNode(quest, "world", world))
        ++walked;
    return "walked " + std::to_string(walked);
}

std::string SoundFormat(const std::string& bytes)
{
    ScratchFolder::Write("wide.wav", bytes);
    audiere::SampleSourcePtr source(audiere::AdrOpenSampleSource("wide.wav"));
    if (!source)
        return "refused";
    int channels = 0, rate = 0;
    audiere::SampleFormat format = audiere::SF_U8;
    source->getFormat(channels, rate, format);
    // AdrGetSampleSize gives the bytes of one sample of the format; " float" marks SF_F32.
    return "sample bytes " + std::to_string(audiere::AdrGetSampleSize(format)) + (format == audiere::SF_F32 ? " float" : "");
}

std::string CopySound(const char* fixture, const char* to)
{
    // copy_file without options fails if the target already exists; the target name is returned
    // for the caller to load.
    std::filesystem::copy_file(audiotest::SourceData(std::string("tests/data/sounds/") + fixture), to);
    return to;
}

// A texture looked up by name, as fonts, backgrounds, dialogs and models do; no device here,
// so a texture that is found still fails to be made: what counts is the lookup.
std::string LoadTexture(const char* name)
{
    // No device: a found texture still cannot be made, as the comment above says.
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "images");
    int32_t id = -1, sceneId = -1;
    // The scene lookup runs only when the plain lookup fails; either success counts as found.
    const bool found = manager.LoadTexture(name, &id) == 0 || manager.LoadSceneTexture(name, &sceneId) == 0;
    return Outcome(found);
}

std::string LoadDialog(const char* path)
{
    return Outcome(CKEMUILoader::GetDocument(path) != nullptr);
}

std::string ReadWholeFile(const char* path)
{
    CKEMFile file;
    // CKEMFile::fopen returns 0 on success.
    return Outcome(file.fopen(path) == 0);
}

// The values of a level's "lines_per_miss" or the settings' "lines_per_misses" as the game reads them.
std::string RowsForMisses(const char* text)
{
    // The same text goes both to the level and to config.ini, so one row checks both readers of
    // it.
    ScratchFolder::Write("rows.lvl", std::string("[level]\nmodel_count=1\nlines_per_miss=") + text + "\n");
    ScratchFolder::Write("config.ini", std::string("[params]\nlines_per_misses=") + text + "\n");
    FLevelSettings settings;
    settings.Load("rows");
    // XDG_DATA_HOME points at "xdg" under the working directory while dataHome lives, for the
    // application built next.
    audiotest::ScopedEnv dataHome("XDG_DATA_HOME", (std::filesystem::current_path() / "xdg").c_str());
    auto app = std::make_unique<Brevant>(nullptr);
    app->LoadConfig();
    const int32_t setting = app->GetLinesPerMisses();
    // The application is destroyed here, while XDG_DATA_HOME still points at the scratch folder.
    app.reset();
    return "level " + std::to_string(settings.GetLinesPerMiss()) + ", setting " + std::to_string(setting);
}

// A table of task help dialogs as the application reads it.
std::string TaskDialogs(const char* count)
{
    // The table claims the given count of dialogs but holds only dialog0, of task type 3; the row
    // expects type 3 listed all the same.
    ScratchFolder::Write("dialogs.ini", std::string("[params]\ndialogs=") + count + "\n[dialog0]\ntask_type=3\n");
    audiotest::ScopedEnv dataHome("XDG_DATA_HOME", (std::filesystem::current_path() / "xdg").c_str());
    auto app = std::make_unique<Brevant>(nullptr);
    app->LoadTaskDialogs("dialogs.ini");
    return std::string("type 3 ") + (app->GetTaskDialog(3) ? "listed" : "missing");
}

// A profile whose counters stand at the top of their range, moved on as the game moves them.
std::string CountersAtTheTop()
{
    {
        // The inner block ends the writer's life before the file is read back and edited.
        FProfile made;
        made.SetName("Max");
        made.SetPath("max");
        made.AddZenRecord(1, 1);
        made.AddZenRecord(1, 2);
        // Each score sum starts at INT32_MAX; the total the row expects, 2147483647, is the sum of
        // the two records held at the top.
        made.FindZenRecord(1, 1)->scoreSum = INT32_MAX;
        made.FindZenRecord(1, 2)->scoreSum = INT32_MAX;
        for (int32_t w = 0; w < FProfile::kWorldCount; ++w)
            made.GetWorldRecord(w)->levelsWith3 = INT32_MAX;
        made.GetTotalStatistics()->AddPanics(INT32_MAX);
        made.Save();
    }
    // Tries and wins follow the name (4 + 3 bytes), the statistics (124) and four more values (16).
    std::string bytes = ScratchFolder::Read("max");
    // Offsets 147 and 151: a 4-byte name length and "Max", then 124 bytes of statistics and 16
    // more. Both values become INT32_MAX in little-endian.
    for (size_t at : {size_t(4 + 3 + 124 + 16), size_t(4 + 3 + 124 + 20)})
        bytes.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
    ScratchFolder::Write("max", bytes);
    FProfile profile;
    profile.SetPath("max");
    profile.Load();
    FStatistics attempt;
    attempt.AddPanics(3);
    // Two results for world 1, level 1, one with third argument 1 and one with 0, each adding 3
    // panics; every counter is expected to stay at INT32_MAX.
    profile.AddLevelResult(1, 1, 1, attempt, nullptr);
    profile.AddLevelResult(1, 1, 0, attempt, nullptr);
    return "tries " + std::to_string(profile.GetTries()) + ", wins " + std::to_string(profile.GetWins()) +
           ", panics " + std::to_string(profile.GetTotalStatistics()->GetPanics()) + ", zen " +
           std::to_string(profile.GetZenScoreTotal()) + ", full levels " + std::to_string(profile.CountFullLevels());
}

// A text .x model with one mesh whose texture coordinates list is empty.
std::string ModelWithoutTextureCoordinates()
{
    // Three vertices, one triangle, and a texture coordinate list that declares zero entries.
    ScratchFolder::Write("bare.x", "xof 0303txt 0032\n"
                                   "Frame Root {\n"
                                   " Mesh M {\n"
                                   "  3;\n"
                                   "  0.0;0.0;0.0;,\n"
                                   "  1.0;0.0;0.0;,\n"
                                   "  0.0;1.0;0.0;;\n"
                                   "  1;\n"
                                   "  3;0,1,2;;\n"
                                   "  MeshTextureCoords { 0;; }\n"
                                   " }\n"
                                   "}\n");
    return LoadModelX("bare.x");
}

// The profiles of a save folder whose list and files are hostile.
std::string ProfilesOfFolder(const std::string& list, const std::vector<std::pair<const char*, const char*>>& files)
{
    std::filesystem::create_directories("save");
    ScratchFolder::Write("save/profiles", list);
    for (const auto& [file, name] : files) {
        FProfile made;
        made.SetName(name);
        // The paths take the backslash form the list uses, "save\\profile0" and the like.
        made.SetPath((std::string("save\\") + file).c_str());
        made.Save();
    }
    // The found profiles belong to the caller and are deleted as they are named; current is the
    // index the folder reports.
    FProfileFolder::Contents found = FProfileFolder("save").Load();
    std::string names;
    for (FProfile* p : found.profiles) {
        names += (names.empty() ? "" : ", ") + std::string(p->GetName());
        delete p;
    }
    return names + " (current " + std::to_string(found.current) + ")";
}

// A count, then each path with a 4-byte length that includes its NUL, then the current index. The
// count need not match the paths given: ListBytes(2, {}, 0) is 12 bytes claiming two paths.
std::string ListBytes(int32_t count, const std::vector<std::string>& paths, int32_t current)
{
    std::string out;
    PutLE(out, uint32_t(count), 4);
    for (const std::string& path : paths) {
        PutLE(out, uint32_t(path.size() + 1), 4);
        out += path;
        out.push_back('\0');
    }
    PutLE(out, uint32_t(current), 4);
    return out;
}

struct HostileFile {
    const char* name;
    std::function<std::string()> load;
    const char* outcome;
    // When set, the row also expects this text somewhere in the log.
    const char* logged; // a piece of "gamelog.log", or null
};

// Google Test prints a row by its name alone.
void PrintTo(const HostileFile& row, std::ostream* out) { *out << row.name; }

const HostileFile kHostileFiles[] = {
    // The JPEG Huffman check and the decoder agree on where a JPEG starts.
    {"JpegFillBytesBeforeStart",
     [] {
         std::string bad = std::string("\xFF\xFF\xFF\xD8\xFF\xC4\x00\x15\x00", 9) + std::string(16, '\xFF') +
                           std::string("\xFF\xD9", 2);
         ScratchFolder::Write("fill.jpg", bad);
         return LoadImage("fill.jpg");
     },
     "refused", nullptr},
    {"StatisticsTotalsNearTheTop", [] { return AccumulateTwice(INT32_MAX - 5); },
     "score 2147483647, cubes 2147483647", nullptr},
    {"StatisticsTotalsNearTheBottom", [] { return AccumulateTwice(INT32_MIN + 5); },
     "score -2147483648, cubes -2147483648", nullptr},
    {"LevelOfHundredLargestBoards", [] { return LevelOfBoards(100, 50); }, "refused with 1 boards",
     "the level is refused"},
    {"LevelOfTwoLargestBoards", [] { return LevelOfBoards(2, 50); }, "loaded with 2 boards", nullptr},
    {"IniFromDevZero", [] { return LoadIni("/dev/zero"); }, "refused", nullptr},
    {"IniHuge", [] { return HugeThen("huge.ini", LoadIni); }, "refused", nullptr},
    {"IniFromPipe", [] { return FifoThen(LoadIni); }, "refused", nullptr},
    {"BoardFileFromDevZero",
     [] {
         // The level's one board is the endless zero device; the row expects the level to load and
         // keep that one board.
         ScratchFolder::Write("zero.lvl", "[level]\nmodel_count=1\n[model0]\nmodel_file=/dev/zero\n");
         FLevelSettings settings;
         return Outcome(settings.Load("zero")) + " with " + std::to_string(settings.GetModelCount()) + " boards";
     },
     "loaded with 1 boards", nullptr},
    {"PlaneShapeFromDevZero", [] { return LoadPlaneShape("/dev/zero"); }, "refused", nullptr},
    {"PlaneShapeHuge", [] { return HugeThen("huge.bse", LoadPlaneShape); }, "refused", nullptr},
    {"VoxelShapeFromDevZero", [] { return LoadVoxelShape("/dev/zero"); }, "refused", nullptr},
    {"VoxelShapeFromPipe", [] { return FifoThen(LoadVoxelShape); }, "refused", nullptr},
    {"ImageFromDevZero", [] { return LoadImage("/dev/zero"); }, "refused", nullptr},
    {"ImageHuge", [] { return HugeThen("huge.png", LoadImage); }, "refused", nullptr},
    {"XmlFromDevZero", [] { return LoadXml("/dev/zero"); }, "refused", nullptr},
    {"XmlHuge", [] { return HugeThen("huge.xml", LoadXml); }, "refused", nullptr},
    {"SoundFromDevZero", [] { return OpenSound("/dev/zero"); }, "refused", nullptr},
    {"SoundFromPipe", [] { return FifoThen(OpenSound); }, "refused", nullptr},
    {"ModelXFromDevZero", [] { return LoadModelX("/dev/zero"); }, "refused", nullptr},
    {"ModelXFromPipe", [] { return FifoThen(LoadModelX); }, "refused", nullptr},
    {"FontFromDevZero", [] { return LoadFont("/dev/zero"); }, "refused", nullptr},
    {"FontFromPipe", [] { return FifoThen(LoadFont); }, "refused", nullptr},
    {"ProfileFromPipe", [] { return FifoThen(LoadProfile); }, "refused", nullptr},
    // 16384 x 16384 declared in 33 KB of a file.
    {"PngOfHugeSides",
     [] {
         // Full rows for these sides would take 16384 * 65537 = 1073758208 bytes; the file carries
         // 33792 bytes of zeros.
         ScratchFolder::Write("sides.png", Png(16384, 16384, 33 * 1024));
         return LoadImage("sides.png");
     },
     "refused", nullptr},
    // A chunk of a 100-byte file that claims 2 GB.
    {"PngChunkClaimingGigabytes",
     [] {
         std::string png = Png(16, 16);
         // The four bytes before "IDAT" are its length, now 0x7C000027 = 2080374823 bytes, about
         // 1.9 GiB.
         png.replace(png.find("IDAT") - 4, 4, BigEndian(0x7C000027));
         ScratchFolder::Write("claim.png", png);
         return LoadImage("claim.png");
     },
     "refused", nullptr},
    {"PngOfLargestSide",
     [] {
         ScratchFolder::Write("side.png", Png(4096, 16));
         return LoadImage("side.png");
     },
     "loaded 4096 x 16", nullptr},
    // 150 KB of Ogg that decodes to two minutes (21 MB).
    {"OggEffectDecodingPastTheCap", [] { return LoadEffect(CopySound("long_silence.ogg", "long.ogg").c_str()); },
     "refused", "too long for an effect"},
    {"WavEffectPastTheCap",
     [] {
         MakeLongWav("long.wav", 20u << 20);
         return LoadEffect("long.wav");
     },
     "refused", "too long for an effect"},
    {"CachedEffectPastTheCap",
     [] {
         CopySound("tone.ogg", "cached.ogg");
         // A 20 MB WAV with the Ogg's stem and a ".WAV" extension lies beside the short Ogg; the
         // row expects a refusal logged as too long.
         MakeLongWav("cached.WAV", 20u << 20);
         return LoadEffect("cached.ogg");
     },
     "refused", "too long for an effect"},
    {"FiftyThousandSiblings", [] { return WalkSiblings(50000); }, "walked 50000", nullptr},
    {"Wav24BitPcm", [] { return SoundFormat(Wav(1, 24, 2, 600)); }, "sample bytes 3", nullptr},
    {"Wav32BitPcm", [] { return SoundFormat(Wav(1, 32, 2, 800)); }, "sample bytes 4", nullptr},
    {"Wav32BitPcmExtensible", [] { return SoundFormat(Wav(1, 32, 2, 800, true)); }, "sample bytes 4", nullptr},
    {"WavFloat", [] { return SoundFormat(Wav(3, 32, 1, 400)); }, "sample bytes 4 float", nullptr},
    {"WavFloatExtensible", [] { return SoundFormat(Wav(3, 32, 1, 400, true)); }, "sample bytes 4 float", nullptr},
    {"WavFloat64", [] { return SoundFormat(Wav(3, 64, 1, 400)); }, "refused", nullptr},
    // Three misses grew 2147483647 rows at once: 90 s without a frame.
    {"HugeRowsForMisses", [] { return RowsForMisses("2147483647"); }, "level 50, setting 50",
     "lines_per_miss: 2147483647 rows for misses"},
    {"TaskDialogTableOfTwoBillionRows", [] { return TaskDialogs("2147483647"); }, "type 3 listed", nullptr},
    // A pipe under a name the game opens would hold it in the open for good.
    {"TextureNamedByAPipe",
     [] {
         std::filesystem::create_directories("images");
         // The FIFO takes the file name the lookup of "sky" tries.
         EXPECT_EQ(mkfifo("images/sky.png", 0600), 0);
         return LoadTexture("sky");
     },
     "refused", "Failed find texture: sky"},
    {"TextureMaskIsAPipe",
     [] {
         std::filesystem::create_directories("images");
         ScratchFolder::Write("images/sky.png", Png(16, 16));
         // A real PNG sits under the name, and the FIFO sits beside it under the same name with a
         // leading underscore.
         EXPECT_EQ(mkfifo("images/_sky.png", 0600), 0);
         return LoadTexture("sky");
     },
     "refused", "Failed create texture"},
    {"DialogFromPipe", [] { return FifoThen(LoadDialog); }, "refused", nullptr},
    {"WholeFileFromPipe", [] { return FifoThen(ReadWholeFile); }, "refused", nullptr},
    {"SoundCacheIsAPipe",
     [] {
         CopySound("tone.ogg", "piped.ogg");
         // A FIFO sits under the ".WAV" name beside a short Ogg, which is still expected to load.
         EXPECT_EQ(mkfifo("piped.WAV", 0600), 0);
         return LoadEffect("piped.ogg");
     },
     "loaded", nullptr},
    {"ProfileCountersAtTheTop", CountersAtTheTop,
     "tries 2147483647, wins 2147483647, panics 2147483647, zen 2147483647, full levels 2147483647", nullptr},
    {"ModelXWithoutTextureCoordinates", ModelWithoutTextureCoordinates, "loaded", nullptr},
    {"ProfileListDamagedBesideProfiles",
     [] { return ProfilesOfFolder(ListBytes(2, {}, 0), {{"profile0", "Ann"}, {"profile7", "Bob"}}); },
     "Ann, Bob (current 0)", nullptr},
    {"ProfileListNamingMissingAndHostileFiles",
     [] {
         std::filesystem::create_directories("save");
         EXPECT_EQ(mkfifo("save/profile3", 0600), 0);
         ScratchFolder::Write("save/profile4", std::string("\xff\xff\xff\x7f", 4));
         return ProfilesOfFolder(
             ListBytes(4, {"save\\profile9", "save\\profile3", "/dev/zero", "save\\profile1"}, 0),
             {{"profile1", "Ann"}});
     },
     "Ann (current 0)", nullptr},
    {"ProfileListClaimingAMillionPaths", [] { return ProfilesOfFolder(ListBytes(1 << 20, {}, 0), {}); },
     " (current -1)", nullptr},
    {"Wav32BitEffectLoads",
     [] {
         // 8000 bytes of 32-bit stereo are 1000 frames of 8 bytes.
         ScratchFolder::Write("wide.wav", Wav(1, 32, 2, 8000));
         return LoadEffect("wide.wav");
     },
     "loaded", nullptr},
};

class HostileFilesTest : public testing::TestWithParam<HostileFile> {
protected:
    // The members are built before this body runs, so the folder that holds the log file already
    // exists here.
    HostileFilesTest() { m_log.Init(1); }

    ScratchFolder m_folder;
    CKEMLog m_log; // after the folder: its file lives there
};

TEST_P(HostileFilesTest, GivesAClearResultWithinBounds)
{
    const HostileFile& row = GetParam();
    // The peak is reset before the resident size is read, so VmHWM afterwards reflects this row
    // alone.
    ASSERT_TRUE(ResetPeak()) << "the peak memory cannot be measured here";
    const long residentKb = StatusKb("VmRSS");
    const std::clock_t start = std::clock();
    const std::string outcome = row.load();
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    // Growth is the peak during the load minus the resident size just before it.
    const long peakGrowthKb = StatusKb("VmHWM") - residentKb;

    EXPECT_EQ(outcome, row.outcome);
    if (row.logged) {
        // On a miss, the whole log is printed with the failure.
        EXPECT_NE(ScratchFolder::Read("gamelog.log").find(row.logged), std::string::npos)
            << ScratchFolder::Read("gamelog.log");
    }
    EXPECT_LE(seconds, kMaxSeconds);
    EXPECT_LE(peakGrowthKb, kMaxPeakGrowthKb);
    // Both measures go into the test's recorded properties even when they pass.
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("peak_growth_kb", std::to_string(peakGrowthKb));
}

// Each row's name becomes the test name, so it must consist only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, HostileFilesTest, testing::ValuesIn(kHostileFiles),
                         [](const testing::TestParamInfo<HostileFile>& info) { return info.param.name; });

} // namespace
