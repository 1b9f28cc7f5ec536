// vnorg and vnorg-corvale, the organization editor in the edition this
// program is built for.
#include "orgedit/org_editor_app.h"

int main(int argc, char** argv) {
#if VNORG_SISTER_EDITION
    return RunOrgEditor(SisterOrgEdition(), VNORG_KEY_TEXT, "vnorg-corvale", argc, argv);
#else
    return RunOrgEditor(MainOrgEdition(), VNORG_KEY_TEXT, "vnorg", argc, argv);
#endif
}
