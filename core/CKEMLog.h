// The one process-wide log. The application object holds it as a member; it
// registers itself as CKEMSingleton<CKEMLog> when built, and the program and
// the render plug-in reach it through CKEMSingleton<CKEMLog>::GetSingletonPtr.
// Nothing is written until Init: messages printed before it are dropped.
// Lines go to "gamelog.log" in the working directory (mode 1) or to the
// debugger output (mode 2), each ending in CR LF.
#pragma once

#include "core/CKEMExport.h"
#include "core/CKEMSingleton.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

class CKEMLog;

// The log's instance pointer is defined once, in the core library, so that a
// plug-in and the program never see two.
template <>
CKEM_API CKEMLog* CKEMSingleton<CKEMLog>::ms_Singleton;

class CKEM_API CKEMLog {
public:
    CKEMLog();
    ~CKEMLog();
    // Two logs sharing one stream would close it twice.
    CKEMLog(const CKEMLog&) = delete;
    CKEMLog& operator=(const CKEMLog&) = delete;

    // 1: recreate "gamelog.log" and write to it; 2: send to the debugger
    // output; any other mode: active but silent.
    void Init(uint32_t mode);
    // Opens another file to write to; the mode stays as it is.
    void OpenFile(const char* name);
    void CloseFile();

    // printf-style; each text is formatted exactly once, so a "%" inside an
    // argument is written as it stands. Texts are never cut.
    void Print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // The same, after a local time stamp and a level tag that line up:
    // "2007-01-31 17:45:09 - [LOG]      text".
    void PrintLog(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void PrintWarning(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void PrintError(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    uint32_t mode;
    FILE* file;

private:
    void Write(const char* tag, const char* fmt, va_list args);
    void Emit(const char* text, size_t length);
    void CloseOwnedFile();
};

// The process's log, or null before it is built and after it is gone: write
// through it as `if (CKEMLog* log = GetLog()) log->PrintLog(...)`.
inline CKEMLog* GetLog() { return CKEMSingleton<CKEMLog>::GetSingletonPtr(); }
