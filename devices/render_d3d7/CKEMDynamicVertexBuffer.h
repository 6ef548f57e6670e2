// One of the render device's two dynamic vertex buffers (one per vertex
// format). Within a frame the buffer fills front to back without waiting for
// the graphics processor; the first draw of a frame, and any draw that does
// not fit behind what was written, starts it over with discarded contents.
#pragma once

#include "platform/d3d7/D3D.h"

#include <cstdint>

class CKEMDynamicVertexBuffer {
public:
    static constexpr uint32_t kCapacity = 25000;

    CKEMDynamicVertexBuffer(DWORD fvf, uint32_t vertexSize);
    ~CKEMDynamicVertexBuffer();
    CKEMDynamicVertexBuffer(const CKEMDynamicVertexBuffer&) = delete;
    CKEMDynamicVertexBuffer& operator=(const CKEMDynamicVertexBuffer&) = delete;

    // Creates the platform buffer; a failure leaves the buffer without one (draws then fail).
    HRESULT Create(IDirect3D7* d3d);
    // Unlocks the platform buffer if locked and releases it.
    void Release();

    // Room for n vertices: the first one's address, or null (too many, no platform
    // buffer, or a failed lock). Start() then tells where they begin.
    uint8_t* Lock(uint32_t n);
    void Unlock();
    // The next lock starts the buffer over (every frame begins so).
    void MarkDiscard() { discard = 1; }

    uint32_t Start() const { return start; }
    uint32_t VertexSize() const { return vertexSize; }

    IDirect3DVertexBuffer7* buffer = nullptr;
    D3DVERTEXBUFFERDESC desc;
    int locked = 0;
    uint32_t used = 0; // vertices written since the last discard
    int discard = 1;

private:
    uint32_t vertexSize;
    uint32_t start = 0;
};
