/*
 * Turns a .X file into a frame tree. Load enumerates the top-level data objects. ReadFrame builds
 * frames recursively and hands each mesh to ReadMesh, which gathers positions, faces and the child
 * normal, texture-coordinate and material data into one CKEMSurface. ReadAnimationSet attaches
 * matrix keys to frames found by name under the root. Blob reads each object's packed bytes in
 * order with bounds checks, and ComRef releases every interface the file API hands out.
 */
#include "engine/CKEMXSceneLoader.h"

#include "engine/CKEMFrame.h"
#include "engine/CKEMMesh.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSurface.h"
#include "platform/dxfile/DXFile.h"
#include "platform/dxfile/DXFileTemplates.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Releases an interface when it goes out of scope.
template <class T>
struct ComRef {
    ComRef() = default;
    explicit ComRef(T* q) : p(q) {}
    ~ComRef()
    {
        if (p)
            p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return p; }
    // Lets an interface query write straight into p; use it only while p is empty, since an
    // earlier pointer would be overwritten without a release.
    void** Out() { return reinterpret_cast<void**>(&p); }
    T* p = nullptr;
};

// A data object's packed members, read front to back; every read checks what is left.
class Blob {
public:
    bool Open(IDirectXFileData* data)
    {
        DWORD size = 0;
        void* bytes = nullptr;
        // A null member name asks GetData for the object's whole data block at once.
        if (FAILED(data->GetData(nullptr, &size, &bytes)))
            return false;
        p = static_cast<const uint8_t*>(bytes);
        // A null data pointer counts as an empty block, so every later read fails rather than
        // reading through null.
        left = bytes ? size : 0;
        return true;
    }
    size_t Size() const { return left; }
    // Room for count items of itemSize bytes.
    bool Has(uint32_t count, size_t itemSize) const { return static_cast<uint64_t>(count) * itemSize <= left; }
    bool Dword(uint32_t& v) { return Take(&v, 4); }
    bool Float(float& v) { return Take(&v, 4); }
    bool Floats(float* v, int n) { return Take(v, static_cast<size_t>(n) * 4); }
    // String members are stored as pointers to text the file object owns: the pointer is copied
    // out first, then its text is copied into s, and a null pointer reads as empty.
    bool String(std::string& s)
    {
        const char* text = nullptr;
        if (!Take(&text, sizeof(text)))
            return false;
        s = text ? text : "";
        return true;
    }
    bool Skip(size_t n)
    {
        if (n > left)
            return false;
        p += n;
        left -= n;
        return true;
    }

private:
    bool Take(void* out, size_t n)
    {
        if (n > left)
            return false;
        // An empty list has no storage to copy into.
        if (n > 0)
            memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    const uint8_t* p = nullptr;
    size_t left = 0;
};

// One material as read, with the texture file name as the file writes it, path included.
struct MaterialEntry {
    CKEMMaterial material;
    std::string texture;
};

// False when the type cannot be read, so callers pass such objects over.
bool IsType(IDirectXFileData* data, const GUID& type)
{
    const GUID* t = nullptr;
    return SUCCEEDED(data->GetType(&t)) && t && *t == type;
}

// The first GetName call only asks for the length. The buffer holds one extra zero byte, so the
// name ends even if that length leaves out the terminator. An unnamed object gives an empty name
// and true.
bool NameOf(IDirectXFileObject* object, std::string& name)
{
    DWORD length = 0;
    if (FAILED(object->GetName(nullptr, &length)))
        return false;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (length > 0 && FAILED(object->GetName(buffer.data(), &length)))
        return false;
    name = buffer.data();
    return true;
}

// Calls visit(data, reference) for each child in order, one of them null,
// until visit returns false or the children end.
template <class Visit>
void ForEachChild(IDirectXFileData* parent, Visit visit)
{
    // Each child is wrapped in ComRef at once, so it is released whatever its kind; objects that
    // are neither data nor references are passed over.
    for (;;) {
        IDirectXFileObject* raw = nullptr;
        // Any result other than DXFILE_OK ends the walk, the end of the children included.
        if (parent->GetNextObject(&raw) != DXFILE_OK || !raw)
            return;
        ComRef<IDirectXFileObject> object(raw);
        ComRef<IDirectXFileData> data;
        ComRef<IDirectXFileDataReference> reference;
        bool more = true;
        if (SUCCEEDED(object->QueryInterface(IID_IDirectXFileData, data.Out())))
            more = visit(data.p, static_cast<IDirectXFileDataReference*>(nullptr));
        else if (SUCCEEDED(object->QueryInterface(IID_IDirectXFileDataReference, reference.Out())))
            more = visit(static_cast<IDirectXFileData*>(nullptr), reference.p);
        if (!more)
            return;
    }
}

// Faces as fans (i0, i(k-1), ik), each index cut to its low 16 bits; false when the data runs short.
bool ReadFaces(Blob& blob, std::vector<uint32_t>& corners)
{
    uint32_t faces;
    if (!blob.Dword(faces))
        return false;
    for (uint32_t f = 0; f < faces; ++f) {
        uint32_t n;
        // Has checks the whole index list up front, so the unchecked Dword reads below cannot run
        // short.
        if (!blob.Dword(n) || !blob.Has(n, 4))
            return false;
        std::vector<uint32_t> face(n);
        for (uint32_t& i : face) {
            blob.Dword(i);
            i &= 0xFFFF;
        }
        for (uint32_t k = 2; k < n; ++k)
            corners.insert(corners.end(), {face[0], face[k - 1], face[k]});
    }
    return true;
}

// Twelve bytes per vector; the count is checked against the remaining bytes before resizing, so a
// damaged count cannot size the list past the data.
bool ReadVectors(Blob& blob, std::vector<CKEMVector3>& out)
{
    uint32_t n;
    if (!blob.Dword(n) || !blob.Has(n, 12))
        return false;
    out.resize(n);
    for (CKEMVector3& v : out)
        blob.Floats(&v.x, 3);
    return true;
}

// Eleven floats: the four-part face colour, the specular power, then the specular and emissive
// colours. The face colour also serves as the ambient colour. Shorter data adds no entry.
void ReadMaterial(IDirectXFileData* object, std::vector<MaterialEntry>& entries)
{
    Blob blob;
    float f[11];
    if (!blob.Open(object) || !blob.Floats(f, 11))
        return;
    MaterialEntry e;
    e.material.diffuse = CKEMColorRGBA(f[0], f[1], f[2], f[3]);
    e.material.ambient = CKEMColorRGB(f[0], f[1], f[2]);
    e.material.power = f[4];
    e.material.specular = CKEMColorRGB(f[5], f[6], f[7]);
    e.material.emissive = CKEMColorRGB(f[8], f[9], f[10]);
    // Only the first child may name the texture.
    IDirectXFileObject* raw = nullptr;
    if (object->GetNextObject(&raw) == DXFILE_OK && raw) {
        ComRef<IDirectXFileObject> child(raw);
        ComRef<IDirectXFileData> data;
        Blob name;
        if (SUCCEEDED(child->QueryInterface(IID_IDirectXFileData, data.Out())) &&
            IsType(data.p, TID_D3DRMTextureFilename) && name.Open(data.p))
            name.String(e.texture);
    }
    // The entry is added with or without a texture name; an empty name means none.
    entries.push_back(e);
}

// Materials may sit inline or be references to materials declared elsewhere in the file. Both
// kinds are read in child order, and children of other types are ignored.
void ReadMaterialList(IDirectXFileData* list, std::vector<MaterialEntry>& entries)
{
    ForEachChild(list, [&](IDirectXFileData* data, IDirectXFileDataReference* reference) {
        if (data) {
            if (IsType(data, TID_D3DRMMaterial))
                ReadMaterial(data, entries);
        } else {
            ComRef<IDirectXFileData> resolved;
            if (SUCCEEDED(reference->Resolve(&resolved.p)) && resolved.p && IsType(resolved.p, TID_D3DRMMaterial))
                ReadMaterial(resolved.p, entries);
        }
        return true;
    });
}

// The text after the last "\\" or "/".
std::string FilePart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mesh object holds the positions and then the faces, and its children add normals, texture
// coordinates and materials. Any unreadable part abandons the mesh before a CKEMMesh is created,
// so the frame gets nothing.
void ReadMesh(IDirectXFileData* object, CKEMFrame* frame)
{
    std::string name;
    Blob blob;
    if (!NameOf(object, name) || !blob.Open(object))
        return;
    std::vector<CKEMVector3> positions;
    std::vector<uint32_t> corners;
    if (!ReadVectors(blob, positions) || !ReadFaces(blob, corners))
        return;

    uint32_t materialCount = 0;
    std::vector<MaterialEntry> materials;
    std::vector<CKEMVector3> normals;
    std::vector<uint32_t> normalCorners;
    std::vector<float> texCoords;
    uint32_t texCoordCount = 0;
    bool damaged = false;
    // References among the children are passed over; a damaged child stops the walk at once
    // through the false return.
    ForEachChild(object, [&](IDirectXFileData* data, IDirectXFileDataReference*) {
        if (!data)
            return true;
        Blob child;
        if (IsType(data, TID_D3DRMMeshMaterialList)) {
            // The material count is the list's first member. The per-face material indices after
            // it are not read, since the surface takes only the first material.
            damaged = !child.Open(data) || !child.Dword(materialCount);
            if (!damaged)
                ReadMaterialList(data, materials);
        } else if (IsType(data, TID_D3DRMMeshNormals)) {
            // Normal faces are fanned exactly like position faces, so entry i of both corner lists
            // belongs to the same triangle corner.
            damaged = !child.Open(data) || !ReadVectors(child, normals) || !ReadFaces(child, normalCorners);
        } else if (IsType(data, TID_D3DRMMeshTextureCoords)) {
            // Eight bytes per coordinate pair; the count is checked against the data before the
            // list is sized.
            damaged = !child.Open(data) || !child.Dword(texCoordCount) || !child.Has(texCoordCount, 8);
            if (!damaged) {
                texCoords.resize(static_cast<size_t>(texCoordCount) * 2);
                child.Floats(texCoords.data(), static_cast<int>(texCoords.size()));
            }
        }
        return !damaged;
    });
    if (damaged)
        return;

    auto* mesh = new CKEMMesh;
    // The mesh is attached before the material count is checked, so the frame owns it even when it
    // gets no surface.
    frame->AddGeometry(mesh);
    // Several materials would need a surface each: such a mesh is kept but draws nothing.
    if (materialCount > 1)
        return;
    auto* surface = new CKEMSurface;
    mesh->AddSurface(surface);
    // Every triangle corner becomes its own vertex, copying shared positions, and the surface is
    // drawn without indices: six quad faces give 12 triangles and 36 vertices.
    surface->vertices.assign(corners.size(), CKEMVertex{});
    for (size_t i = 0; i < corners.size(); ++i) {
        // An index beyond the vertex list leaves the corner at the origin.
        if (corners[i] < positions.size()) {
            const CKEMVector3& p = positions[corners[i]];
            surface->vertices[i].x = p.x, surface->vertices[i].y = p.y, surface->vertices[i].z = p.z;
        }
    }
    if (!normals.empty()) {
        // Normals are set only for corners both lists cover; corners past a shorter normal list
        // keep the zero normal of CKEMVertex{}.
        for (size_t i = 0; i < corners.size() && i < normalCorners.size(); ++i) {
            if (normalCorners[i] < normals.size()) {
                const CKEMVector3& n = normals[normalCorners[i]];
                surface->vertices[i].nx = n.x, surface->vertices[i].ny = n.y, surface->vertices[i].nz = n.z;
            }
        }
    }
    // Without a material list the surface keeps its constructor's white material and no texture.
    if (!materials.empty()) {
        surface->material = materials[0].material;
        const std::string file = FilePart(materials[0].texture);
        int32_t id = -1;
        // id stays -1 when there is no texture name or no resource manager.
        if (g_pResourceManager && !file.empty())
            g_pResourceManager->LoadSceneTexture(file.c_str(), &id);
        surface->texture = id;
    }
    // Coordinates are used only when there is one per position. They are taken in corner order
    // when the corner count also equals that number, else through each corner's position index: 4
    // positions and 6 corners read by position, 6 positions and 6 corners read in corner order.
    if (texCoordCount == positions.size() && texCoordCount > 0) {
        const bool perCorner = corners.size() == texCoordCount;
        for (size_t i = 0; i < corners.size(); ++i) {
            const size_t at = perCorner ? i : corners[i];
            if (at < texCoordCount) {
                surface->vertices[i].u0 = texCoords[at * 2];
                surface->vertices[i].v0 = texCoords[at * 2 + 1];
            }
        }
    }
}

// Reads a frame into the slot: an empty slot takes it (the first top-level
// frame becomes the root), a slot holding a frame gets it as a child.
void ReadFrame(IDirectXFileData* object, CKEMFrame** slot)
{
    std::string name;
    if (!NameOf(object, name))
        return;
    auto* frame = new CKEMFrame;
    frame->SetName(name.c_str());
    frame->SetMatrix(CKEMMatrix44::one);
    CKEMFrame* parent = *slot;
    // An empty slot takes the frame before its children are read; a slot already holding a frame
    // gets this one as a child only after its children are read and only if it is kept.
    if (!parent)
        *slot = frame;
    bool discard = false;
    ForEachChild(object, [&](IDirectXFileData* data, IDirectXFileDataReference*) {
        if (!data)
            return true;
        if (IsType(data, TID_D3DRMFrame)) {
            // The nested call gets a slot holding this frame, so it adds its frame as a child here
            // instead of taking the slot.
            CKEMFrame* self = frame;
            ReadFrame(data, &self);
        } else if (IsType(data, TID_D3DRMMesh)) {
            ReadMesh(data, frame);
        } else if (IsType(data, TID_D3DRMFrameTransformMatrix)) {
            Blob blob;
            // Only a transform whose data cannot be opened discards the frame; data of the wrong
            // size is ignored and the starting matrix kept.
            if (!blob.Open(data)) {
                discard = true;
                return false;
            }
            float m[16];
            // Exactly sixteen floats, 64 bytes; any other size leaves the matrix as it was.
            if (blob.Size() == sizeof(m) && blob.Floats(m, 16))
                frame->SetMatrix(CKEMMatrix44(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                                              m[11], m[12], m[13], m[14], m[15]));
        }
        return true;
    });
    if (discard) {
        // A root that goes leaves its slot empty for the next top-level frame.
        if (*slot == frame)
            *slot = nullptr;
        delete frame;
        return;
    }
    // A nested frame, or a top-level frame after the first, is attached only once it is complete.
    if (parent)
        parent->AddChild(frame);
}

// Matrix keys (type 4, sixteen values); keys of other types are passed over.
void ReadKeys(IDirectXFileData* object, std::vector<CKEMFrame::Key>& keys)
{
    Blob blob;
    uint32_t type, count;
    if (!blob.Open(object) || !blob.Dword(type) || !blob.Dword(count))
        return;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t ticks, values;
        // The value count is checked against the data before anything is read, which also keeps
        // the Skip below within bounds.
        if (!blob.Dword(ticks) || !blob.Dword(values) || !blob.Has(values, 4))
            return;
        float m[16];
        if (type != 4 || values != 16 || !blob.Floats(m, 16)) {
            blob.Skip(static_cast<size_t>(values) * 4);
            continue;
        }
        CKEMFrame::Key key;
        // Ticks are divided by 4800: a key at 9600 ticks gets the time 2.0.
        key.time = static_cast<float>(ticks / 4800.0);
        key.matrix = CKEMMatrix44(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12],
                                  m[13], m[14], m[15]);
        keys.push_back(key);
    }
}

// An animation names its frame through a reference among its children and holds its keys in key
// children. Keys from every key child go to one frame, the one the last reference named.
void ReadAnimation(IDirectXFileData* object, CKEMFrame* root)
{
    std::vector<CKEMFrame::Key> keys;
    CKEMFrame* target = nullptr;
    bool dropped = false;
    ForEachChild(object, [&](IDirectXFileData* data, IDirectXFileDataReference* reference) {
        if (data) {
            if (IsType(data, TID_D3DRMAnimationKey))
                ReadKeys(data, keys);
            return true;
        }
        ComRef<IDirectXFileData> resolved;
        std::string name;
        // A reference that cannot be resolved or named drops the whole animation, keys read before
        // it included.
        if (FAILED(reference->Resolve(&resolved.p)) || !resolved.p || !NameOf(resolved.p, name)) {
            dropped = true;
            return false;
        }
        // A name not found under the root leaves no target, so the keys are dropped unless a later
        // reference finds a frame.
        target = root->FindByName(name.c_str());
        return true;
    });
    if (!dropped && target && !keys.empty())
        target->SetKeys(keys.data(), static_cast<int>(keys.size()));
}

// Each animation in the set is read on its own; other children are ignored.
void ReadAnimationSet(IDirectXFileData* object, CKEMFrame* root)
{
    ForEachChild(object, [&](IDirectXFileData* data, IDirectXFileDataReference*) {
        if (data && IsType(data, TID_D3DRMAnimation))
            ReadAnimation(data, root);
        return true;
    });
}

} // namespace

// The templates are registered before enumeration so that frame, mesh and animation objects can be
// parsed.
CKEMFrame* CKEMXSceneLoader::Load(const char* path)
{
    if (!path || !*path)
        return nullptr;
    ComRef<IDirectXFile> file;
    if (FAILED(DirectXFileCreate(&file.p)) || !file.p)
        return nullptr;
    if (FAILED(file->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES)))
        return nullptr;
    ComRef<IDirectXFileEnumObject> objects;
    if (FAILED(file->CreateEnumObject(const_cast<char*>(path), DXFILELOAD_FROMFILE, &objects.p)) || !objects.p)
        return nullptr;

    // The first top-level frame fills root; later ones are read into the same slot and become its
    // children, and animation sets met before any frame are passed over.
    CKEMFrame* root = nullptr;
    HRESULT hr;
    for (;;) {
        ComRef<IDirectXFileData> object;
        hr = objects->GetNextDataObject(&object.p);
        if (FAILED(hr) || !object.p)
            break;
        if (IsType(object.p, TID_D3DRMFrame))
            ReadFrame(object.p, &root);
        else if (IsType(object.p, TID_D3DRMAnimationSet) && root)
            ReadAnimationSet(object.p, root);
    }
    // Only running out of objects counts as a full read; any other stop deletes whatever was
    // built.
    if (hr != DXFILEERR_NOMOREOBJECTS) {
        delete root;
        return nullptr;
    }
    return root;
}
