// Decoding image files into CKEMImage objects, and the exported functions that
// create and free images on this library's side.
#include "devices/imageloader/CKEMImageLoader.h"

#include "platform/win32/NativePath.h"
#include "platform/win32/RegularFile.h"
#include "platform/host/HelperThread.h"
#include "platform/host/TestHooks.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/imageloader/StbImageConfig.h"

namespace {

// Room for a picture at the largest side the decoder accepts stored without
// any compression (4096 x 4096 x 4 bytes and the format's overhead).
constexpr uint64_t kMaxImageFileBytes = 80u << 20;

constexpr int kMaxJpegTableSegments = 1024;

bool ReadWholeFile(const char* file, std::vector<unsigned char>& bytes)
{
    return ReadRegularFile(file, kMaxImageFileBytes, bytes) && !bytes.empty();
}

// The JPEG decoder builds each Huffman table in a 257-entry array without
// checking that the table's 16 code counts add up to at most 256, so a damaged
// file writes past it. Every table that can reach the decoder is checked here
// first: each FF C4 sequence is read as the decoder reads a table segment. A
// stray FF C4 inside other data may refuse a sound file, never pass a bad one.
bool JpegHuffmanTablesFit(const std::vector<unsigned char>& bytes) {
    // The decoder takes a file for a JPEG when its first marker, after any
    // number of FF fill bytes, is the start of image.
    if (bytes.empty() || bytes[0] != 0xFF)
        return true;
    size_t start = 1;
    while (start < bytes.size() && bytes[start] == 0xFF)
        ++start;
    if (start >= bytes.size() || bytes[start] != 0xD8)
        return true;
    auto byteAt = [&](size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0; };  // 0 past the end, as the decoder
    // A picture holds a few tables (its thumbnails a few more) and its coded
    // data escapes every FF; far more FF C4 sequences than that are refused
    // rather than each walked through up to 64 KB of table data.
    int tableSegments = 0;
    for (size_t marker = start; marker + 1 < bytes.size(); ++marker) {
        if (bytes[marker] != 0xFF || bytes[marker + 1] != 0xC4)
            continue;
        if (++tableSegments > kMaxJpegTableSegments)
            return false;
        size_t pos = marker + 2;
        long left = long(byteAt(pos) << 8 | byteAt(pos + 1)) - 2;
        pos += 2;
        while (left > 0 && pos < bytes.size()) {
            unsigned codes = 0;
            for (size_t i = 0; i < 16; ++i)
                codes += byteAt(pos + 1 + i);
            if (codes > 256)
                return false;
            pos += 17 + codes;
            left -= 17 + long(codes);
        }
    }
    return true;
}

// What identifies a file's content well enough between a prefetch and its use.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified = {};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

bool StampOf(const std::string& native, FileStamp& stamp) {
    struct stat info;
    if (stat(native.c_str(), &info) != 0)
        return false;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return true;
}

struct Prefetched {
    std::string file; // as the caller named it
    FileStamp stamp;
    bool started = false;
    bool done = false;
    CKEMImage* image = nullptr;
};

// Decodes asked for ahead, by native path, and the one thread that works
// through them in the order asked: one at a time, so that they leave the
// processors to the other start-up work beside them. Never destroyed: a
// decode may still be running while the program ends.
struct PrefetchTable {
    std::mutex lock;
    std::condition_variable finished;
    std::map<std::string, Prefetched> entries;
    std::deque<std::string> waiting; // native paths not started yet
    bool working = false;            // the decoding thread runs
};

PrefetchTable& Prefetches() {
    static PrefetchTable* table = new PrefetchTable;
    return *table;
}

// The image decoded ahead for the file, waited for; false when none was started
// for it. Taken once: the entry goes. A file changed since gives null here and
// is decoded afresh by the caller.
bool TakePrefetched(const std::string& native, CKEMImage*& image) {
    PrefetchTable& table = Prefetches();
    std::unique_lock<std::mutex> hold(table.lock);
    auto entry = table.entries.find(native);
    if (entry == table.entries.end())
        return false;
    if (!entry->second.started) {
        // Not begun: decoded by the caller now rather than after the ones before it.
        table.waiting.erase(std::find(table.waiting.begin(), table.waiting.end(), native));
        table.entries.erase(entry);
        return false;
    }
    table.finished.wait(hold, [&] { return entry->second.done; });
    image = entry->second.image;
    const FileStamp stamp = entry->second.stamp;
    table.entries.erase(entry);
    hold.unlock();
    FileStamp now;
    if (image && (!StampOf(native, now) || !(now == stamp))) {
        delete image;
        image = nullptr;
        return false;
    }
    return image != nullptr;
}

}  // namespace

// Reads and decodes one file; a friend of CKEMImage, as it fills the pixels in place.
class CKEMImageFileDecoder {
public:
    static CKEMImage* Decode(const char* file);
};

void CKEMPrefetchImage(const char* file) {
    if (!file || HostHook_StartupOff("prefetch"))
        return;
    const std::string native = NativePath(file);
    Prefetched entry;
    if (!StampOf(native, entry.stamp))
        return;
    entry.file = file;
    PrefetchTable& table = Prefetches();
    {
        std::lock_guard<std::mutex> hold(table.lock);
        if (!table.entries.emplace(native, entry).second)
            return;
        table.waiting.push_back(native);
        if (table.working)
            return;
        table.working = true;
    }
    // Off the main loop's processor; in line when no thread starts.
    HelperThread::Start([] {
        PrefetchTable& table = Prefetches();
        std::unique_lock<std::mutex> hold(table.lock);
        while (!table.waiting.empty()) {
            const std::string native = table.waiting.front();
            table.waiting.pop_front();
            Prefetched& next = table.entries[native];
            next.started = true;
            const std::string file = next.file;
            hold.unlock();
            CKEMImage* image = CKEMImageFileDecoder::Decode(file.c_str());
            hold.lock();
            Prefetched& entry = table.entries[native];
            entry.image = image;
            entry.done = true;
            table.finished.notify_all();
        }
        table.working = false;
    });
}

CKEMImage* CKEMLoadImage(const char* file) {
    if (!file)
        return nullptr;
    CKEMImage* image = nullptr;
    if (TakePrefetched(NativePath(file), image))
        return image;
    return CKEMImageFileDecoder::Decode(file);
}

CKEMImage* CKEMImageFileDecoder::Decode(const char* file) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(file, bytes) || !JpegHuffmanTablesFit(bytes))
        return nullptr;

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4), &stbi_image_free);
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;

    CKEMImage* image = new CKEMImage;
    image->SetSize(uint32_t(width), uint32_t(height));
    if (image->pixels.size() != size_t(width) * size_t(height)) {
        delete image;
        return nullptr;
    }
    // Grey + alpha and RGBA files carry alpha (also a PNG's transparent colour, which the decoder expands).
    image->SetAlpha(channels == 2 || channels == 4);
    const stbi_uc* p = rgba.get();
    for (uint32_t& pixel : image->pixels) {
        pixel = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        p += 4;
    }
    return image;
}

CKEMImage* CKEMCreateImage() { return new CKEMImage; }

void CKEMDestroyImage(CKEMImage* image) { delete image; }

void CKEMDestroyImageArray(CKEMImage* parts) { delete[] parts; }

void CKEMDestroyOffsetArray(int* offsets) { delete[] offsets; }
