// The .X grammar: the file header, the text and binary tokenisers, template
// declarations and data objects read against their templates.
//
// Separators are taken loosely, as real exporters write them: any run of ","
// and ";" may stand between values, so ";;" inside a list and a list ended by
// "," read the same as the strict form. Every value read consumes a token, and
// arrays are bounded by the file's remaining data, so a damaged file ends in
// an error, never in a read outside the buffer.
#include "DXFileInternal.h"

#include <charconv>
#include <cstring>
#include <strings.h>

namespace dxfile {

namespace {

// Nesting limit for ParseObject and for ReadMembers, each counting its own depth.
constexpr int kMaxDepth = 64;
// Array elements a single parser may read across the whole file: 2 to the 26th, 67,108,864.
constexpr uint64_t kMaxElements = 1u << 26;

// ---- Text ----

bool IsPunct(char c)
{
    // strchr also finds the string's own terminator, so a zero byte is excluded by hand.
    return strchr("{}[]()<>,;\"", c) != nullptr && c != '\0';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "8-4-4-4-12" hex digits.
bool ParseGuid(const std::string& s, GUID* out)
{
    // Digit counts per dash-separated group; 8+4+4+4+12 = 32 hex digits, 16 bytes.
    static const int groups[5] = {8, 4, 4, 4, 12};
    uint8_t bytes[16];
    size_t pos = 0;
    int b = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (pos >= s.size() || s[pos] != '-')
                return false;
            ++pos;
        }
        for (int i = 0; i < groups[g]; i += 2) {
            if (pos + 2 > s.size())
                return false;
            const int hi = HexValue(s[pos]), lo = HexValue(s[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes[b++] = static_cast<uint8_t>(hi * 16 + lo);
            pos += 2;
        }
    }
    if (pos != s.size())
        return false;
    // The first three groups are read most significant byte first, so "01020304-0506-0708-..."
    // gives Data1 0x01020304, Data2 0x0506 and Data3 0x0708; the last eight bytes are stored as
    // written.
    out->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    out->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    out->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    memcpy(out->Data4, bytes + 8, 8);
    return true;
}

// A word is a number when it starts like one and reads as one whole; exporter
// junk such as "1.#IND00" or "-1.#QNAN0" reads as 0.
bool ClassifyNumber(const std::string& w, Token* t)
{
    const char c = w[0];
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')))
        return false;
    // std::from_chars does not accept a leading plus, so it is stepped over.
    const char* begin = w.c_str() + (c == '+' ? 1 : 0);
    const char* end = w.c_str() + w.size();
    // A word is integral when it is all digits after an optional leading minus; a lone "-" is not.
    bool integral = begin < end;
    for (const char* p = begin; p < end; ++p)
        if (!((*p >= '0' && *p <= '9') || (p == begin && *p == '-')))
            integral = false;
    if (integral && !(end - begin == 1 && *begin == '-')) {
        long long v = 0;
        auto r = std::from_chars(begin, end, v);
        // Values outside long long are clamped: negatives to INT32_MIN, the rest to UINT32_MAX.
        if (r.ec == std::errc::result_out_of_range)
            v = (*begin == '-') ? INT32_MIN : UINT32_MAX;
        t->kind = Token::Int;
        // The 32-bit pattern is kept, so "-1" gives integer 0xFFFFFFFF and real -1.0.
        t->integer = static_cast<uint32_t>(v);
        t->real = static_cast<double>(v);
        return true;
    }
    double d = 0.0;
    auto r = std::from_chars(begin, end, d);
    // The whole word must be consumed: "1.5e3" is the Float 1500, while "1.5x" is not a number.
    if (r.ec == std::errc() && r.ptr == end) {
        t->kind = Token::Float;
        t->real = d;
        return true;
    }
    // A numeric start followed by '#': in "1.#IND00" the prefix "1." reads, so the word becomes
    // the Float 0.0.
    if (w.find('#') != std::string::npos && r.ptr != begin) {
        t->kind = Token::Float;
        t->real = 0.0;
        return true;
    }
    // Anything else starting with a sign, dot or digit, such as "-abc", falls back to a Name.
    return false;
}

class TextLexer : public Lexer {
public:
    TextLexer(const char* data, size_t size) : p(data), end(data + size) {}

protected:
    // A default Token is End, which is what the end of input returns.
    Token Read() override
    {
        SkipBlank();
        Token t;
        if (p >= end)
            return t;
        const char c = *p;
        switch (c) {
        case '{': ++p; t.kind = Token::OBrace; return t;
        case '}': ++p; t.kind = Token::CBrace; return t;
        case '[': ++p; t.kind = Token::OBracket; return t;
        case ']': ++p; t.kind = Token::CBracket; return t;
        case '(': ++p; t.kind = Token::OParen; return t;
        case ')': ++p; t.kind = Token::CParen; return t;
        case '>': ++p; t.kind = Token::CAngle; return t;
        case ',': ++p; t.kind = Token::Comma; return t;
        case ';': ++p; t.kind = Token::Semicolon; return t;
        // In text a GUID is written in angle brackets, so this lexer never yields OAngle; it never
        // yields Dot either.
        case '<': return ReadGuid();
        case '"': return ReadString();
        default: break;
        }
        const char* start = p;
        // A word runs to white space or punctuation, so "Frame1{" splits into the word and a
        // brace.
        while (p < end && static_cast<unsigned char>(*p) > ' ' && !IsPunct(*p))
            ++p;
        t.text.assign(start, p);
        if (!ClassifyNumber(t.text, &t))
            t.kind = Token::Name;
        return t;
    }

private:
    // White space and comments ("//" or "#" to the end of the line).
    void SkipBlank()
    {
        while (p < end) {
            if (static_cast<unsigned char>(*p) <= ' ') {
                ++p;
            } else if (*p == '#' || (*p == '/' && p + 1 < end && p[1] == '/')) {
                while (p < end && *p != '\n')
                    ++p;
            } else {
                break;
            }
        }
    }
    Token ReadGuid()
    {
        Token t;
        const char* close = static_cast<const char*>(memchr(p, '>', static_cast<size_t>(end - p)));
        if (!close) {
            t.kind = Token::Error;
            return t;
        }
        // Only the text between the brackets is kept; the brackets are consumed with it.
        std::string inner(p + 1, close);
        p = close + 1;
        // Spaces inside the brackets are tolerated.
        std::string packed;
        for (char ch : inner)
            if (static_cast<unsigned char>(ch) > ' ')
                packed += ch;
        t.kind = ParseGuid(packed, &t.guid) ? Token::Guid : Token::Error;
        return t;
    }
    Token ReadString()
    {
        Token t;
        // The string ends at the next quote; there is no escape for a quote inside it.
        const char* close = static_cast<const char*>(memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
        if (!close) {
            t.kind = Token::Error;
            return t;
        }
        // Doubled backslashes in paths stand for one.
        for (const char* q = p + 1; q < close; ++q) {
            t.text += *q;
            // Two backslashes in a row become one, while a single backslash is kept as it stands.
            if (*q == '\\' && q + 1 < close && q[1] == '\\')
                ++q;
        }
        p = close + 1;
        t.kind = Token::String;
        return t;
    }

    const char* p;
    const char* end;
};

// ---- Binary ----

class BinaryLexer : public Lexer {
public:
    BinaryLexer(const char* data, size_t size, int floatBytes) : p(data), end(data + size), floatBytes(floatBytes) {}

protected:
    Token Read() override
    {
        Token t;
        // Once a list record is open, its elements come out one token per call before the next
        // record is read.
        if (listLeft > 0)
            return ListElement();
        if (p >= end)
            return t;
        uint16_t id;
        // Record ids, counts and values are copied byte for byte in host byte order.
        if (!Take(&id, 2))
            return Error();
        switch (id) {
        case 1:  // NAME
        case 2:  // STRING
        {
            uint32_t count;
            // The length is checked against the bytes left before any are copied.
            if (!Take(&count, 4) || count > static_cast<size_t>(end - p))
                return Error();
            t.text.assign(p, count);
            p += count;
            t.kind = id == 1 ? Token::Name : Token::String;
            return t;
        }
        case 3:  // INTEGER
            if (!Take(&t.integer, 4))
                return Error();
            t.kind = Token::Int;
            t.real = t.integer;
            return t;
        case 5:  // GUID
        {
            uint8_t raw[16];
            if (!Take(raw, 16))
                return Error();
            // Unlike the text form, the GUID fields are copied straight from the stored bytes in
            // host order.
            memcpy(&t.guid.Data1, raw, 4);
            memcpy(&t.guid.Data2, raw + 4, 2);
            memcpy(&t.guid.Data3, raw + 6, 2);
            memcpy(t.guid.Data4, raw + 8, 8);
            t.kind = Token::Guid;
            return t;
        }
        case 6:  // INTEGER_LIST
        case 7:  // FLOAT_LIST
            if (!Take(&listLeft, 4))
                return Error();
            listFloats = id == 7;
            // An empty list yields no token of its own; the next record is read in its place.
            if (listLeft == 0)
                return Read();
            return ListElement();
        case 10: t.kind = Token::OBrace; return t;
        case 11: t.kind = Token::CBrace; return t;
        case 12: t.kind = Token::OParen; return t;
        case 13: t.kind = Token::CParen; return t;
        case 14: t.kind = Token::OBracket; return t;
        case 15: t.kind = Token::CBracket; return t;
        case 16: t.kind = Token::OAngle; return t;
        case 17: t.kind = Token::CAngle; return t;
        case 18: t.kind = Token::Dot; return t;
        case 19: t.kind = Token::Comma; return t;
        case 20: t.kind = Token::Semicolon; return t;
        case 31: return Keyword("template");
        case 40: return Keyword("WORD");
        case 41: return Keyword("DWORD");
        case 42: return Keyword("FLOAT");
        case 43: return Keyword("DOUBLE");
        case 44: return Keyword("CHAR");
        case 45: return Keyword("UCHAR");
        case 46: return Keyword("SWORD");
        case 47: return Keyword("SDWORD");
        case 48: return Keyword("VOID");
        case 49: return Keyword("STRING");
        case 50: return Keyword("UNICODE");
        case 51: return Keyword("CSTRING");
        case 52: return Keyword("array");
        // Any other id ends the stream with an error.
        default: return Error();
        }
    }

private:
    bool Take(void* out, size_t n)
    {
        if (static_cast<size_t>(end - p) < n)
            return false;
        memcpy(out, p, n);
        p += n;
        return true;
    }
    Token Error()
    {
        Token t;
        t.kind = Token::Error;
        // Jumping to the end and clearing the list makes every later Read return End, so one error
        // cannot be followed by stray tokens.
        p = end;
        listLeft = 0;
        return t;
    }
    // Keywords come out as Name tokens so that the parser treats both formats alike through the
    // case-blind Is.
    static Token Keyword(const char* word)
    {
        Token t;
        t.kind = Token::Name;
        t.text = word;
        return t;
    }
    Token ListElement()
    {
        Token t;
        --listLeft;
        if (!listFloats) {
            if (!Take(&t.integer, 4))
                return Error();
            t.kind = Token::Int;
            t.real = t.integer;
        } else if (floatBytes == 8) {
            if (!Take(&t.real, 8))
                return Error();
            t.kind = Token::Float;
        } else {
            float f;
            if (!Take(&f, 4))
                return Error();
            t.kind = Token::Float;
            t.real = f;
        }
        return t;
    }

    const char* p;
    const char* end;
    int floatBytes;
    uint32_t listLeft = 0;
    bool listFloats = false;
};

// Compared without regard to letter case, so "Template" and "TEMPLATE" match "template".
bool Is(const Token& t, const char* word)
{
    return t.kind == Token::Name && strcasecmp(t.text.c_str(), word) == 0;
}

bool IsSeparator(const Token& t)
{
    return t.kind == Token::Comma || t.kind == Token::Semicolon;
}

struct PrimName {
    const char* name;
    Prim prim;
};
// BYTE is read as UCHAR and LPSTR as STRING; every other primitive spelling is matched case-blind
// in ParseTemplate.
const PrimName kPrims[] = {{"WORD", Prim::Word},   {"DWORD", Prim::Dword},  {"FLOAT", Prim::Float},
                           {"DOUBLE", Prim::Double}, {"CHAR", Prim::Char},  {"UCHAR", Prim::Uchar},
                           {"BYTE", Prim::Uchar},  {"SWORD", Prim::Sword},  {"SDWORD", Prim::Sdword},
                           {"STRING", Prim::String}, {"LPSTR", Prim::String}};

// Only an integer member with no dimensions may give an array its size.
bool IsInteger(Prim p)
{
    return p == Prim::Word || p == Prim::Dword || p == Prim::Char || p == Prim::Uchar || p == Prim::Sword ||
           p == Prim::Sdword;
}

// Values are packed end to end with no padding, in host byte order: a WORD then a DWORD take 6
// bytes.
template <class T>
void Append(std::vector<uint8_t>& data, T value)
{
    const size_t at = data.size();
    data.resize(at + sizeof(T));
    memcpy(data.data() + at, &value, sizeof(T));
}

} // namespace

// ---- Lexer ----

const Token& Lexer::Peek()
{
    // The token is read once and cached; the returned reference is replaced by the next read, so
    // callers copy what they need before reading on.
    if (!buffered) {
        ahead = Read();
        buffered = true;
    }
    return ahead;
}

Token Lexer::Next()
{
    if (buffered) {
        buffered = false;
        // Clearing the flag first ensures the moved-from token is never handed out again.
        return std::move(ahead);
    }
    return Read();
}

std::unique_ptr<Lexer> MakeTextLexer(const char* data, size_t size)
{
    return std::make_unique<TextLexer>(data, size);
}

std::unique_ptr<Lexer> MakeBinaryLexer(const char* data, size_t size, int floatBytes)
{
    return std::make_unique<BinaryLexer>(data, size, floatBytes);
}

std::unique_ptr<Lexer> OpenBody(const char* data, size_t size, HRESULT* error)
{
    *error = DXFILEERR_BADFILETYPE;
    // The header is 16 bytes: "xof ", four version digits, a four-byte format and a four-byte
    // float size, as in "xof 0302txt 0032".
    if (!data || size < 16 || memcmp(data, "xof ", 4) != 0)
        return nullptr;
    for (int i = 4; i < 8; ++i) {
        if (data[i] < '0' || data[i] > '9') {
            *error = DXFILEERR_BADFILEVERSION;
            return nullptr;
        }
    }
    int floatBytes;
    if (memcmp(data + 12, "0032", 4) == 0) {
        floatBytes = 4;
    } else if (memcmp(data + 12, "0064", 4) == 0) {
        floatBytes = 8;
    } else {
        *error = DXFILEERR_BADFILEFLOATSIZE;
        return nullptr;
    }
    // Compressed formats get their own error, and only after the float size is accepted, so a bad
    // float size is reported first.
    if (memcmp(data + 8, "tzip", 4) == 0 || memcmp(data + 8, "bzip", 4) == 0 || memcmp(data + 8, "cmp ", 4) == 0) {
        *error = DXFILEERR_BADFILECOMPRESSIONTYPE;
        return nullptr;
    }
    *error = S_OK;
    if (memcmp(data + 8, "txt ", 4) == 0)
        return MakeTextLexer(data + 16, size - 16);
    if (memcmp(data + 8, "bin ", 4) == 0)
        return MakeBinaryLexer(data + 16, size - 16, floatBytes);
    *error = DXFILEERR_BADFILETYPE;
    return nullptr;
}

// ---- Templates ----

int TemplateTable::Find(const std::string& name) const
{
    // Searching from the end makes the latest declaration of a name win.
    for (size_t i = list.size(); i-- > 0;)
        if (strcasecmp(list[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

// ---- Parser ----

Parser::Parser(std::unique_ptr<Lexer> lexer_, TemplateTable* table_)
    : lexer(std::move(lexer_)), table(table_), budget(kMaxElements)
{
}

// Only the first failure is kept; later calls return it, and Next and TemplatesOnly stop looping
// as soon as it is set.
HRESULT Parser::Fail(HRESULT hr)
{
    if (error == S_OK)
        error = hr;
    return error;
}

HRESULT Parser::Next(std::shared_ptr<Node>* out)
{
    // The output is cleared first, so it is null on every path that does not return S_OK.
    out->reset();
    while (error == S_OK) {
        const Token& t = lexer->Peek();
        if (t.kind == Token::End)
            return DXFILEERR_NOMOREOBJECTS;
        if (IsSeparator(t)) {
            lexer->Next();
        } else if (Is(t, "template")) {
            // The result is not needed here: a failure is held in error, which ends the loop.
            ParseTemplate();
        } else if (t.kind == Token::Name) {
            bool skipped = false;
            std::shared_ptr<Node> node = ParseObject(0, &skipped);
            if (node) {
                *out = std::move(node);
                return S_OK;
            }
            // An object of an unknown template is passed over and the loop moves on to the next
            // object.
            if (!skipped)
                Fail(DXFILEERR_PARSEERROR);
        } else {
            // Anything else at top level, such as a stray brace or number, ends the file with a
            // parse error.
            Fail(DXFILEERR_PARSEERROR);
        }
    }
    return error;
}

HRESULT Parser::TemplatesOnly()
{
    while (error == S_OK) {
        const Token& t = lexer->Peek();
        if (t.kind == Token::End)
            return S_OK;
        if (IsSeparator(t))
            lexer->Next();
        else if (Is(t, "template"))
            ParseTemplate();
        else
            Fail(DXFILEERR_PARSEERROR);
    }
    return error;
}

HRESULT Parser::ParseTemplate()
{
    lexer->Next();  // "template"
    Template t;
    Token name = lexer->Next();
    // The brace is read only when the name is a word; a template must then begin with its GUID.
    if (name.kind != Token::Name || lexer->Next().kind != Token::OBrace)
        return Fail(DXFILEERR_PARSEERROR);
    t.name = name.text;
    Token guid = lexer->Next();
    if (guid.kind != Token::Guid)
        return Fail(DXFILEERR_PARSEERROR);
    t.guid = guid.guid;
    for (;;) {
        Token tok = lexer->Next();
        if (tok.kind == Token::CBrace)
            break;
        if (tok.kind == Token::Semicolon)
            continue;
        // The restriction list is read and dropped up to ']', and fails if the file ends or a bad
        // token comes first.
        if (tok.kind == Token::OBracket) {
            // The restriction: which children may appear. Children are taken as they come.
            Token r;
            do {
                r = lexer->Next();
            } while (r.kind != Token::CBracket && r.kind != Token::End && r.kind != Token::Error);
            if (r.kind != Token::CBracket)
                return Fail(DXFILEERR_PARSEERROR);
            continue;
        }
        if (tok.kind != Token::Name)
            return Fail(DXFILEERR_PARSEERROR);
        // An array member is written "array TYPE name[dim]...;", a plain one "TYPE name;".
        const bool array = Is(tok, "array");
        Token type = array ? lexer->Next() : tok;
        Token member = lexer->Next();
        if (type.kind != Token::Name || member.kind != Token::Name)
            return Fail(DXFILEERR_PARSEERROR);
        Member m;
        m.name = member.text;
        // A type that is not a primitive must be a template already in the table.
        for (const PrimName& p : kPrims)
            if (strcasecmp(p.name, type.text.c_str()) == 0)
                m.prim = p.prim;
        if (m.prim == Prim::None) {
            m.tmpl = table->Find(type.text);
            if (m.tmpl < 0)
                return Fail(DXFILEERR_NOTEMPLATE);
        }
        while (array && lexer->Peek().kind == Token::OBracket) {
            lexer->Next();
            Token dim = lexer->Next();
            Member::Dim d{0, -1};
            if (dim.kind == Token::Int) {
                d.fixed = dim.integer;
            } else if (dim.kind == Token::Name) {
                // The size name must match an earlier plain integer member exactly, letter case
                // included; with "DWORD nVertices;" before it, "array Vector vertices[nVertices];"
                // is sized by that value.
                for (size_t i = 0; i < t.members.size(); ++i)
                    if (t.members[i].name == dim.text && IsInteger(t.members[i].prim) && t.members[i].dims.empty())
                        d.member = static_cast<int>(i);
                if (d.member < 0)
                    return Fail(DXFILEERR_BADARRAYSIZE);
            } else {
                return Fail(DXFILEERR_PARSEERROR);
            }
            if (lexer->Next().kind != Token::CBracket)
                return Fail(DXFILEERR_PARSEERROR);
            m.dims.push_back(d);
        }
        // The word array with no bracketed size is a parse error.
        if (array && m.dims.empty())
            return Fail(DXFILEERR_PARSEERROR);
        if (lexer->Next().kind != Token::Semicolon)
            return Fail(DXFILEERR_PARSEERROR);
        t.members.push_back(std::move(m));
    }
    // A template already known by its GUID keeps its first layout, so that
    // data recognised by GUID always has the layout its readers expect.
    for (const Template& known : table->list)
        if (IsEqualGUID(known.guid, t.guid))
            return S_OK;
    table->list.push_back(std::move(t));
    return S_OK;
}

std::shared_ptr<Node> Parser::ParseObject(int depth, bool* skipped)
{
    *skipped = false;
    if (depth > kMaxDepth) {
        Fail(DXFILEERR_PARSEERROR);
        return nullptr;
    }
    // Callers come here only when the next token is a Name, so this is the template's name.
    Token type = lexer->Next();
    auto node = std::make_shared<Node>();
    const Token& maybeName = lexer->Peek();
    // The optional object name may also be a number: "Frame 1 {" names the object "1", though a
    // binary integer carries no text and gives an empty name.
    if (maybeName.kind == Token::Name || maybeName.kind == Token::Int || maybeName.kind == Token::Float)
        node->name = lexer->Next().text;
    if (lexer->Next().kind != Token::OBrace) {
        Fail(DXFILEERR_PARSEERROR);
        return nullptr;
    }
    // The lookup happens after the brace, so skipping an unknown object starts inside its body.
    const int index = table->Find(type.text);
    if (index < 0) {
        // An object of a template nobody declared: passed over whole.
        *skipped = SkipObjectBody();
        if (!*skipped)
            Fail(DXFILEERR_PARSEERROR);
        return nullptr;
    }
    // Templates are declared only between top-level objects: the table stays put while this reads.
    const Template& t = table->list[static_cast<size_t>(index)];
    node->templateName = t.name;
    node->type = t.guid;
    // An optional instance GUID may follow the opening brace.
    if (lexer->Peek().kind == Token::Guid)
        node->id = lexer->Next().guid;
    // A failure here has already set error.
    if (!ReadMembers(t, *node, 0))
        return nullptr;
    for (;;) {
        const Token& tok = lexer->Peek();
        switch (tok.kind) {
        case Token::CBrace:
            lexer->Next();
            return node;
        case Token::Comma:
        case Token::Semicolon:
        // Values beyond what the template reads are consumed one at a time.
        case Token::Int:
        case Token::Float:
        case Token::String:
            // Values beyond what the template reads are passed over.
            lexer->Next();
            break;
        // A reference is written "{ name }", "{ name <guid> }" or "{ <guid> }" and is kept as a
        // child with no node.
        case Token::OBrace: {
            lexer->Next();
            Node::Child ref;
            Token what = lexer->Next();
            if (what.kind == Token::Name || what.kind == Token::Int) {
                ref.refName = what.text;
                if (lexer->Peek().kind == Token::Guid)
                    ref.refId = lexer->Next().guid;
            } else if (what.kind == Token::Guid) {
                ref.refId = what.guid;
            } else {
                Fail(DXFILEERR_PARSEERROR);
                return nullptr;
            }
            if (lexer->Next().kind != Token::CBrace) {
                Fail(DXFILEERR_PARSEERROR);
                return nullptr;
            }
            node->children.push_back(std::move(ref));
            break;
        }
        case Token::Name: {
            bool childSkipped = false;
            // A nested object of an unknown template is passed over quietly; any other failure
            // ends the whole object.
            std::shared_ptr<Node> child = ParseObject(depth + 1, &childSkipped);
            if (child)
                node->children.push_back(Node::Child{std::move(child), std::string(), GUID{}});
            else if (!childSkipped)
                return nullptr;
            break;
        }
        default:
            Fail(DXFILEERR_PARSEERROR);
            return nullptr;
        }
    }
}

bool Parser::SkipObjectBody()
{
    // Starts at 1 because the opening brace has already been read.
    int depth = 1;
    while (depth > 0) {
        Token t = lexer->Next();
        if (t.kind == Token::End || t.kind == Token::Error)
            return false;
        if (t.kind == Token::OBrace)
            ++depth;
        else if (t.kind == Token::CBrace)
            --depth;
    }
    return true;
}

void Parser::SkipSeparators()
{
    while (IsSeparator(lexer->Peek()))
        lexer->Next();
}

bool Parser::ReadMembers(const Template& t, Node& node, int depth)
{
    // Templates nest only earlier templates, but a file may stack many.
    if (depth > kMaxDepth) {
        Fail(DXFILEERR_PARSEERROR);
        return false;
    }
    // Holds the value of each plain integer member as it is read, -1 otherwise, so later array
    // sizes can use it; arrays may only be sized by members read before them.
    std::vector<int64_t> scalars(t.members.size(), -1);
    for (size_t i = 0; i < t.members.size(); ++i) {
        const Member& m = t.members[i];
        uint64_t count = 1;
        for (const Member::Dim& d : m.dims) {
            // A negative size counts as zero, and the product is capped at kMaxElements + 1 so it
            // cannot overflow yet still exceeds any budget: sizes [1000][1000] give 1,000,000.
            const uint64_t n = d.member >= 0 ? static_cast<uint64_t>(std::max<int64_t>(scalars[d.member], 0)) : d.fixed;
            count = std::min<uint64_t>(count * n, kMaxElements + 1);
        }
        if (!m.dims.empty()) {
            // Only array members draw on the budget, which spans the whole file, nested template
            // arrays included.
            if (count > budget) {
                Fail(DXFILEERR_BADARRAYSIZE);
                return false;
            }
            budget -= count;
        }
        for (uint64_t k = 0; k < count; ++k) {
            bool ok;
            if (m.prim != Prim::None)
                ok = ReadValue(m.prim, node, m.dims.empty() ? &scalars[i] : nullptr);
            else
                ok = ReadMembers(table->list[static_cast<size_t>(m.tmpl)], node, depth + 1);
            if (!ok)
                return false;
        }
    }
    return true;
}

bool Parser::ReadValue(Prim prim, Node& node, int64_t* scalar)
{
    // Any run of commas and semicolons may come before a value; those after the last value are
    // left for ParseObject's loop.
    SkipSeparators();
    Token t = lexer->Next();
    if (prim == Prim::String) {
        if (t.kind != Token::String) {
            Fail(DXFILEERR_PARSEERROR);
            return false;
        }
        node.strings.push_back(std::move(t.text));
        // The deque keeps earlier strings where they are as more are added, so the pointers stored
        // in data stay valid.
        Append<const char*>(node.data, node.strings.back().c_str());
        return true;
    }
    if (t.kind != Token::Int && t.kind != Token::Float) {
        Fail(DXFILEERR_PARSEERROR);
        return false;
    }
    // Integers keep their 32-bit pattern; floats read where an integer is due are truncated.
    uint32_t bits = t.integer;
    if (t.kind == Token::Float) {
        const double r = t.real;
        // A float read as an integer is cut toward zero and keeps the low 32 bits: -1.7 becomes
        // 0xFFFFFFFF and 3e9 becomes 3000000000; values outside the range give 0.
        bits = (r >= -2147483648.0 && r < 4294967296.0) ? static_cast<uint32_t>(static_cast<int64_t>(r)) : 0u;
    }
    switch (prim) {
    case Prim::Word:
    case Prim::Sword: Append<uint16_t>(node.data, static_cast<uint16_t>(bits)); break;
    case Prim::Dword:
    case Prim::Sdword: Append<uint32_t>(node.data, bits); break;
    case Prim::Char:
    case Prim::Uchar: Append<uint8_t>(node.data, static_cast<uint8_t>(bits)); break;
    // Float members take the token's real value, which integer tokens of either format also set:
    // "2" stores 2.0f.
    case Prim::Float: Append<float>(node.data, static_cast<float>(t.real)); break;
    case Prim::Double: Append<double>(node.data, t.real); break;
    default: break;
    }
    if (scalar)
        *scalar = prim == Prim::Sdword || prim == Prim::Sword ? int64_t(int32_t(bits)) : int64_t(bits);
    return true;
}

} // namespace dxfile
