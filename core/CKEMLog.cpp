#include "core/CKEMLog.h"

#include "platform/win32/Win32.h"

#include <string>

template <>
CKEMLog* CKEMSingleton<CKEMLog>::ms_Singleton = nullptr;

namespace {

// Tags padded so that every message starts in the same column.
constexpr const char* kLogTag = "[LOG]      ";
constexpr const char* kWarningTag = "[WARNING]  ";
constexpr const char* kErrorTag = "[ERROR]    ";

void AppendFormatted(std::string& out, const char* fmt, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    int length = vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (length <= 0)
        return;
    size_t start = out.size();
    out.resize(start + (size_t)length);
    vsnprintf(&out[start], (size_t)length + 1, fmt, args);
}

} // namespace

CKEMLog::CKEMLog()
    : mode(0)
    , file(nullptr)
{
    CKEMSingleton<CKEMLog>::ms_Singleton = this;
}

CKEMLog::~CKEMLog()
{
    CloseOwnedFile();
    CKEMSingleton<CKEMLog>::ms_Singleton = nullptr;
}

void CKEMLog::Init(uint32_t newMode)
{
    mode = newMode;
    CloseOwnedFile();
    if (mode == 1)
        file = fopen(NativePath("gamelog.log").c_str(), "wb");
    else
        file = stdout; // only marks the log as active; nothing goes there
}

void CKEMLog::OpenFile(const char* name)
{
    if (!name)
        return;
    CloseOwnedFile();
    file = fopen(NativePath(name).c_str(), "wb");
}

void CKEMLog::CloseFile()
{
    CloseOwnedFile();
}

// Every printing operation is the same: silent until Init, then one write.
#define CKEM_LOG_WRITE(tag)                                                                                  \
    if (!file)                                                                                               \
        return;                                                                                              \
    va_list args;                                                                                            \
    va_start(args, fmt);                                                                                     \
    Write(tag, fmt, args);                                                                                   \
    va_end(args)

void CKEMLog::Print(const char* fmt, ...) { CKEM_LOG_WRITE(nullptr); }
void CKEMLog::PrintLog(const char* fmt, ...) { CKEM_LOG_WRITE(kLogTag); }
void CKEMLog::PrintWarning(const char* fmt, ...) { CKEM_LOG_WRITE(kWarningTag); }
void CKEMLog::PrintError(const char* fmt, ...) { CKEM_LOG_WRITE(kErrorTag); }

#undef CKEM_LOG_WRITE

// The stamp and tag are plain text put before the caller's formatted message,
// so the caller's pattern is the only thing ever read as a format.
void CKEMLog::Write(const char* tag, const char* fmt, va_list args)
{
    std::string text;
    if (tag) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        char stamp[64];
        snprintf(stamp, sizeof(stamp), "%d-%02d-%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay,
                 now.wHour, now.wMinute, now.wSecond);
        text = stamp;
        text += " - ";
        text += tag;
    }
    if (fmt)
        AppendFormatted(text, fmt, args);
    text += "\r\n";
    Emit(text.data(), text.size());
}

void CKEMLog::Emit(const char* text, size_t length)
{
    if (mode == 1) {
        fwrite(text, 1, length, file);
        fflush(file); // complete even if the process ends abruptly
    } else if (mode == 2) {
        OutputDebugStringA(text);
    }
}

// The standard-output stream only marks the log active; it is not ours to close.
void CKEMLog::CloseOwnedFile()
{
    if (file && file != stdout)
        fclose(file);
    file = nullptr;
}
