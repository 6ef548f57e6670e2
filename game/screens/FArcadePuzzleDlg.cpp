// "FArcadePuzzleDlg" in dialog files is a plain dialog: the class record
// lends the engine dialog's factory to that name.
#include "engine/ui/CKEMUIClassRegistry.h"
#include "engine/ui/CKEMUIDialog.h"

namespace {

const CKEMUIClassInfo s_arcadePuzzleInfo = {"FArcadePuzzleDlg", CKEMUI_KIND_DIALOG, &CKEMUIDialog::CreateObject};
const CKEMUIClassRegistrar s_arcadePuzzleRegistrar(&s_arcadePuzzleInfo);

} // namespace
