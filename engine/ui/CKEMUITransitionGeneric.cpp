/*
 * A transition is an ordered list of animations that it owns and deletes. Start restarts each one,
 * and IsFinished waits for all of them. Draw lets each animation add to a new state in order, has
 * the dialog redraw once under it, then sets the renderer back to identity and white.
 * LoadTransition builds one from the move and scale children of a document's first element.
 */
#include "engine/ui/CKEMUITransitionGeneric.h"

#include "engine/CKEMRenderer.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUILoader.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUITransAnimMove.h"
#include "engine/ui/CKEMUITransAnimScale.h"

#include <cstring>

CKEMUITransitionGeneric::~CKEMUITransitionGeneric()
{
    for (CKEMUITransAnimBase* animation : animations)
        delete animation;
}

void CKEMUITransitionGeneric::Start(CKEMUIDialog* dialog)
{
    for (CKEMUITransAnimBase* animation : animations)
        animation->Start(dialog);
}

bool CKEMUITransitionGeneric::IsFinished()
{
    for (CKEMUITransAnimBase* animation : animations)
        if (!animation->IsFinished())
            return false;
    return true;
}

void CKEMUITransitionGeneric::Draw(const CKEMUIRedrawTransMsg& message, CKEMUIDialog* dialog)
{
    // The state is made new on every frame, and each animation writes its own progress into it.
    CKEMUITransState state;
    for (CKEMUITransAnimBase* animation : animations)
        animation->Apply(message, dialog, state);

    if (g_pRenderer) {
        g_pRenderer->SetTransform(state.transform);
        g_pRenderer->SetColor(state.color);
    }
    CKEMUIRedrawMsg redraw(message.dt);
    dialog->HandleMessage(&redraw);
    // Restoring after the redraw keeps later drawing from inheriting the animated transform and
    // colour.
    if (g_pRenderer) {
        g_pRenderer->SetTransform(CKEMMatrix44::one);
        g_pRenderer->SetColor(CKEMColorRGBA::one);
    }
}

void CKEMUITransitionGeneric::AddAnimation(CKEMUITransAnimBase* animation)
{
    if (animation)
        animations.push_back(animation);
}

void CKEMUITransitionGeneric::Load(CKEMXMLLoader* loader, pug::xml_node node)
{
    for (pug::xml_node child = node.first_child(); !child.empty(); child = child.next_sibling()) {
        // Text and other children that are not elements are skipped, and so are elements other
        // than move and scale.
        if (child.type() != pug::node_element)
            continue;
        CKEMUITransAnimBase* animation = nullptr;
        if (strcmp(child.name(), "move") == 0)
            animation = new CKEMUITransAnimMove;
        else if (strcmp(child.name(), "scale") == 0)
            animation = new CKEMUITransAnimScale;
        if (!animation)
            continue;
        animation->LoadFromXML(loader, child);
        AddAnimation(animation);
    }
}

CKEMUITransitionBase* LoadTransition(const char* file)
{
    pug::xml_parser* document = CKEMUILoader::GetDocument(file);
    if (!document)
        return nullptr;
    CKEMXMLLoader loader;
    loader.SetParser(document, 0);

    pug::xml_node root = loader.GetRootNode();
    pug::xml_node first;
    for (pug::xml_node child = root.first_child(); !child.empty(); child = child.next_sibling())
        if (child.type() == pug::node_element) {
            first = child;
            break;
        }
    // Only the first element counts: if it is not "transition", the result is null even when one
    // follows.
    if (first.empty() || strcmp(first.name(), "transition") != 0)
        return nullptr;

    CKEMUITransitionGeneric* transition = new CKEMUITransitionGeneric;
    transition->Load(&loader, first);
    return transition;
}
