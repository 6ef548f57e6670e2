// The class registry: dialog files name the class of every control as text,
// and the registry turns such a name into a new object. Every control and
// dialog class has one constant record {name, kind, create}; a static
// registrar object per class enters it before the program's entry point runs.
//
// A class joins with two macros:
//   header, in the class:  CKEMUI_DECLARE_CLASS();
//   source:                CKEMUI_IMPLEMENT_CLASS(CKEMUIButton, "CKEMUIButton", CKEMUI_KIND_BUTTON);
// The engine and game are linked as object libraries, so no registrar is dropped.
#pragma once

#include <cstdint>
#include <vector>

class CKEMUIControl;

// Class kind codes; derived classes keep the kind of the class they behave like.
enum CKEMUIClassKind : int32_t {
    CKEMUI_KIND_DIALOG = 0,
    CKEMUI_KIND_BUTTON = 1,
    CKEMUI_KIND_IMAGE_BUTTON = 2,
    CKEMUI_KIND_STATIC = 3,
    CKEMUI_KIND_EDIT_BOX = 8,
    CKEMUI_KIND_LIST_BOX = 10,
    CKEMUI_KIND_SCROLL_BAR = 11,
    CKEMUI_KIND_PLANE = 12,
    CKEMUI_KIND_IMAGE_HOLDER = 13,
    CKEMUI_KIND_HSCROLL_BAR = 14,
};

struct CKEMUIClassInfo {
    const char* name;  // the "classname" of dialog files
    int32_t kind;
    // A new object of the class with that parent; null when it cannot be made.
    CKEMUIControl* (*create)(CKEMUIControl* parent);
};

class CKEMUIClassRegistry {
public:
    // Every registered record in the order of registration; built empty on first use.
    static std::vector<const CKEMUIClassInfo*>& Get();
    // The first record whose name equals name ignoring letter case; null when none does.
    static const CKEMUIClassInfo* Find(const char* name);
    // Null when nothing matches or the record cannot create.
    static CKEMUIControl* Create(const char* name, CKEMUIControl* parent);
};

// A static object per class: its construction appends the record.
class CKEMUIClassRegistrar {
public:
    explicit CKEMUIClassRegistrar(const CKEMUIClassInfo* info);
};

#define CKEMUI_DECLARE_CLASS()                                     \
    static const CKEMUIClassInfo classInfo;                        \
    static CKEMUIControl* CreateObject(CKEMUIControl* parent);     \
    const CKEMUIClassInfo* GetRuntimeClass() const override { return &classInfo; }

#define CKEMUI_IMPLEMENT_CLASS(Class, Name, Kind)                                                     \
    CKEMUIControl* Class::CreateObject(CKEMUIControl* parent) { return new (std::nothrow) Class(parent); } \
    const CKEMUIClassInfo Class::classInfo = {Name, Kind, &Class::CreateObject};                       \
    static const CKEMUIClassRegistrar s_registrar##Class(&Class::classInfo)
