// Builds a control tree from a dialog file. The parsed documents are cached
// by path for the whole run, so a dialog opened many times is parsed once;
// every load builds a new, independent tree that the caller owns.
//
// A dialog file is an element "class" whose attribute "classname" names a
// registered class; its other attributes and child elements are the
// control's own data, and its child "class" elements are its children, the
// first one in front. Loaders are made on the stack for one load.
#pragma once

#include "core/CKEMCore.h"

#include <cstdint>

class CKEMUIControl;

class CKEMUILoader : public CKEMXMLLoader {
public:
    CKEMUILoader() = default;
    ~CKEMUILoader() override = default;

    // Put in front of names that do not open as given ("media\\dialogs\\").
    static void SetDialogFolder(const char* folder);
    // The parsed document of file: the name as given when it opens, else folder + name.
    // Null for a null name, a path of 260 characters or more, or a file that does not parse
    // (which is tried again next time). The cache owns the document.
    static pug::xml_parser* GetDocument(const char* file);
    // Forgets every cached document; every file is read again after it.
    static void ClearCache();

    // The new tree, after user data, Init and Loaded; null when the file does not load or its
    // root class cannot be created ("Failed load dialog: %s" in the log for the latter).
    CKEMUIControl* LoadDialog(const char* file, void* userData);
    // Creates the control of node and its subtree under parent; null for an unknown class.
    CKEMUIControl* CreateControl(pug::xml_node node, CKEMUIControl* parent);

private:
    CKEMUIControl* CreateControlAt(pug::xml_node node, CKEMUIControl* parent, int32_t depth);
};
