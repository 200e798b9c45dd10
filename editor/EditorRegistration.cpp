#include "framework/Registration.h"

void registerEditorComponents() {}
