// The Soils and Crops sub-tabs of the farm editor.
#include "frmFarmEdit.h"

void frmFarmEdit::UpdateFieldSoilsTab() {}

void frmFarmEdit::FillCropList() {}
