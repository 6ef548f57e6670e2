// The `pug` XML kit as the engine calls it: a parser that owns one parsed
// document, node handles walked in document order, and attributes looked up
// by name. Backed by pugixml. Only elements and text (character data and
// CDATA sections) become nodes: the XML declaration, comments, processing
// instructions and the document type are skipped, so a file's first
// top-level node is its first element. Text is read as bytes (no encoding
// conversion) with leading and trailing blanks trimmed; entity references are
// expanded and line ends become LF.
#pragma once

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

namespace pug {

// The parser's standard options, and the mark that tells parse_file to use
// the options the parser was built with. The kit has one option set; a mask
// is accepted for the callers' sake.
constexpr unsigned long parse_default = 0x0000FFFF;
constexpr unsigned long parse_noset = 0x80000000;

enum xml_node_type {
    node_null,     // the null handle
    node_document, // the document: its children are the top-level nodes
    node_element,
    node_pcdata,   // character data
    node_cdata,    // a CDATA section
};

// An attribute handle; the null attribute stands for "not there".
class xml_attribute {
public:
    xml_attribute() = default;
    explicit xml_attribute(pugi::xml_attribute_struct* attribute) : attribute_(attribute) {}

    bool empty() const { return attribute_ == nullptr; }
    const char* name() const;  // "" for the null attribute
    const char* value() const; // "" for the null attribute

private:
    pugi::xml_attribute_struct* attribute_ = nullptr;
};

// A node handle, passed by value; the default handle is the null node, on
// which every query answers "nothing". Handles stay valid while the parser
// that owns the document lives and parses nothing else.
class xml_node {
public:
    xml_node() = default;
    explicit xml_node(pugi::xml_node_struct* node) : node_(node) {}

    bool empty() const { return node_ == nullptr; }
    bool operator==(const xml_node& other) const { return node_ == other.node_; }
    bool operator!=(const xml_node& other) const { return node_ != other.node_; }

    xml_node_type type() const;
    const char* name() const;  // an element's name; "" for every other node
    const char* value() const; // a text node's text; "" for every other node

    // Child nodes of every kind, in document order.
    unsigned children() const;
    xml_node child(unsigned index) const; // the null node past the end
    xml_node first_child() const;
    xml_node next_sibling() const;
    xml_node parent() const; // the null node for the document node

    unsigned attributes() const;
    bool has_attribute(const char* name) const; // exact, case-sensitive name
    xml_attribute attribute(const char* name) const;

private:
    pugi::xml_node_struct* node_ = nullptr;
};

// Owns one document. growby is the old kit's allocation step: accepted, not
// needed.
class xml_parser {
public:
    explicit xml_parser(unsigned long optmsk = parse_default, long growby = 4);
    ~xml_parser();
    xml_parser(const xml_parser&) = delete;
    xml_parser& operator=(const xml_parser&) = delete;

    // Replaces the document with the file's (the path goes through
    // NativePath). false for a missing, empty, truncated or malformed file,
    // which leaves an empty document.
    bool parse_file(const char* path, unsigned long optmsk = parse_noset);
    // The document node; valid until the next parse or the parser's end.
    xml_node document() const;

private:
    pugi::xml_document* document_;
};

} // namespace pug
