// Dialog template 100: the about box.
#pragma once

#include "resources/dialog_template.h"

namespace res {

const DialogTemplate& AboutDialogTemplate();

}  // namespace res
