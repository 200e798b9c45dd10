#include "framework/Registration.h"

void registerFrameworkComponents() {}
