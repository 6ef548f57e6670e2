// The render device's dynamic vertex buffers.
#include "devices/render_d3d7/CKEMDynamicVertexBuffer.h"

// The description asks for kCapacity vertices of the given FVF, and the caller's vertex size is
// kept to turn a vertex index into a byte offset in Lock.
CKEMDynamicVertexBuffer::CKEMDynamicVertexBuffer(DWORD fvf, uint32_t size) : vertexSize(size)
{
    desc.dwSize = sizeof(D3DVERTEXBUFFERDESC);
    desc.dwCaps = 0;
    desc.dwFVF = fvf;
    desc.dwNumVertices = kCapacity;
}

CKEMDynamicVertexBuffer::~CKEMDynamicVertexBuffer() { Release(); }

HRESULT CKEMDynamicVertexBuffer::Create(IDirect3D7* d3d)
{
    Release();
    // A fresh platform buffer starts with a discarding lock, so the first Lock after Create writes
    // from vertex 0.
    discard = 1;
    used = 0;
    if (!d3d)
        return E_INVALIDARG;
    HRESULT hr = d3d->CreateVertexBuffer(&desc, &buffer, 0);
    if (FAILED(hr))
        buffer = nullptr;
    return hr;
}

void CKEMDynamicVertexBuffer::Release()
{
    if (!buffer)
        return;
    if (locked)
        buffer->Unlock();
    locked = 0;
    buffer->Release();
    buffer = nullptr;
}

uint8_t* CKEMDynamicVertexBuffer::Lock(uint32_t n)
{
    if (n > kCapacity || !buffer)
        return nullptr;
    DWORD flags;
    // Example: with used at 24000 and n at 2000, 26000 exceeds 25000, so the contents are
    // discarded and writing restarts at 0. Otherwise NOOVERWRITE appends behind vertices a draw
    // may still read.
    if (discard || used + n > kCapacity) {
        flags = DDLOCK_NOSYSLOCK | DDLOCK_DISCARDCONTENTS;
        used = 0;
        discard = 0;
    } else {
        flags = DDLOCK_NOSYSLOCK | DDLOCK_NOOVERWRITE;
    }
    void* data = nullptr;
    if (FAILED(buffer->Lock(flags, &data, nullptr)) || !data)
        return nullptr;
    locked = 1;
    start = used;
    used += n;
    // The platform lock maps the whole buffer, so the caller's room begins start vertices in:
    // start 100 with 32-byte vertices gives byte 3200.
    return static_cast<uint8_t*>(data) + (size_t)start * vertexSize;
}

void CKEMDynamicVertexBuffer::Unlock()
{
    if (buffer && locked)
        buffer->Unlock();
    locked = 0;
}
