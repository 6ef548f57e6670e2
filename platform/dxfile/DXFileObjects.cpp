// The interface objects: the file object with its registered templates, the
// enumerator over one opened file, data objects and references. Every object
// counts its references; data objects keep the file's state alive, so that a
// reference can still be resolved after the enumerator is released.
#include "DXFileInternal.h"
#include "DXFileTemplates.h"

#include "platform/win32/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Our own ids for the file interfaces.
const IID IID_IDirectXFileObject = {0x51A1C3E1, 0x44B3, 0x4C1E, {0x9A, 0x35, 0x0D, 0x1F, 0x6E, 0x2A, 0x00, 0x01}};
const IID IID_IDirectXFileData = {0x51A1C3E1, 0x44B3, 0x4C1E, {0x9A, 0x35, 0x0D, 0x1F, 0x6E, 0x2A, 0x00, 0x02}};
const IID IID_IDirectXFileDataReference = {0x51A1C3E1, 0x44B3, 0x4C1E,
                                           {0x9A, 0x35, 0x0D, 0x1F, 0x6E, 0x2A, 0x00, 0x03}};

namespace dxfile {

namespace {

// The most a model file may hold: the bundled ones are a few hundred KB, and a
// text mesh of a million vertices still fits.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Reference counting shared by every interface object.
template <class Interface>
class Counted : public Interface {
public:
    // Each interface object adds one to the live count here and takes it back in the destructor,
    // so the count returns to its old value only when every object handed out has been released.
    Counted() { CountLive(1); }
    virtual ~Counted() { CountLive(-1); }
    // The count starts at 1, so a new object belongs to whoever created it and is handed out
    // without a further AddRef.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        // The decremented value is copied before the delete, so no member is read after the object
        // is gone.
        const ULONG left = --refs;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ULONG refs = 1;
};

// QueryInterface of an object that offers IUnknown and the ids listed, all through `self`.
HRESULT Query(IUnknown* self, REFIID iid, void** out, std::initializer_list<const IID*> offered)
{
    // The out pointer is cleared before the id check, so a caller sees null on E_NOINTERFACE.
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // IUnknown is accepted by every object; an empty list, as for the file and enumerator, offers
    // nothing beyond it.
    if (iid != IID_IUnknown && std::none_of(offered.begin(), offered.end(), [&](const IID* o) { return *o == iid; }))
        return E_NOINTERFACE;
    // The caller gets its own reference and must release it.
    self->AddRef();
    *out = self;
    return S_OK;
}

// One opened file: its bytes, its templates and the top-level objects read so far.
struct FileState {
    // The whole file, which the lexer reads in place; the parser is declared after it and so is
    // destroyed before these bytes.
    std::vector<char> bytes;
    // A copy of the file object's registered templates made when enumeration starts, grown by
    // templates declared inside this file; the parser points at it.
    TemplateTable table;
    std::unique_ptr<Parser> parser;
    // Top-level objects in the order enumerated; Resolve searches only these, so a reference to an
    // object not yet enumerated is not found.
    std::vector<std::shared_ptr<Node>> read;
};

// With a null buffer only the needed length is returned, which counts the terminator: a name
// "Frame1" needs 7.
HRESULT CopyName(const std::string& name, LPSTR buffer, LPDWORD length)
{
    if (!length)
        return DXFILEERR_BADVALUE;
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer) {
        if (*length < needed)
            return DXFILEERR_BADVALUE;
        memcpy(buffer, name.c_str(), needed);
    }
    *length = needed;
    return DXFILE_OK;
}

// Depth first: the node itself, then its data-object children in order, skipping reference
// children; the reference is matched by name when it has one, otherwise by id.
std::shared_ptr<Node> FindNode(const std::shared_ptr<Node>& node, const Node::Child& ref)
{
    const bool byName = !ref.refName.empty();
    if (byName ? node->name == ref.refName : IsEqualGUID(node->id, ref.refId))
        return node;
    for (const Node::Child& c : node->children)
        if (c.node)
            if (std::shared_ptr<Node> found = FindNode(c.node, ref))
                return found;
    return nullptr;
}

class DataObject : public Counted<IDirectXFileData> {
public:
    // Holding the file state keeps the bytes, template table and the nodes that Resolve searches
    // alive after the enumerator is released.
    DataObject(std::shared_ptr<Node> node_, std::shared_ptr<FileState> file_)
        : node(std::move(node_)), file(std::move(file_))
    {
    }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return Query(this, iid, out, {&IID_IDirectXFileObject, &IID_IDirectXFileData});
    }
    HRESULT GetName(LPSTR buffer, LPDWORD length) override
    {
        if (HRESULT hr = Hooked("GetName", node->templateName); hr != S_OK)
            return hr;
        return CopyName(node->name, buffer, length);
    }
    HRESULT GetId(LPGUID id) override
    {
        if (!id)
            return DXFILEERR_BADVALUE;
        *id = node->id;
        return DXFILE_OK;
    }
    HRESULT GetData(LPCSTR member, DWORD* size, void** data) override
    {
        if (HRESULT hr = Hooked("GetData", node->templateName); hr != S_OK)
            return hr;
        if (!size || !data)
            return DXFILEERR_BADVALUE;
        // Only the whole data block is offered; naming any member gives DXFILEERR_NOTFOUND.
        if (member)
            return DXFILEERR_NOTFOUND;
        *size = static_cast<DWORD>(node->data.size());
        *data = node->data.empty() ? nullptr : node->data.data();
        return DXFILE_OK;
    }
    HRESULT GetType(const GUID** type) override
    {
        if (!type)
            return DXFILEERR_BADVALUE;
        *type = &node->type;
        return DXFILE_OK;
    }
    HRESULT GetNextObject(IDirectXFileObject** child) override;

private:
    std::shared_ptr<Node> node;
    std::shared_ptr<FileState> file;
    // Cursor into the node's children; each successful GetNextObject advances it and nothing
    // rewinds it.
    size_t nextChild = 0;
};

class Reference : public Counted<IDirectXFileDataReference> {
public:
    Reference(Node::Child ref_, std::shared_ptr<FileState> file_) : ref(std::move(ref_)), file(std::move(file_)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        return Query(this, iid, out, {&IID_IDirectXFileObject, &IID_IDirectXFileDataReference});
    }
    HRESULT GetName(LPSTR buffer, LPDWORD length) override
    {
        if (HRESULT hr = Hooked("GetName"); hr != S_OK)
            return hr;
        return CopyName(ref.refName, buffer, length);
    }
    HRESULT GetId(LPGUID id) override
    {
        if (!id)
            return DXFILEERR_BADVALUE;
        *id = ref.refId;
        return DXFILE_OK;
    }
    HRESULT Resolve(IDirectXFileData** out) override
    {
        if (HRESULT hr = Hooked("Resolve"); hr != S_OK)
            return hr;
        if (!out)
            return DXFILEERR_BADVALUE;
        *out = nullptr;
        // Top-level objects are searched in read order and the first match wins.
        for (const std::shared_ptr<Node>& top : file->read) {
            if (std::shared_ptr<Node> found = FindNode(top, ref)) {
                *out = new DataObject(found, file);
                return DXFILE_OK;
            }
        }
        return DXFILEERR_NOTFOUND;
    }

private:
    Node::Child ref;
    std::shared_ptr<FileState> file;
};

HRESULT DataObject::GetNextObject(IDirectXFileObject** child)
{
    if (HRESULT hr = Hooked("GetNextObject", node->templateName); hr != S_OK)
        return hr;
    if (!child)
        return DXFILEERR_BADVALUE;
    *child = nullptr;
    if (nextChild >= node->children.size())
        return DXFILEERR_NOMOREOBJECTS;
    // A child with a node becomes a data object; one without is a reference and keeps its name and
    // id for Resolve.
    const Node::Child& c = node->children[nextChild++];
    if (c.node)
        *child = new DataObject(c.node, file);
    else
        *child = new Reference(c, file);
    return DXFILE_OK;
}

class EnumObject : public Counted<IDirectXFileEnumObject> {
public:
    explicit EnumObject(std::shared_ptr<FileState> file_) : file(std::move(file_)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override { return Query(this, iid, out, {}); }
    HRESULT GetNextDataObject(IDirectXFileData** out) override
    {
        if (HRESULT hr = Hooked("GetNextDataObject"); hr != S_OK)
            return hr;
        if (!out)
            return DXFILEERR_BADVALUE;
        *out = nullptr;
        std::shared_ptr<Node> node;
        // The parser keeps its first error, so once a file is found damaged every later call
        // returns that same error.
        const HRESULT hr = file->parser->Next(&node);
        if (hr != S_OK)
            return hr;
        // Recorded before it is handed out so that references read later can resolve to it or to
        // anything inside it.
        file->read.push_back(node);
        *out = new DataObject(node, file);
        return DXFILE_OK;
    }

private:
    std::shared_ptr<FileState> file;
};

class File : public Counted<IDirectXFile> {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override { return Query(this, iid, out, {}); }
    HRESULT CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options, IDirectXFileEnumObject** out) override
    {
        if (HRESULT hr = Hooked("CreateEnumObject"); hr != S_OK)
            return hr;
        if (!out)
            return DXFILEERR_BADVALUE;
        *out = nullptr;
        // Only loading from a file name is taken; any other load option is refused.
        if (!source || options != DXFILELOAD_FROMFILE)
            return DXFILEERR_BADVALUE;
        auto state = std::make_shared<FileState>();
        // Any failure to read the file, including one over kMaxFileBytes, is reported as
        // DXFILEERR_FILENOTFOUND.
        if (!ReadRegularFile(static_cast<const char*>(source), kMaxFileBytes, state->bytes))
            return DXFILEERR_FILENOTFOUND;
        HRESULT hr;
        std::unique_ptr<Lexer> lexer = OpenBody(state->bytes.data(), state->bytes.size(), &hr);
        if (!lexer)
            return hr;
        // Copied, so templates registered later do not change this enumeration and templates
        // declared in the file stay out of the file object's table.
        state->table = templates;
        // The parser keeps a pointer to this table; the state owns both and lives on the heap, so
        // the address holds for the parser's life.
        state->parser = std::make_unique<Parser>(std::move(lexer), &state->table);
        *out = new EnumObject(std::move(state));
        return DXFILE_OK;
    }
    HRESULT RegisterTemplates(LPVOID data, DWORD size) override
    {
        if (HRESULT hr = Hooked("RegisterTemplates"); hr != S_OK)
            return hr;
        if (!data || size == 0)
            return DXFILEERR_BADVALUE;
        HRESULT hr;
        std::unique_ptr<Lexer> lexer = OpenBody(static_cast<const char*>(data), size, &hr);
        if (!lexer)
            return hr;
        // All or nothing: a block that fails adds none of its templates.
        TemplateTable grown = templates;
        // The parser adds into the copy; TemplatesOnly treats any data object in the block as a
        // parse error.
        Parser parser(std::move(lexer), &grown);
        hr = parser.TemplatesOnly();
        if (hr != S_OK)
            return hr;
        templates = std::move(grown);
        return DXFILE_OK;
    }

private:
    // Templates registered so far, copied into each enumerator when it is created.
    TemplateTable templates;
};

} // namespace

} // namespace dxfile

HRESULT DirectXFileCreate(IDirectXFile** out)
{
    if (HRESULT hr = dxfile::Hooked("DirectXFileCreate"); hr != S_OK)
        return hr;
    if (!out)
        return DXFILEERR_BADVALUE;
    *out = new dxfile::File;
    return DXFILE_OK;
}
