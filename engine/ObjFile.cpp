/*
 * Parses OBJ text statement by statement. Load reads the whole file through ReadText into an
 * Input, pulls words from it, and lets Statement dispatch each one; the handlers append to the
 * public lists of File. Faces become fan triangles, and their corner numbers are turned into
 * 0-based indices against the list sizes at that moment, so a negative number counts back from the
 * vertices read so far. Groups and material ranges are bounded by triangle counts: StartGroup and
 * UseMaterial close the previous one, and CloseGroup closes the final group after the last
 * statement. An mtllib statement loads its library at once, so a usemtl can only match materials
 * from libraries named above it.
 */
#include "engine/ObjFile.h"

#include "platform/win32/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

namespace Obj {

namespace {

bool IsSpace(int c)
{
    // The six blanks of the C locale's isspace, tested directly so the answer does not depend on
    // the current locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Far above any model the game ships (a million-vertex mesh in text); a
// library or model past it is refused rather than read into memory.
constexpr uint64_t kMaxObjBytes = 64u << 20;

// The file in text mode: a carriage return right before a line end is dropped.
// Regular files only: a library named "" or after a folder is refused, not read.
bool ReadText(const char* path, std::string& text)
{
    std::string raw;
    if (!ReadRegularFile(path, kMaxObjBytes, raw))
        return false;
    text.clear();
    text.reserve(raw.size());
    // Only a "\r" directly before "\n" is dropped: "a\r\nb" becomes "a\nb", while the lone "\r" in
    // "a\rb" is kept.
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            text += raw[i];
    return true;
}

std::string TrimTrailing(std::string s)
{
    // Only spaces and tabs come off, and only at the end: "red \t" becomes "red", while " red"
    // stays as it is.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// A leading decimal integer, as "%d" reads it (clamped to 32 bits); false when there is none.
bool LeadingInt(const char*& s, int32_t& out)
{
    // Works on the copy p so that s moves past the number only when digits were found; a lone
    // sign, as in "-x", leaves s where it was.
    const char* p = s;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        // Capping at 2^32 while accumulating keeps v far from int64 overflow however many digits
        // follow. Such a value clamps to the 32-bit limits below, so "99999999999" gives INT32_MAX
        // and "-99999999999" gives INT32_MIN.
        v = std::min<int64_t>(v * 10 + (*p - '0'), int64_t(1) << 32);
        ++p;
    }
    v = negative ? -v : v;
    out = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    s = p;
    return true;
}

// A leading number of a word; 0 when it has none.
float LeadingFloat(const std::string& word)
{
    // std::from_chars accepts a leading minus but not a plus, so a "+" is stepped over: "+1.5"
    // reads as 1.5.
    const char* begin = word.c_str() + (!word.empty() && word[0] == '+' ? 1 : 0);
    float value = 0.0f;
    // Text after the number is ignored ("2.5abc" gives 2.5). No number at all, or one outside
    // float range, gives 0.
    if (std::from_chars(begin, word.c_str() + word.size(), value).ec != std::errc())
        return 0.0f;
    return value;
}

// A face corner's number n as a 0-based index into a list of `size`: numbers
// below 1 count back from the end (-1 the last so far, 0 one past it).
int32_t FaceIndex(int32_t n, size_t size)
{
    // Widened so that adding the list size cannot overflow. With 3 normals so far: n = 2 gives 1,
    // n = -1 gives 2 (the last), and n = 0, the value of a missing number, gives 3.
    int64_t v = n;
    if (v < 1)
        v += static_cast<int64_t>(size) + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(v - 1, INT32_MIN, INT32_MAX));
}

// Points and lines: a negative number plus the size of its list, else the number - 1.
int32_t PointIndex(int32_t n, size_t size)
{
    // With 5 positions: n = -1 gives 4, n = 2 gives 1, and n = 0 gives -1.
    const int64_t v = n < 0 ? int64_t(n) + static_cast<int64_t>(size) : int64_t(n) - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Reads one corner word in its form: "p", "p//n", "p/t/" or "p/t/n".
void CornerNumbers(const std::string& word, int32_t* p, int32_t* t, int32_t* n)
{
    *p = *t = *n = 0;
    // The form is told apart by where the first slash is, then read with LeadingInt; any number
    // missing or unread stays 0. "7//3" gives p 7, t 0, n 3, and "7/2" falls to the last branch
    // and gives p 7, t 2, n 0.
    const char* s = word.c_str();
    const size_t slash = word.find('/');
    if (slash == std::string::npos) {
        LeadingInt(s, *p);
    } else if (slash + 1 < word.size() && word[slash + 1] == '/') {
        if (LeadingInt(s, *p) && strncmp(s, "//", 2) == 0) {
            s += 2;
            LeadingInt(s, *n);
        }
    } else if (word.back() == '/') {
        if (LeadingInt(s, *p) && *s == '/')
            LeadingInt(++s, *t);
    } else {
        if (LeadingInt(s, *p) && *s == '/' && LeadingInt(++s, *t) && *s == '/')
            LeadingInt(++s, *n);
    }
}

// Free-form geometry words. Statement reports these and passes over their whole statement,
// continuation lines included.
const char* const kFreeForm[] = {"end", "parm", "stech", "ctech", "curv", "curv2",
                                 "surf", "bmat", "res", "sp", "trim", "hole"};

// The rest of a statement; a backslash right before the line end carries it on.
void SkipStatement(Input& input)
{
    // previous holds the character before each line end. A line ending in a backslash is therefore
    // passed over together with the line after it, while a plain line end stops the skip.
    int previous = 0;
    for (int c = input.Get(); c != -1; c = input.Get()) {
        if (c == '\n' && previous != '\\')
            return;
        previous = c;
    }
}

} // namespace

// ---- Input ----

Input::Input(std::string text_) : text(std::move(text_)) {}

int Input::Get()
{
    // Bytes come back as unsigned char, 0 to 255, so a byte such as 0xFF can never be mistaken for
    // the -1 that marks the end.
    return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1;
}

int Input::Peek() const
{
    return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1;
}

bool Input::Word(std::string& word)
{
    word.clear();
    while (pos < text.size() && IsSpace(static_cast<unsigned char>(text[pos])))
        ++pos;
    const size_t start = pos;
    while (pos < text.size() && !IsSpace(static_cast<unsigned char>(text[pos])))
        ++pos;
    // An empty word only occurs when nothing but blanks is left, and that false result is what
    // ends the readers' loops.
    word.assign(text, start, pos - start);
    return !word.empty();
}

float Input::Number()
{
    std::string word;
    // One word is consumed even when it is not a number, so "1 x 3" read as three numbers gives 1,
    // 0 and 3.
    return Word(word) ? LeadingFloat(word) : 0.0f;
}

int32_t Input::Integer()
{
    std::string word;
    int32_t value = 0;
    if (Word(word)) {
        const char* s = word.c_str();
        LeadingInt(s, value);
    }
    return value;
}

std::string Input::RestOfLine(size_t limit)
{
    // find gives npos when the last line has no line end; min turns that into the text's end.
    const size_t lineEnd = std::min(text.find('\n', pos), text.size());
    size_t start = pos;
    while (start < lineEnd && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    // The limit only shortens the returned text, and it counts after the leading blanks. The whole
    // line is still consumed below, so a 600-character line gives 511 characters and the next read
    // starts on the following line.
    std::string line = text.substr(start, std::min(lineEnd - start, limit));
    // Stepping past the line end is capped at the text's size for a last line that has none.
    pos = std::min(lineEnd + 1, text.size());
    return line;
}

void Input::SkipLine()
{
    const size_t lineEnd = text.find('\n', pos);
    pos = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
}

// ---- File ----

File::~File()
{
    Clear();
}

void File::Clear()
{
    positions.clear();
    normals.clear();
    texCoords.clear();
    triangles.clear();
    groups.clear();
    materials.clear();
}

int32_t File::LoadTexture(const char*)
{
    // By default no texture is loaded and every handle stays 0; a derived reader can override
    // this.
    return 0;
}

bool File::OnBeginRead(Input&)
{
    return true;
}

bool File::OnEndRead(Input&)
{
    return true;
}

bool File::OnUnknownStatement(const std::string&, Input& input)
{
    input.SkipLine();
    return true;
}

bool File::Load(const char* path)
{
    // Cleared before the open attempt, so a failed Load does not keep the previous model's
    // triangles, groups or materials.
    Clear();
    std::string text;
    if (!path || !ReadText(path, text))
        return false;
    Input input(std::move(text));
    OnBeginRead(input);
    std::string word;
    // Every statement starts with a word. Statement and its helpers consume the rest of it, so the
    // next Word call lands on the following statement.
    while (input.Word(word))
        Statement(word, input, path);
    // Without this, the last group's end, and the end of its last material range, would stay at
    // the triangle count where they were opened.
    CloseGroup();
    OnEndRead(input);
    return true;
}

void File::Statement(const std::string& word, Input& input, const char* path)
{
    // word is never empty here, because Load only passes words that Input::Word accepted. Any word
    // starting with "#" makes the rest of its line a comment, "#v" included.
    if (word[0] == '#') {
        input.SkipLine();
    } else if (word == "deg" || word == "cstype") {
        std::cerr << "[ERROR] Unable to handle " << word << " yet. Sorry! JQ." << std::endl;
    } else if (word == "bzp") {
        SkipStatement(input);
    } else if (word == "g") {
        std::string name;
        if (input.Word(name))
            StartGroup(name);
    } else if (word == "f" || word == "fo") {
        Face(input);
    } else if (word == "p" || word == "l") {
        PointsOrLine(input, word == "l");
    } else if (word == "vt") {
        const float u = input.Number();
        const float v = input.Number();
        // Only u and v are read. A third number on the line reaches Statement as a word of its
        // own, and by default OnUnknownStatement skips the rest of that line.
        texCoords.emplace_back(u, v);
    } else if (word == "vn" || word == "v") {
        const float x = input.Number();
        const float y = input.Number();
        const float z = input.Number();
        (word == "v" ? positions : normals).emplace_back(x, y, z);
    } else if (word == "vp") {
        const std::string line = input.RestOfLine(127);
        float u, v, w;
        // Up to three floats are read from the line: with two, the third is 0; with fewer, nothing
        // is kept.
        const int n = sscanf(line.c_str(), "%f %f %f", &u, &v, &w);
        if (n >= 2)
            parameterVertices.emplace_back(u, v, n == 3 ? w : 0.0f);
    } else if (word == "mtllib") {
        // The whole rest of the line, spaces included, is one library name. The OBJ path is passed
        // so that the library can be looked for beside it first.
        MaterialLibrary(input.RestOfLine(511), path);
    } else if (word == "usemtl") {
        // Trailing blanks are trimmed as they are for newmtl names, so "usemtl wood " matches
        // "newmtl wood".
        UseMaterial(TrimTrailing(input.RestOfLine(511)));
    } else if (std::find(std::begin(kFreeForm), std::end(kFreeForm), word) != std::end(kFreeForm)) {
        std::cerr << "[ERROR] Unable to handle " << word << " outside of cstype/end pair" << std::endl;
        std::cerr << "[ERROR] Unable to handle cstype yet. Sorry! JQ." << std::endl;
        SkipStatement(input);
    } else {
        OnUnknownStatement(word, input);
    }
}

void File::Face(Input& input)
{
    std::vector<Triangle> fan;
    // first and previous hold the fan's first corner and the corner before the current one, and
    // each corner from the third on makes a triangle with them. "f 1 2 3 4" gives the position
    // indices (0,1,2) and (0,2,3).
    Triangle first{}, previous{};
    int corners = 0;
    std::string word;
    // Read character by character rather than by Word, so the face ends at its own line end;
    // blanks separate corner words, and the end of the text ends the last one.
    for (int c = input.Get();; c = input.Get()) {
        if (c == -1 || c == '\n' || c == ' ' || c == '\t') {
            if (!word.empty()) {
                int32_t p, t, n;
                CornerNumbers(word, &p, &t, &n);
                Triangle corner{};
                // Indices are taken against the lists' current sizes, so relative numbers count
                // back from the vertices read before this face.
                corner.position[0] = FaceIndex(p, positions.size());
                corner.texCoord[0] = FaceIndex(t, texCoords.size());
                corner.normal[0] = FaceIndex(n, normals.size());
                if (corners == 0) {
                    first = corner;
                } else if (corners >= 2) {
                    const Triangle* three[3] = {&first, &previous, &corner};
                    Triangle tri;
                    for (int k = 0; k < 3; ++k) {
                        tri.position[k] = three[k]->position[0];
                        tri.normal[k] = three[k]->normal[0];
                        tri.texCoord[k] = three[k]->texCoord[0];
                    }
                    triangles.push_back(tri);
                }
                previous = corner;
                ++corners;
                word.clear();
            }
            if (c == -1 || c == '\n')
                return;
        } else {
            word += static_cast<char>(c);
        }
    }
}

void File::PointsOrLine(Input& input, bool line)
{
    Line l;
    std::string word;
    for (int c = input.Get();; c = input.Get()) {
        if (c == '\\' && word.empty()) {
            // Carried on to the next line: the rest of this one is passed over.
            input.SkipLine();
            continue;
        }
        if (c == -1 || c == '\n' || c == ' ' || c == '\t') {
            if (!word.empty()) {
                const char* s = word.c_str();
                int32_t a = 0, b = 0;
                // Each word is "p" or "p/t". For lines, a texture number is kept only after a
                // slash, so a line's texCoords can be shorter than its positions.
                const bool hasA = LeadingInt(s, a);
                if (!line) {
                    points.push_back(static_cast<uint32_t>(PointIndex(a, positions.size())));
                } else {
                    l.positions.push_back(PointIndex(a, positions.size()));
                    if (hasA && *s == '/' && LeadingInt(++s, b))
                        l.texCoords.push_back(PointIndex(b, texCoords.size()));
                }
                word.clear();
            }
            if (c == -1 || c == '\n')
                break;
        } else {
            word += static_cast<char>(c);
        }
    }
    // A line statement always adds one Line, even with no readable number; points are appended one
    // by one above.
    if (line)
        lines.push_back(std::move(l));
}

void File::CloseGroup()
{
    // Before the first group there is nothing open to close.
    if (groups.empty())
        return;
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    // The triangles read since the group started belong to it: with 12 triangles read, the group
    // and its open range both end at 12.
    groups.back().endTriangle = count;
    if (!groups.back().ranges.empty())
        groups.back().ranges.back().endTriangle = count;
}

void File::StartGroup(const std::string& name)
{
    // "default" names no group: what follows stays where it was.
    if (name == "default")
        return;
    // The previous group ends where this one begins, so each triangle belongs to at most one
    // group.
    CloseGroup();
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    // Starts with first and end both at the current count; CloseGroup or the next group sets its
    // end.
    groups.push_back(Group{count, count, name, {}});
}

void File::UseMaterial(const std::string& name)
{
    // A usemtl before any group has no range to go into and is dropped, as is a name that matches
    // no loaded material.
    if (groups.empty())
        return;
    // When libraries repeat a name, the first material with that name wins.
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name != name)
            continue;
        const uint32_t count = static_cast<uint32_t>(triangles.size());
        Group& group = groups.back();
        if (!group.ranges.empty())
            group.ranges.back().endTriangle = count;
        // The new range starts empty at the current count. The next usemtl, group start or the end
        // of Load closes it.
        group.ranges.push_back(MaterialRange{static_cast<uint32_t>(i), count, count});
        return;
    }
}

void File::MaterialLibrary(const std::string& name, const char* objPath)
{
    // Beside the OBJ file first, then as named (from the working directory).
    const std::string obj = objPath;
    // Only a separator past the first character counts. For "models/ship.obj" and "ship.mtl",
    // beside is "models/ship.mtl"; "/ship.obj" or a bare "ship.obj" use the name as given.
    const size_t slash = obj.size() > 1 ? obj.find_last_of("\\/") : std::string::npos;
    const std::string beside =
        (slash != std::string::npos && slash >= 1) ? obj.substr(0, slash + 1) + name : name;
    // The second attempt runs only when the first returns false.
    if (LoadMaterialLibrary(beside.c_str()) || LoadMaterialLibrary(name.c_str()))
        return;
    std::cerr << "[WARNING] Unable to load material file" << std::endl;
}

bool File::LoadMaterialLibrary(const char* path)
{
    std::string text;
    if (!path || !ReadText(path, text))
        return false;
    Input input(std::move(text));
    // Statements before the first "newmtl" are read into a material nobody keeps.
    Material unused;
    Material* current = &unused;
    // SIZE_MAX marks that no newmtl has been read yet, which keeps current on unused.
    size_t currentIndex = SIZE_MAX;
    auto colour = [&](CKEMColorRGBA& c) {
        c.r = input.Number();
        c.g = input.Number();
        c.b = input.Number();
    };
    std::string word;
    while (input.Word(word)) {
        if (word == "newmtl") {
            Material m;
            // The whole line, as "usemtl" reads it, so that names with spaces match.
            m.name = TrimTrailing(input.RestOfLine(511));
            // push_back may move the vector's elements, which is why current is taken again from
            // currentIndex after every statement rather than kept across statements.
            materials.push_back(m);
            currentIndex = materials.size() - 1;
        } else if (word == "illum") {
            current->illumination = input.Integer();
        } else if (word == "Ka") {
            colour(current->ambient);
        } else if (word == "Kd") {
            colour(current->diffuse);
        } else if (word == "Ks") {
            colour(current->specular);
        } else if (word == "Tf") {
            current->transmission.r = input.Number();
            current->transmission.g = input.Number();
            current->transmission.b = input.Number();
        } else if (word == "Ni") {
            current->opticalDensity = input.Number();
        } else if (word == "Ns") {
            current->specularExponent = input.Number();
        } else if (word == "map_Ka") {
            // map_Ka and map_Ks keep the whole rest of the line as the file name, unlike map_Kd
            // below.
            current->ambientMap = input.RestOfLine(511);
            current->ambientHandle = LoadTexture(current->ambientMap.c_str());
        } else if (word == "map_Ks") {
            current->specularMap = input.RestOfLine(511);
            current->specularHandle = LoadTexture(current->specularMap.c_str());
        } else if (word == "map_Kd") {
            // The line is read through its own Input so that its words cannot run into the next
            // line. "-s 2 4 wood.bmp" sets the scale to (2, 4) and the map to "wood.bmp";
            // "wood.bmp" alone keeps the scale at (1, 1).
            Input line(input.RestOfLine(511));
            std::string first;
            line.Word(first);
            if (first == "-s") {
                const float u = line.Number();
                const float v = line.Number();
                current->mapKdScale = CKEMVector2(u, v);
                line.Word(first);
            }
            current->diffuseMap = first;
            current->diffuseHandle = LoadTexture(first.c_str());
        } else if (word == "bump") {
            const std::string line = input.RestOfLine(511);
            // "rock.bmp -bm 0.5" finds "-bm" at 9 and keeps "rock.bmp", dropping the blank before
            // "-bm". It then reads 0.5 from " 0.5", whose leading blank RestOfLine removes.
            const size_t bm = line.find("-bm");
            // A bump line without "-bm" ends the library read with false; materials appended
            // before it stay in the list.
            if (bm == std::string::npos)
                return false;
            current->bumpMap = bm == 0 ? line : line.substr(0, bm - 1);
            current->bumpMultiplier = LeadingFloat(Input(line.substr(bm + 3)).RestOfLine(511));
            current->bumpHandle = LoadTexture(current->bumpMap.c_str());
        }
        // Any other word is passed over by itself.
        if (currentIndex != SIZE_MAX)
            current = &materials[currentIndex];
    }
    return true;
}

} // namespace Obj
