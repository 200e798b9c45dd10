#include "framework/Registration.h"

void registerDataComponents() {}
