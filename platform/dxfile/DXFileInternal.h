// Inside the DirectX file stand-in: the template table, the two tokenisers
// (text and binary) behind one token stream, the parsed data objects and the
// parser that reads one top-level object at a time.
#pragma once

#include "DXFile.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace dxfile {

// ---- Templates ----

enum class Prim : uint8_t { None, Word, Dword, Float, Double, Char, Uchar, Sword, Sdword, String };

struct Member {
    Prim prim = Prim::None;  // None: a template, by index in the table
    int tmpl = -1;
    std::string name;
    // Each dimension is a fixed size, or (member >= 0) the value of an earlier member.
    struct Dim {
        uint32_t fixed;
        int member;
    };
    std::vector<Dim> dims;
};

struct Template {
    std::string name;
    GUID guid{};
    std::vector<Member> members;
};

// Templates in the order declared; a later one of the same name hides the earlier.
struct TemplateTable {
    std::vector<Template> list;
    // Index of the latest template of that name (letter case ignored), or -1.
    int Find(const std::string& name) const;
};

// ---- Tokens ----

struct Token {
    enum Kind { End, Error, Name, String, Int, Float, Guid, OBrace, CBrace, OBracket, CBracket, OAngle, CAngle,
                OParen, CParen, Comma, Semicolon, Dot };
    Kind kind = End;
    std::string text;  // names, strings, and the spelling of text numbers
    uint32_t integer = 0;
    double real = 0.0;
    GUID guid{};
};

class Lexer {
public:
    virtual ~Lexer() = default;
    const Token& Peek();
    Token Next();

protected:
    virtual Token Read() = 0;

private:
    bool buffered = false;
    Token ahead;
};

// The body of a file after its 16-byte header.
std::unique_ptr<Lexer> MakeTextLexer(const char* data, size_t size);
std::unique_ptr<Lexer> MakeBinaryLexer(const char* data, size_t size, int floatBytes);

// Checks the 16-byte header and makes the lexer of its format; null with *error on failure.
std::unique_ptr<Lexer> OpenBody(const char* data, size_t size, HRESULT* error);

// ---- Data objects ----

struct Node {
    std::string templateName;
    GUID type{};
    std::string name;
    GUID id{};
    std::vector<uint8_t> data;
    std::deque<std::string> strings;  // what the char* members of data point at
    struct Child {
        std::shared_ptr<Node> node;   // a data object, or null for a reference:
        std::string refName;
        GUID refId{};
    };
    std::vector<Child> children;
};

// Reads templates and top-level data objects from one lexer.
class Parser {
public:
    Parser(std::unique_ptr<Lexer> lexer, TemplateTable* table);
    // The next top-level data object; DXFILEERR_NOMOREOBJECTS at the end; an
    // error (kept for every later call) when the file is damaged.
    HRESULT Next(std::shared_ptr<Node>* out);
    // Reads templates up to the end; a data object is an error.
    HRESULT TemplatesOnly();

private:
    HRESULT Fail(HRESULT hr);
    HRESULT ParseTemplate();
    // Null with skipped set for an object of an unknown template.
    std::shared_ptr<Node> ParseObject(int depth, bool* skipped);
    bool SkipObjectBody();
    bool ReadMembers(const Template& t, Node& node, int depth);
    bool ReadValue(Prim prim, Node& node, int64_t* scalar);
    void SkipSeparators();

    std::unique_ptr<Lexer> lexer;
    TemplateTable* table;
    HRESULT error = S_OK;
    uint64_t budget;  // array elements left to read in this file
};

// ---- Hooks and bookkeeping ----

// The queued result for this call (qualified by the template name first), or S_OK.
HRESULT Hooked(const char* call, const std::string& templateName = std::string());
void CountLive(int delta);

} // namespace dxfile
