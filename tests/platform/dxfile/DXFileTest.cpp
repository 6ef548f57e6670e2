// The DirectX file stand-in read as the .X loader reads it: the standard
// template block, text files with the separators and comments exporters
// write, binary files with templates of their own, references, and files
// that are compressed, of another kind or damaged.
#include "tests/platform/dxfile/XBinaryWriter.h"
#include "platform/dxfile/DXFile.h"
#include "platform/dxfile/DXFileTemplates.h"
#include "platform/dxfile/TestHooks.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A top-level or child object as the test sees it: type, name, packed data and children.
struct Seen {
    // The template GUID that GetType reports for the object; Read copies it out of the pointer it
    // is handed.
    GUID type{};
    std::string name;
    // A copy of the object's packed bytes from GetData; it stays empty when the reported size is
    // zero.
    std::vector<uint8_t> data;
    // Children in the order GetNextObject yields them; a reference child has only `reference`
    // filled in.
    std::vector<Seen> children;
    std::string reference;  // set for a reference child: the resolved object's name, or "?" when it does not resolve
};

// Uses the two-call pattern: a null buffer first to learn the length, then a buffer of that length
// to fill.
std::string NameOf(IDirectXFileObject* o)
{
    DWORD length = 0;
    EXPECT_EQ(o->GetName(nullptr, &length), DXFILE_OK);
    std::string name(length, '\0');
    EXPECT_EQ(o->GetName(name.data(), &length), DXFILE_OK);
    // The reported length counts the terminating NUL, so "Box01" comes back as 6 and is cut to 5;
    // a length of zero leaves the name empty.
    name.resize(length ? length - 1 : 0);
    return name;
}

// Data objects held until the test ends, so that strings in their data stay readable.
std::vector<IDirectXFileData*> g_held;

// Walks one data object and all its descendants recursively; data children become nested Seen
// values, and reference children become a resolved name. Children that are neither are released
// and left out.
Seen Read(IDirectXFileData* d)
{
    // The extra reference keeps the object alive after the caller releases it, so pointers packed
    // into its data, such as STRING members, can still be read; TearDown drops these references.
    d->AddRef();
    g_held.push_back(d);
    Seen s;
    const GUID* type = nullptr;
    EXPECT_EQ(d->GetType(&type), DXFILE_OK);
    s.type = *type;
    s.name = NameOf(d);
    DWORD size = 0;
    void* data = nullptr;
    // A null member name asks for the whole object's data; the size and a pointer come back, and
    // the bytes are copied when the size is non-zero.
    EXPECT_EQ(d->GetData(nullptr, &size, &data), DXFILE_OK);
    if (size)
        s.data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    IDirectXFileObject* child = nullptr;
    // Children end at the first result other than DXFILE_OK.
    while (d->GetNextObject(&child) == DXFILE_OK) {
        IDirectXFileData* cd = nullptr;
        IDirectXFileDataReference* cr = nullptr;
        // QueryInterface is what tells a data child from a reference child; each successful query
        // hands out its own reference, released at the end of its branch.
        if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&cd)) == S_OK) {
            s.children.push_back(Read(cd));
            cd->Release();
        } else if (child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&cr)) == S_OK) {
            Seen r;
            IDirectXFileData* target = nullptr;
            // A failed Resolve is recorded as "?", and target may still be null, which is why the
            // release below is guarded.
            r.reference = cr->Resolve(&target) == DXFILE_OK ? NameOf(target) : "?";
            if (target)
                target->Release();
            s.children.push_back(r);
            cr->Release();
        }
        // The child from GetNextObject holds its own reference, released in every branch.
        child->Release();
    }
    return s;
}

class DXFile : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears queued results and hook state left over from an earlier test before the file
        // object is made.
        DXFileHook_Reset();
        ASSERT_EQ(DirectXFileCreate(&file), DXFILE_OK);
        // The standard templates go in first, so Frame, Mesh, Material and the other built-in
        // types are known to every test.
        ASSERT_EQ(file->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES),
                  DXFILE_OK);
    }
    void TearDown() override
    {
        // The held data objects are released before the file object, and then the hook's
        // live-object count must reach zero. Any interface a test forgets to release fails here.
        for (IDirectXFileData* d : g_held)
            d->Release();
        g_held.clear();
        if (file)
            file->Release();
        DXFileHook_Reset();
        EXPECT_EQ(DXFileHook_LiveObjects(), 0) << "every interface released";
    }

    // Every top-level object of the file, and the code that ended the enumeration.
    HRESULT ReadAll(const std::string& bytes, std::vector<Seen>* out)
    {
        // The enumeration below opens the file by this same relative name.
        ScratchFolder::Write("model.x", bytes);
        IDirectXFileEnumObject* objects = nullptr;
        // A failure to open is returned unchanged, and `out` is left untouched.
        HRESULT hr = file->CreateEnumObject(const_cast<char*>("model.x"), DXFILELOAD_FROMFILE, &objects);
        if (hr != DXFILE_OK)
            return hr;
        IDirectXFileData* d = nullptr;
        // Objects read before a failure are still pushed. The returned code is
        // DXFILEERR_NOMOREOBJECTS on a clean end, or the error that stopped the enumeration.
        while ((hr = objects->GetNextDataObject(&d)) == DXFILE_OK) {
            out->push_back(Read(d));
            d->Release();
        }
        objects->Release();
        return hr;
    }

    ScratchFolder folder;
    IDirectXFile* file = nullptr;
};

// Reads one T at a byte offset with memcpy, so the offset need not be aligned for T. An offset
// that runs past the end records a test failure and returns a value-initialised T.
template <class T>
T At(const std::vector<uint8_t>& data, size_t offset)
{
    T v{};
    EXPECT_LE(offset + sizeof(T), data.size());
    if (offset + sizeof(T) <= data.size())
        memcpy(&v, data.data() + offset, sizeof(T));
    return v;
}

// A frame translated by (5, 6, 7) that holds a four-vertex quad mesh with one four-sided face.
const char kMeshText[] =
    "xof 0302txt 0032\n"
    "Frame Box01 {\n"
    "  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 5.0,6.0,7.0,1.0;; }\n"
    "  Mesh {\n"
    "    4;\n"
    "    0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;\n"
    "    1;\n"
    "    4;0,1,2,3;;\n"
    "  }\n"
    "}\n";

// The packed Mesh: nVertices, 4 x 3 floats, nFaces, {4, 0, 1, 2, 3}.
void ExpectQuadMesh(const Seen& frame)
{
    ASSERT_EQ(frame.children.size(), 2u);
    const Seen& matrix = frame.children[0];
    EXPECT_EQ(matrix.type, TID_D3DRMFrameTransformMatrix);
    ASSERT_EQ(matrix.data.size(), 64u);
    // The matrix packs 16 floats row by row. Offset 48 is float 12, the translation x of 5.0, and
    // offset 56 is float 14, the z of 7.0.
    EXPECT_EQ(At<float>(matrix.data, 48), 5.0f);
    EXPECT_EQ(At<float>(matrix.data, 56), 7.0f);
    const Seen& mesh = frame.children[1];
    EXPECT_EQ(mesh.type, TID_D3DRMMesh);
    // The Mesh packs as 4 bytes for nVertices, 4 × 3 floats of 4 bytes each (48), 4 bytes for
    // nFaces, and a face of 5 DWORDs (20), 76 bytes in all.
    ASSERT_EQ(mesh.data.size(), 4u + 48u + 4u + 20u);
    EXPECT_EQ(At<uint32_t>(mesh.data, 0), 4u);
    // Each vertex is 12 bytes, so the third vertex starts at 4 + 2 × 12 = 28, and its x there is
    // 1.0.
    EXPECT_EQ(At<float>(mesh.data, 4 + 24), 1.0f) << "third vertex x";
    // nFaces follows the 48 vertex bytes at 4 + 48 = 52; the face's index count is at 56, and its
    // last index at 56 + 16 = 72.
    EXPECT_EQ(At<uint32_t>(mesh.data, 52), 1u);
    EXPECT_EQ(At<uint32_t>(mesh.data, 56), 4u);
    EXPECT_EQ(At<uint32_t>(mesh.data, 72), 3u);
}

TEST_F(DXFile, ATextFileGivesItsObjectsWithPackedData)
{
    std::vector<Seen> top;
    // A clean read ends with DXFILEERR_NOMOREOBJECTS rather than DXFILE_OK.
    ASSERT_EQ(ReadAll(kMeshText, &top), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].type, TID_D3DRMFrame);
    EXPECT_EQ(top[0].name, "Box01");
    // A Frame carries no data of its own, only child objects.
    EXPECT_TRUE(top[0].data.empty());
    ExpectQuadMesh(top[0]);
    EXPECT_EQ(top[0].children[1].name, "") << "an unnamed object's name is empty";
}

// The same mesh as exporters write it: CR LF line ends, comments of both kinds,
// a list ended by "," and ";;" inside a list, version 0303, a header object.
TEST_F(DXFile, LooseSeparatorsCommentsAndLineEndsReadTheSame)
{
    const std::string loose =
        "xof 0303txt 0032\r\n"
        "// exported\r\n"
        "Header { 1; 0; 1; }\r\n"
        "# a comment\r\n"
        "Frame Box01 { // the box\r\n"
        "  FrameTransformMatrix {\r\n"
        "    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,\r\n"
        "    0.000000,0.000000,1.000000,0.000000,5.000000,6.000000,7.000000,1.000000;;\r\n"
        "  }\r\n"
        "  Mesh {\r\n"
        "    4;\r\n"
        "    0.0;0.0;0.0;;\r\n"
        "    1.0;0.0;0.0;;\r\n"
        "    1.0;1.0;0.0;,\r\n"
        "    0.0;1.0;0.0;,\r\n"
        "    1;\r\n"
        "    4;0;1;2;3;,\r\n"
        "  }\r\n"
        "}\r\n";
    std::vector<Seen> top;
    ASSERT_EQ(ReadAll(loose, &top), DXFILEERR_NOMOREOBJECTS);
    // The Header is a top-level object of its own, which puts the frame second. Its packed mesh
    // must match the strict text byte for byte.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].type, TID_D3DRMInfo);
    ExpectQuadMesh(top[1]);
}

// The quad as a binary file: numbers packed into integer and float lists.
XBinaryWriter BinaryQuad(const char* floatSize)
{
    // The float size in the header sets whether the writer stores 4-byte or 8-byte floats.
    XBinaryWriter w(floatSize);
    w.Open("Frame", "Box01");
    w.Open("FrameTransformMatrix").Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}).Close();
    // After the 12 vertex floats, the second integer list holds nFaces (1) and then the face: its
    // count 4 and the indices 0 to 3.
    w.Open("Mesh").Ints({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}).Ints({1, 4, 0, 1, 2, 3}).Close();
    w.Close();
    return w;
}

TEST_F(DXFile, ABinaryFileReadsLikeItsText)
{
    // With "0064" the file stores doubles, yet ExpectQuadMesh still requires 4-byte floats, so the
    // reader must pack FLOAT members as float whichever size the file uses.
    for (const char* floatSize : {"0032", "0064"}) {
        SCOPED_TRACE(floatSize);
        std::vector<Seen> top;
        ASSERT_EQ(ReadAll(BinaryQuad(floatSize).bytes, &top), DXFILEERR_NOMOREOBJECTS);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].name, "Box01");
        ExpectQuadMesh(top[0]);
    }
}

// Templates declared by the file, in either form, describe its own objects.
TEST_F(DXFile, TemplatesDeclaredInTheFileAreUnderstood)
{
    const GUID pairId = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The default header gives 4-byte floats.
    XBinaryWriter w;
    // template Pair { <id> DWORD n; array FLOAT v[n]; STRING label; [...] }
    w.Tok(XBinaryWriter::kTemplate).Name("Pair").Tok(XBinaryWriter::kOBrace).Guid(pairId);
    w.Tok(XBinaryWriter::kDword).Name("n").Tok(XBinaryWriter::kSemicolon);
    w.Tok(XBinaryWriter::kArray).Tok(XBinaryWriter::kFloat).Name("v").Tok(XBinaryWriter::kOBracket).Name("n");
    w.Tok(XBinaryWriter::kCBracket).Tok(XBinaryWriter::kSemicolon);
    // STRING goes in as a name token, since the writer has no keyword token for it.
    w.Name("STRING").Name("label").Tok(XBinaryWriter::kSemicolon);
    // The brackets around three dots form the open restriction `[...]` of the text version.
    w.Tok(XBinaryWriter::kOBracket).Tok(XBinaryWriter::kDot).Tok(XBinaryWriter::kDot).Tok(XBinaryWriter::kDot);
    w.Tok(XBinaryWriter::kCBracket).Tok(XBinaryWriter::kCBrace);
    // The object gives n = 2, then the two floats, then the label, in the order the template
    // declares them.
    w.Open("Pair", "p").Ints({2}).Floats({1.5f, 2.5f}).String("two").Close();

    const std::string text = "xof 0302txt 0032\n"
                             "template Pair { <12345678-1234-5678-0102-030405060708> DWORD n; array FLOAT v[n]; "
                             "STRING label; [...] }\n"
                             "Pair p { 2; 1.5, 2.5; \"two\"; }\n";
    // The binary and the text declaration must pack the object identically.
    for (const std::string& bytes : {w.bytes, text}) {
        std::vector<Seen> top;
        ASSERT_EQ(ReadAll(bytes, &top), DXFILEERR_NOMOREOBJECTS);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].type, pairId);
        // DWORD n takes 4 bytes and the two floats 8; STRING packs as a pointer, so its width
        // depends on the platform.
        ASSERT_EQ(top[0].data.size(), 4u + 8u + sizeof(char*));
        EXPECT_EQ(At<uint32_t>(top[0].data, 0), 2u);
        // The second float sits at 4 + 4 = 8, and the string pointer at 4 + 8 = 12.
        EXPECT_EQ(At<float>(top[0].data, 8), 2.5f);
        // The pointer is read out of the packed bytes. It stays valid because Read holds the data
        // object in g_held.
        EXPECT_STREQ(At<const char*>(top[0].data, 12), "two");
    }
}

TEST_F(DXFile, ReferencesResolveToObjectsReadBefore)
{
    // In the C++ literal, four backslashes put two into the file, and the reader must turn them
    // into one.
    const std::string text = "xof 0302txt 0032\n"
                             "Material Red { 1;0;0;1;; 10; 0;0;0;; 0;0;0;; TextureFilename { \"a\\\\b.png\"; } }\n"
                             "Frame Top { Frame Inner { } }\n"
                             "AnimationSet { Animation { { Inner } { Nowhere } } }\n"
                             "Mesh { 0;; 0;; MeshMaterialList { 1; 0;; { Red } } }\n";
    std::vector<Seen> top;
    ASSERT_EQ(ReadAll(text, &top), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(top.size(), 4u);
    // top[0] is Material Red, and its one child is the TextureFilename object.
    const Seen& texture = top[0].children.at(0);
    EXPECT_EQ(texture.type, TID_D3DRMTextureFilename);
    EXPECT_STREQ(At<const char*>(texture.data, 0), "a\\b.png") << "doubled backslashes are one";
    // top[2] is the AnimationSet. Its Animation child holds two references, one to the nested
    // frame Inner and one to a name that no object has.
    const Seen& animation = top[2].children.at(0);
    ASSERT_EQ(animation.children.size(), 2u);
    EXPECT_EQ(animation.children[0].reference, "Inner") << "a nested frame is found";
    EXPECT_EQ(animation.children[1].reference, "?");
    // top[3] is the Mesh; its MeshMaterialList child refers to Red, read earlier in the file.
    EXPECT_EQ(top[3].children.at(0).children.at(0).reference, "Red");
}

TEST_F(DXFile, ObjectsOfUnknownTemplatesArePassedOver)
{
    std::vector<Seen> top;
    // The first object is of a type that is not registered. It is skipped together with its nested
    // child, and the enumeration goes on to Frame F.
    ASSERT_EQ(ReadAll("xof 0302txt 0032\nVertexDuplicationIndices { 1; 1; 0;; Inner { } }\nFrame F { }\n", &top),
              DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "F");
}

TEST_F(DXFile, FilesThatCannotBeReadFailAtOpening)
{
    struct Case {
        const char* what;
        std::string bytes;
        HRESULT expected;
    };
    // Each case is a header that CreateEnumObject must reject, together with the code it must
    // give.
    const Case cases[] = {
        {"compressed text", "xof 0302tzip0032\x10\0\0\0", DXFILEERR_BADFILECOMPRESSIONTYPE},
        {"compressed binary", "xof 0302bzip0032\x10\0\0\0", DXFILEERR_BADFILECOMPRESSIONTYPE},
        {"not a .X file", "OFF\n3 1 0\n", DXFILEERR_BADFILETYPE},
        {"unknown format", "xof 0302abc 0032", DXFILEERR_BADFILETYPE},
        {"float size", "xof 0302txt 0016", DXFILEERR_BADFILEFLOATSIZE},
        {"short header", "xof 03", DXFILEERR_BADFILETYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Seen> top;
        EXPECT_EQ(ReadAll(c.bytes, &top), c.expected);
    }
    IDirectXFileEnumObject* objects = nullptr;
    // A file that does not exist gives DXFILEERR_FILENOTFOUND, and the output pointer stays null.
    EXPECT_EQ(file->CreateEnumObject(const_cast<char*>("missing.x"), DXFILELOAD_FROMFILE, &objects),
              DXFILEERR_FILENOTFOUND);
    EXPECT_EQ(objects, nullptr);
}

// Objects before the damage are delivered; then the error stays.
TEST_F(DXFile, ADamagedFileStopsWithAnErrorAfterWhatWasWhole)
{
    // The second frame's Mesh promises 3 vertices, gives only 2 and has no faces, so it cannot be
    // parsed.
    const std::string text = std::string(kMeshText) + "Frame Second { Mesh { 3; 0;0;0;, 1;1;1;; } }\n";
    ScratchFolder::Write("cut.x", text);
    IDirectXFileEnumObject* objects = nullptr;
    ASSERT_EQ(file->CreateEnumObject(const_cast<char*>("cut.x"), DXFILELOAD_FROMFILE, &objects), DXFILE_OK);
    IDirectXFileData* d = nullptr;
    ASSERT_EQ(objects->GetNextDataObject(&d), DXFILE_OK);
    d->Release();
    // Once parsing has failed, every later call gives the same error again.
    EXPECT_EQ(objects->GetNextDataObject(&d), DXFILEERR_PARSEERROR);
    EXPECT_EQ(objects->GetNextDataObject(&d), DXFILEERR_PARSEERROR);
    objects->Release();
}

// Nesting beyond reason, in objects or in templates, is refused rather than followed.
TEST_F(DXFile, DeepNestingIsAnError)
{
    // Builds 500 frames, each opened inside the one before.
    std::string frames = "xof 0302txt 0032\n";
    for (int i = 0; i < 500; ++i)
        frames += "Frame {";
    frames += std::string(500, '}');
    std::string templates = "xof 0302txt 0032\ntemplate T0 { <00000000-0000-0000-0000-000000000001> DWORD a; }\n";
    char line[160];
    for (int i = 1; i < 500; ++i) {
        // Each template T_i holds one member of type T_(i-1), so T499 nests 500 levels deep. The
        // last GUID field is i + 1 padded to 12 digits, so T1 gets ...000000000002 and differs
        // from T0's ...000000000001.
        snprintf(line, sizeof(line), "template T%d { <00000000-0000-0000-0000-%012d> T%d a; }\n", i, i + 1, i - 1);
        templates += line;
    }
    // A single object of the deepest template makes the reader follow the whole chain.
    templates += "T499 { 1; }\n";
    for (const std::string& bytes : {frames, templates}) {
        std::vector<Seen> top;
        // Both files must fail with a parse error, and no object may be delivered.
        EXPECT_EQ(ReadAll(bytes, &top), DXFILEERR_PARSEERROR);
        EXPECT_TRUE(top.empty());
    }
}

// Every prefix of a text and a binary file: errors, never a read outside the data.
TEST_F(DXFile, EveryCutOfAFileEndsCleanly)
{
    const std::string text = kMeshText;
    const std::string binary = BinaryQuad("0032").bytes;
    struct File {
        const std::string& bytes;
        size_t firstObject, objectEnd;  // where the frame starts, and one past its closing brace
    };
    // In the text file, the frame starts at "Frame" and ends after the last '}'. In the binary
    // file, it starts right after the 16-byte header ("xof 0302bin 0032") and runs to the end.
    for (const File& f : {File{text, text.find("Frame"), text.rfind('}') + 1}, File{binary, 16, binary.size()}}) {
        for (size_t cut = 0; cut <= f.bytes.size(); ++cut) {
            std::vector<Seen> top;
            const HRESULT hr = ReadAll(f.bytes.substr(0, cut), &top);
            // A cut at or past the frame's end keeps the object whole, so the read must end
            // cleanly with exactly one object.
            if (cut >= f.objectEnd) {
                EXPECT_EQ(hr, DXFILEERR_NOMOREOBJECTS) << cut;
                EXPECT_EQ(top.size(), 1u) << cut;
            } else if (cut > f.firstObject) {
                EXPECT_NE(hr, DXFILEERR_NOMOREOBJECTS) << "a frame cut at " << cut;
                EXPECT_TRUE(top.empty()) << cut;
            } else {
                EXPECT_TRUE(top.empty()) << cut;
            }
        }
    }
}

TEST_F(DXFile, TemplateBlocksAreTakenWholeOrNotAtAll)
{
    const char broken[] = "xof 0302txt 0032\ntemplate Good { <11111111-2222-3333-4444-555555555555> DWORD a; }\n"
                          "template Bad { <11111111-2222-3333-4444-555555555556> Unknown u; }\n";
    // Bad names a type that is not defined anywhere, so the whole block is refused. Good, which
    // precedes it, is not kept either.
    EXPECT_EQ(file->RegisterTemplates(const_cast<char*>(broken), sizeof(broken) - 1), DXFILEERR_NOTEMPLATE);
    std::vector<Seen> top;
    // An object of an unregistered type is passed over, so a registered Good would show here as
    // one object.
    ASSERT_EQ(ReadAll("xof 0302txt 0032\nGood { 1; }\n", &top), DXFILEERR_NOMOREOBJECTS);
    EXPECT_TRUE(top.empty()) << "Good was not registered";
    // 29 is the length of the string: 16 for the header, 1 for its line end, 11 for the object,
    // and 1 more line end.
    EXPECT_EQ(file->RegisterTemplates(const_cast<char*>("xof 0302txt 0032\nFrame F { }\n"), 29),
              DXFILEERR_PARSEERROR)
        << "a data object in a template block";
}

TEST_F(DXFile, QueuedResultsStandInForFailures)
{
    ScratchFolder::Write("model.x", kMeshText);
    IDirectXFileEnumObject* objects = nullptr;
    ASSERT_EQ(file->CreateEnumObject(const_cast<char*>("model.x"), DXFILELOAD_FROMFILE, &objects), DXFILE_OK);
    IDirectXFileData* frame = nullptr;
    // A queued result is handed out by the next call to the named method, and only once; the call
    // after it reads the frame normally.
    DXFileHook_QueueResult("GetNextDataObject", DXFILEERR_BADVALUE);
    EXPECT_EQ(objects->GetNextDataObject(&frame), DXFILEERR_BADVALUE);
    ASSERT_EQ(objects->GetNextDataObject(&frame), DXFILE_OK);
    IDirectXFileObject* child = nullptr;
    ASSERT_EQ(frame->GetNextObject(&child), DXFILE_OK);
    IDirectXFileData* matrix = nullptr;
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&matrix)), S_OK);
    // This key names both the method and a template, so only GetData on a FrameTransformMatrix
    // fails, and only once.
    DXFileHook_QueueResult("GetData FrameTransformMatrix", DXFILEERR_BADVALUE);
    DWORD size = 0;
    void* data = nullptr;
    EXPECT_EQ(frame->GetData(nullptr, &size, &data), DXFILE_OK) << "another template's data is untouched";
    EXPECT_EQ(matrix->GetData(nullptr, &size, &data), DXFILEERR_BADVALUE);
    EXPECT_EQ(matrix->GetData(nullptr, &size, &data), DXFILE_OK);
    // 16 floats of 4 bytes make 64.
    EXPECT_EQ(size, 64u);
    matrix->Release();
    child->Release();
    frame->Release();
    objects->Release();
}

} // namespace
