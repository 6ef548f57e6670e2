// The DirectX file interface subset the .X scene loader is written against:
// DirectXFileCreate, the file object that registers templates and opens files,
// the enumerator of a file's top-level data objects, data objects with their
// packed member data and child objects, and references to named objects.
// Include this where the loader would include <dxfile.h>.
//
// Text ("txt ") and binary ("bin ") files are read, with 32- or 64-bit floats;
// compressed files ("tzip", "bzip") are refused. Templates declared inside a
// file are understood. Data is delivered packed, in the template's member
// order: DWORD and FLOAT 4 bytes, WORD 2, DOUBLE 8, CHAR/UCHAR/BYTE 1, STRING
// a char* owned by the data object; arrays and nested templates inline.
#pragma once

#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32Types.h"

#define DXFILE_OK S_OK
#define DXFILEERR_BADOBJECT ((HRESULT)0x88760352)
#define DXFILEERR_BADVALUE ((HRESULT)0x88760353)
#define DXFILEERR_BADTYPE ((HRESULT)0x88760354)
#define DXFILEERR_BADALLOC ((HRESULT)0x88760356)
#define DXFILEERR_NOTFOUND ((HRESULT)0x88760357)
#define DXFILEERR_FILENOTFOUND ((HRESULT)0x88760359)
#define DXFILEERR_BADFILETYPE ((HRESULT)0x8876035D)
#define DXFILEERR_BADFILEVERSION ((HRESULT)0x8876035E)
#define DXFILEERR_BADFILEFLOATSIZE ((HRESULT)0x8876035F)
#define DXFILEERR_BADFILECOMPRESSIONTYPE ((HRESULT)0x88760360)
#define DXFILEERR_BADFILE ((HRESULT)0x88760361)
#define DXFILEERR_PARSEERROR ((HRESULT)0x88760362)
#define DXFILEERR_NOTEMPLATE ((HRESULT)0x88760363)
#define DXFILEERR_BADARRAYSIZE ((HRESULT)0x88760364)
#define DXFILEERR_BADDATAREFERENCE ((HRESULT)0x88760365)
#define DXFILEERR_NOMOREOBJECTS ((HRESULT)0x88760367)

typedef DWORD DXFILELOADOPTIONS;
#define DXFILELOAD_FROMFILE 0x00000000  // source is a path (const char*)

// Interface ids for QueryInterface on objects the enumerator hands out.
extern const IID IID_IDirectXFileObject;
extern const IID IID_IDirectXFileData;
extern const IID IID_IDirectXFileDataReference;
extern const IID IID_IUnknown;

struct IDirectXFileEnumObject;
struct IDirectXFileData;

// A data object or a reference: both have a name.
struct IDirectXFileObject : IUnknown {
    // With a null buffer *length receives the size the name needs (with its
    // terminator); otherwise the name is copied when it fits
    // (DXFILEERR_BADVALUE when it does not). An unnamed object's name is "".
    virtual HRESULT GetName(LPSTR buffer, LPDWORD length) = 0;
    // The object's own GUID (all zero when the file gives none).
    virtual HRESULT GetId(LPGUID id) = 0;

protected:
    ~IDirectXFileObject() = default;
};

struct IDirectXFileData : IDirectXFileObject {
    // member must be null: *data receives the whole packed data (owned by the
    // object, valid until its last Release) and *size its byte count.
    virtual HRESULT GetData(LPCSTR member, DWORD* size, void** data) = 0;
    // The GUID of the object's template.
    virtual HRESULT GetType(const GUID** type) = 0;
    // The next child (a data object or a reference) in file order;
    // DXFILEERR_NOMOREOBJECTS after the last.
    virtual HRESULT GetNextObject(IDirectXFileObject** child) = 0;

protected:
    ~IDirectXFileData() = default;
};

struct IDirectXFileDataReference : IDirectXFileObject {
    // The object the reference names (by name, else by GUID), among those read
    // so far; DXFILEERR_NOTFOUND when there is none.
    virtual HRESULT Resolve(IDirectXFileData** data) = 0;

protected:
    ~IDirectXFileDataReference() = default;
};

struct IDirectXFileEnumObject : IUnknown {
    // The next top-level data object in file order (templates are taken in on
    // the way); DXFILEERR_NOMOREOBJECTS at the end of the file, another error
    // (for good) when the file is damaged there.
    virtual HRESULT GetNextDataObject(IDirectXFileData** data) = 0;

protected:
    ~IDirectXFileEnumObject() = default;
};

struct IDirectXFile : IUnknown {
    // Opens a file (DXFILELOAD_FROMFILE; the path as the game writes it) and
    // checks its header.
    virtual HRESULT CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options, IDirectXFileEnumObject** out) = 0;
    // Reads the templates of a template block (a whole .X file in text or
    // binary form that declares only templates).
    virtual HRESULT RegisterTemplates(LPVOID data, DWORD size) = 0;

protected:
    ~IDirectXFile() = default;
};

HRESULT DirectXFileCreate(IDirectXFile** out);
