/*
 * Turns dialog files into control trees. GetDocument resolves a file name, either as given or
 * under the dialog folder, and keeps each parsed document in a cache keyed by the resolved path.
 * LoadDialog takes the document's first node as the root. CreateControlAt builds that root and
 * every nested "class" node depth first through the class registry, and the finished root then
 * gets its user data, the Init messages and a Loaded message.
 */
#include "engine/ui/CKEMUILoader.h"

#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIControl.h"
#include "platform/win32/RegularFile.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

const size_t kMaxPath = 260;
// Deeper trees are not dialogs anyone writes; they would only exhaust the stack.
const int32_t kMaxDepth = 64;
// A hint file may name a hint of its own; a file that names itself must not recurse forever.
const int32_t kMaxHintNesting = 8;

std::string& DialogFolder()
{
    static std::string folder;
    return folder;
}

std::map<std::string, std::unique_ptr<pug::xml_parser>>& Cache()
{
    static std::map<std::string, std::unique_ptr<pug::xml_parser>> cache;
    return cache;
}

int32_t g_loadNesting = 0;

// An element "class" with attributes, one of them "classname".
bool IsControlNode(pug::xml_node node)
{
    return node.type() == pug::node_element && strcmp(node.name(), "class") == 0 && node.attributes() > 0 &&
           node.has_attribute("classname");
}

} // namespace

void CKEMUILoader::SetDialogFolder(const char* folder) { DialogFolder() = folder ? folder : ""; }

pug::xml_parser* CKEMUILoader::GetDocument(const char* file)
{
    if (!file)
        return nullptr;
    std::string path = file;
    // A name that is not a readable file as given is taken relative to the dialog folder.
    if (!IsReadableRegularFile(file))
        path = DialogFolder() + file;
    if (path.size() >= kMaxPath)
        return nullptr;

    auto& cache = Cache();
    auto known = cache.find(path);
    if (known != cache.end())
        return known->second.get();

    std::unique_ptr<pug::xml_parser> parser(new (std::nothrow) pug::xml_parser(0xFFFF, 4));
    // A failed parse is not cached, so the next request reads the file again.
    if (!parser || !parser->parse_file(path.c_str()))
        return nullptr;
    pug::xml_parser* document = parser.get();
    cache.emplace(path, std::move(parser));
    return document;
}

// Destroys every cached document; pointers that GetDocument returned earlier are then invalid.
void CKEMUILoader::ClearCache() { Cache().clear(); }

CKEMUIControl* CKEMUILoader::LoadDialog(const char* file, void* userData)
{
    if (g_loadNesting >= kMaxHintNesting)
        return nullptr;
    SetParser(GetDocument(file), 0);
    if (!parser)
        return nullptr;
    pug::xml_node first = parser->document().first_child();
    if (!IsControlNode(first))
        return nullptr;

    // Counts the dialog loads in progress, so a load started while a tree is being built is
    // refused past kMaxHintNesting levels.
    ++g_loadNesting;
    CKEMUIControl* root = CreateControl(first, nullptr);
    --g_loadNesting;
    if (!root) {
        if (CKEMLog* log = CKEMSingleton<CKEMLog>::GetSingletonPtr())
            log->PrintWarning("Failed load dialog: %s", file);
        return nullptr;
    }
    root->SetUserData(userData);
    root->SendInit();
    CKEMUILoaded loaded;
    root->HandleMessage(&loaded);
    return root;
}

CKEMUIControl* CKEMUILoader::CreateControl(pug::xml_node node, CKEMUIControl* parent)
{
    return CreateControlAt(node, parent, 0);
}

CKEMUIControl* CKEMUILoader::CreateControlAt(pug::xml_node node, CKEMUIControl* parent, int32_t depth)
{
    // Past the depth limit the subtree is not built.
    if (depth >= kMaxDepth)
        return nullptr;
    CKEMUIControl* control = CKEMUIClassRegistry::Create(GetAttributeString(node, "classname", ""), parent);
    if (!control)
        return nullptr;
    // The parent's element states give the new control its looks before its own node overrides them.
    if (parent && parent->AddChild(control, 1) < 0) {
        delete control;
        return nullptr;
    }
    control->LoadAndLayout(this, node);
    // Only "class" children become controls; a child that fails is dropped while its siblings are
    // still built.
    for (pug::xml_node child = node.first_child(); !child.empty(); child = child.next_sibling())
        if (IsControlNode(child))
            CreateControlAt(child, control, depth + 1);
    return control;
}
