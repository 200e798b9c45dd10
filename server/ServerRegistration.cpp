#include "framework/Registration.h"

void registerServerComponents() {}
