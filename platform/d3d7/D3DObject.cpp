// The Direct3D object (depth formats, devices, vertex buffers) and vertex buffers.
#include "D3D7Internal.h"

namespace d3d7 {

namespace {

// kind must be 0, 1 or 2, as DeviceKindOf returns for a known device; CreateDevice rejects -1
// before it calls here, and the table itself has no bounds check.
const char* CreateDeviceFault(int kind)
{
    static const char* names[] = {"CreateDevice.TnLHal", "CreateDevice.HAL", "CreateDevice.RGB"};
    return names[kind];
}

// The largest vertex buffer Direct3D 7 makes.
constexpr DWORD kMaxVertices = 65535;

} // namespace

// The Direct3D object holds a reference on its DirectDraw for its whole life, so the DirectDraw
// outlives every IDirect3D7 pointer handed out.
Direct3D::Direct3D(DirectDraw* o) : owner(o) { owner->AddRef(); }

Direct3D::~Direct3D()
{
    // The pointer is cleared before Release so that the owner's next IID_IDirect3D7 query builds a
    // new object instead of reusing this one.
    owner->direct3D = nullptr;
    owner->Release();
}

HRESULT Direct3D::QueryInterface(REFIID iid, void** out) { return owner->QueryInterface(iid, out); }

HRESULT Direct3D::EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    if (HRESULT hr = Fault("EnumZBufferFormats"))
        return hr;
    if (!callback || DeviceKindOf(device) < 0)
        return DDERR_INVALIDPARAMS;
    // Each format is passed as a copy, so a callback that writes through its pointer changes only
    // that copy; DDENUMRET_CANCEL stops the walk, and the call still returns D3D_OK.
    for (DDPIXELFORMAT format : ZBufferFormats())
        if (callback(&format, context) == DDENUMRET_CANCEL)
            break;
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE7 target, LPDIRECT3DDEVICE7* out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    int kind = DeviceKindOf(device);
    if (kind < 0)
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = Fault(CreateDeviceFault(kind)))
        return hr;
    Surface* surface = static_cast<Surface*>(target);
    // The target must belong to the same DirectDraw and must be a render target; other surfaces
    // get DDERR_INVALIDCAPS.
    if (!surface || surface->owner != owner || !surface->IsRenderTarget())
        return DDERR_INVALIDCAPS;
    if (surface->lost)
        return DDERR_SURFACELOST;
    if (!GlReady())
        return D3DERR_INITFAILED;
    *out = new Device(this, surface, kind);
    return D3D_OK;
}

HRESULT Direct3D::CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER7* out, DWORD flags)
{
    (void)flags;
    if (HRESULT hr = Fault("CreateVertexBuffer"))
        return hr;
    if (!desc || !out || desc->dwSize != sizeof(D3DVERTEXBUFFERDESC))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    VertexLayout layout;
    if (!ParseVertexFormat(desc->dwFVF, &layout))
        return D3DERR_INVALIDVERTEXFORMAT;
    // Counts of 0 or above 65535 are refused; an accepted buffer holds count times stride bytes,
    // zero-filled, so 65535 vertices of 32 bytes give 2,097,120 bytes.
    if (desc->dwNumVertices == 0 || desc->dwNumVertices > kMaxVertices)
        return D3DERR_VBUF_CREATE_FAILED;
    *out = new VertexBuffer(*desc, layout);
    return D3D_OK;
}

// ---- Vertex buffer --------------------------------------------------------------
VertexBuffer::VertexBuffer(const D3DVERTEXBUFFERDESC& d, const VertexLayout& l)
    : desc(d), layout(l), data((size_t)d.dwNumVertices * l.stride, 0)
{
}

HRESULT VertexBuffer::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT VertexBuffer::Lock(DWORD flags, LPVOID* out, LPDWORD size)
{
    if (HRESULT hr = Fault("VertexBuffer.Lock"))
        return hr;
    if (!out)
        return DDERR_INVALIDPARAMS;
    // A second Lock before Unlock fails. The flags are only traced, so every lock returns the
    // start of the whole buffer, and *size is its full byte length.
    if (locked)
        return D3DERR_VERTEXBUFFERLOCKED;
    Trace("VB.Lock 0x%x", flags);
    locked = true;
    *out = data.data();
    if (size)
        *size = (DWORD)data.size();
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock()
{
    if (!locked)
        return DDERR_NOTLOCKED;
    locked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = desc;
    return D3D_OK;
}

} // namespace d3d7
