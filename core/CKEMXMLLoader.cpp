/*
 * Loads or adopts one pug parser, keeps its document node as root, and answers child searches and
 * typed attribute reads over that document. Ownership is one flag: ReleaseParser deletes the
 * parser only while ownsParser is set, and Load, SetParser, Destroy, assignment and the destructor
 * all go through it. Copies start out sharing the same parser without owning it. Nodes and
 * attribute strings handed out stay valid only while the owning loader keeps its parser.
 */
#include "core/CKEMXMLLoader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <locale.h>
#include <strings.h>

namespace {

bool SameNameIgnoringCase(const char* a, const char* b)
{
    // A null name compares as an empty string.
    return strcasecmp(a ? a : "", b ? b : "") == 0;
}

// The first child from `from` on whose name matches, or the null node.
pug::xml_node FindFrom(pug::xml_node from, const char* name)
{
    // Only `from` and its later siblings are searched, never their children.
    for (pug::xml_node c = from; !c.empty(); c = c.next_sibling())
        if (SameNameIgnoringCase(c.name(), name))
            return c;
    return pug::xml_node();
}

// The value of the attribute, or null when it is missing.
const char* ValueOf(pug::xml_node node, const char* name)
{
    pug::xml_attribute attribute = node.attribute(name);
    return attribute.empty() ? nullptr : attribute.value();
}

// The length of the decimal number at the start of text (after blanks):
// sign, digits, fraction and exponent; 0 when there is none. Hexadecimal,
// "inf" and "nan" are not decimal numbers.
size_t DecimalPrefix(const char* text)
{
    // Example: "  -1.5e3x" gives 8, stopping at 'x'. "1e" gives 1, and "0x10" gives 1.
    const char* p = text;
    while (isspace((unsigned char)*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (isdigit((unsigned char)*p))
        ++p;
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = ++p;
        while (isdigit((unsigned char)*p))
            ++p;
        any = any || p != fraction;
    }
    // A lone sign or point, such as "-." or "+", is no number.
    if (!any)
        return 0;
    // An exponent counts only when digits follow it.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (isdigit((unsigned char)*e)) {
            while (isdigit((unsigned char)*e))
                ++e;
            p = e;
        }
    }
    return (size_t)(p - text);
}

} // namespace

CKEMXMLLoader::CKEMXMLLoader()
    : parser(nullptr)
    , root()
    , ownsParser(0)
{
}

CKEMXMLLoader::CKEMXMLLoader(const CKEMXMLLoader& other)
    : parser(other.parser)
    , root(other.root)
    , ownsParser(0)
{
}

CKEMXMLLoader& CKEMXMLLoader::operator=(const CKEMXMLLoader& other)
{
    // Releasing a parser this loader shares with other would delete the document both use. With
    // the same parser, ownership is kept as it was.
    if (other.parser != parser) {
        ReleaseParser();
        parser = other.parser;
    }
    root = other.root;
    return *this;
}

CKEMXMLLoader::~CKEMXMLLoader()
{
    ReleaseParser();
}

int CKEMXMLLoader::Load(const char* path)
{
    ReleaseParser();
    parser = new pug::xml_parser(pug::parse_default, 4);
    ownsParser = 1;
    // On failure the new parser stays allocated and owned until the next release.
    if (!parser->parse_file(path, pug::parse_noset)) {
        root = pug::xml_node();
        return 0;
    }
    root = parser->document();
    return 1;
}

void CKEMXMLLoader::SetParser(pug::xml_parser* newParser, int32_t owns)
{
    // Passing the current parser keeps it alive and only replaces the ownership flag.
    if (newParser != parser)
        ReleaseParser();
    parser = newParser;
    ownsParser = owns;
    root = parser ? parser->document() : pug::xml_node();
}

void CKEMXMLLoader::Destroy()
{
    ReleaseParser();
    parser = nullptr;
    root = pug::xml_node();
}

pug::xml_node CKEMXMLLoader::GetRootNode() { return root; }

int CKEMXMLLoader::GetChildNode(pug::xml_node node, const char* name, pug::xml_node& out)
{
    out = FindFrom(node.first_child(), name);
    return !out.empty();
}

int CKEMXMLLoader::GetNextChildNode(pug::xml_node node, const char* name, pug::xml_node& inout)
{
    // Asking the node for its parent keeps a walk over many siblings linear.
    const bool child = !inout.empty() && !node.empty() && inout.parent() == node;
    // When inout is not a child of node, the walk ends instead of jumping to another parent's
    // children.
    inout = child ? FindFrom(inout.next_sibling(), name) : pug::xml_node();
    return !inout.empty();
}

int CKEMXMLLoader::HasAttribute(pug::xml_node node, const char* name) { return node.has_attribute(name); }

const char* CKEMXMLLoader::GetAttributeString(pug::xml_node node, const char* name, const char* def)
{
    const char* value = ValueOf(node, name);
    return value ? value : def;
}

int32_t CKEMXMLLoader::GetAttributeInt(pug::xml_node node, const char* name, int32_t def)
{
    const char* value = ValueOf(node, name);
    if (!value)
        return def;
    // Out-of-range numbers saturate instead of overflowing.
    long long number = strtoll(value, nullptr, 10);
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return (int32_t)number;
}

float CKEMXMLLoader::GetAttributeFloat(pug::xml_node node, const char* name, float def)
{
    const char* value = ValueOf(node, name);
    if (!value)
        return def;
    size_t length = DecimalPrefix(value);
    // A value with no decimal number gives 0, not def.
    if (length == 0)
        return 0.0f;
    // The decimal point is always '.', whatever locale the process runs in.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    // Only the measured prefix is passed on, so "0x10" reads as 0 rather than 16.
    return strtof_l(std::string(value, length).c_str(), nullptr, classic);
}

int32_t CKEMXMLLoader::GetAttributeBool(pug::xml_node node, const char* name, int32_t def)
{
    const char* value = ValueOf(node, name);
    if (!value)
        return def;
    // Only these exact spellings count: " 1" or "yes" fall back to def.
    if (strcasecmp(value, "true") == 0 || strcmp(value, "1") == 0)
        return 1;
    if (strcasecmp(value, "false") == 0 || strcmp(value, "0") == 0)
        return 0;
    return def;
}

void CKEMXMLLoader::ReleaseParser()
{
    if (ownsParser)
        delete parser;
    parser = nullptr;
    ownsParser = 0;
}
