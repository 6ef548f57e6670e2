#include "platform/pugxml/PugXml.h"

#include "platform/win32/NativePath.h"

#include <pugixml.hpp>

#include <string>

#include <sys/stat.h>

namespace pug {

namespace {

pugi::xml_node Wrap(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// Declarations, comments, processing instructions and the document type are
// left out of the tree; text is trimmed and kept as bytes.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_trim_pcdata;
constexpr off_t kMaxDocumentBytes = 16 << 20;

} // namespace

const char* xml_attribute::name() const
{
    return attribute_ ? pugi::xml_attribute(attribute_).name() : "";
}

const char* xml_attribute::value() const
{
    return attribute_ ? pugi::xml_attribute(attribute_).value() : "";
}

xml_node_type xml_node::type() const
{
    switch (Wrap(node_).type()) {
    case pugi::node_document:
        return node_document;
    case pugi::node_element:
        return node_element;
    case pugi::node_pcdata:
        return node_pcdata;
    case pugi::node_cdata:
        return node_cdata;
    default:
        return node_null;
    }
}

const char* xml_node::name() const { return Wrap(node_).name(); }

const char* xml_node::value() const
{
    xml_node_type kind = type();
    return kind == node_pcdata || kind == node_cdata ? Wrap(node_).value() : "";
}

unsigned xml_node::children() const
{
    unsigned count = 0;
    for (pugi::xml_node c = Wrap(node_).first_child(); c; c = c.next_sibling())
        ++count;
    return count;
}

xml_node xml_node::child(unsigned index) const
{
    pugi::xml_node c = Wrap(node_).first_child();
    for (; c && index > 0; --index)
        c = c.next_sibling();
    return xml_node(c.internal_object());
}

xml_node xml_node::first_child() const { return xml_node(Wrap(node_).first_child().internal_object()); }
xml_node xml_node::next_sibling() const { return xml_node(Wrap(node_).next_sibling().internal_object()); }
xml_node xml_node::parent() const { return xml_node(Wrap(node_).parent().internal_object()); }

unsigned xml_node::attributes() const
{
    unsigned count = 0;
    for (pugi::xml_attribute a = Wrap(node_).first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

bool xml_node::has_attribute(const char* name) const { return !attribute(name).empty(); }

xml_attribute xml_node::attribute(const char* name) const
{
    if (!name)
        return xml_attribute();
    return xml_attribute(Wrap(node_).attribute(name).internal_object());
}

xml_parser::xml_parser(unsigned long optmsk, long growby)
    : document_(new pugi::xml_document)
{
    (void)optmsk;
    (void)growby;
}

xml_parser::~xml_parser()
{
    delete document_;
}

bool xml_parser::parse_file(const char* path, unsigned long optmsk)
{
    (void)optmsk;
    document_->reset();
    if (!path)
        return false;
    // Only regular files: a folder opens for reading on Linux and reports an
    // absurd size. The game's documents are tens of kilobytes; the cap keeps
    // a huge file from taking the memory its tree would need.
    std::string native = NativePath(path);
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxDocumentBytes)
        return false;
    pugi::xml_parse_result result = document_->load_file(native.c_str(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        document_->reset(); // no half-read tree behind a failure
        return false;
    }
    return true;
}

xml_node xml_parser::document() const { return xml_node(document_->internal_object()); }

} // namespace pug
